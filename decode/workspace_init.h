#pragma once
// Fixes the run's masks and workspace from the properties and sets every cell to one half.
#include <stdint.h>

#include "board/stream_records.h"
#include "decode/decoder_run.h"
#include "decode/workspace_layout.h"
#include "hal/hal.h"

inline void workspace_init(DecoderSetup& setup, DecoderRun& run) {
  uint32_t lc = setup.props.lc;
  uint32_t lp = setup.props.lp;
  uint32_t pb = setup.props.pb;
  uint32_t* workspace = hal_workspace_base();
  setup.workspace = workspace;
  run.workspace = workspace;
  run.literal_cells = workspace + workspace_layout::kLiteralCells;
  run.prev_byte_shift = 8 - lc;
  run.pb_mask = (1u << pb) - 1;
  run.lp_mask = (1u << lp) - 1;
  uint32_t cells = workspace_layout::kLiteralCells + (workspace_layout::kLiteralContextCells << (lc + lp));
  for (uint32_t i = 0; i < cells; ++i) workspace[i] = workspace_layout::kProbInit;
}
