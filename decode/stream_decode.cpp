// The decoding loop and its final check. decode/README.md shows the symbols it reads, the
// states a pass leaves and the cell layout on one page.
#include "decode/stream_decode.h"

#include "board/memory_map.h"
#include "decode/decoder_run.h"
#include "decode/literal_decode.h"
#include "decode/match_kind.h"
#include "decode/workspace_init.h"
#include "decode/workspace_layout.h"
#include "hal/hal.h"

DecodeResult stream_decode(DecoderSetup& setup, const StreamCursor& cursor, uint32_t out_size) {
  DecoderRun run;
  workspace_init(setup, run);
  const uint8_t* body = cursor.next_ptr;
  if (!range_start(run.range_decoder, body, body + cursor.bytes_left)) return DECODE_DATA_ERROR;
  run.state = 0;
  // One by one: a loop over them would take the run's address and keep it all in memory.
  run.back_offsets[0] = 1;
  run.back_offsets[1] = 1;
  run.back_offsets[2] = 1;
  run.back_offsets[3] = 1;
  run.out_base = hal_load_area();
  run.out = run.out_base;
  // The running loader lies right above the load area: never write past it.
  uint32_t bound = out_size < memory_map::kLoadAreaSize ? out_size : memory_map::kLoadAreaSize;
  run.out_end = run.out_base + bound;

  while (run.out < run.out_end) {
    uint32_t pos_state = run_written(run) & run.pb_mask;
    uint32_t* match_flag = run.workspace + workspace_layout::kMatchFlags +
                           (run.state << workspace_layout::kPosStateBits) + pos_state;
    uint32_t bit;
    if (!decode_bit(run.range_decoder, match_flag, bit)) return DECODE_DATA_ERROR;
    if (bit == 0) {
      if (!decode_literal(run)) return DECODE_DATA_ERROR;
      continue;
    }
    PassEnd end = decode_match_kind(run, pos_state);
    if (end == PASS_DATA_ERROR) return DECODE_DATA_ERROR;
    if (end == PASS_END_MARKER) break;
  }
  // Filled the load area while the stream declares more: the kernel does not fit.
  if (run.out == run.out_end && bound != out_size) return DECODE_DATA_ERROR;
  const RangeDecoder& rd = run.range_decoder;
  if (rd.range < range_coding::kTopValue && rd.in_next == rd.in_end) return DECODE_DATA_ERROR;
  return DECODE_OK;
}
