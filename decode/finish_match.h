#pragma once
// The tail of every new match and long repeat: the distance of a new match (or the end
// marker), the back-offset check against the bytes written, and the copy.
#include <stdint.h>

#include "decode/always_inline.h"
#include "decode/copy_match.h"
#include "decode/decoder_run.h"
#include "decode/distance_decode.h"
#include "decode/lzma_state.h"

TAVRUNE_ALWAYS_INLINE PassEnd finish_match(DecoderRun& run, uint32_t length_value) {
  // decode_match_kind left a new match's state pending, below kPendingMatchEnd; a long repeat's
  // is final.
  if (run.state < lzma_state::kPendingMatchEnd) {
    uint32_t distance;
    if (!decode_distance(run.range_decoder, run.workspace, length_value, distance)) return PASS_DATA_ERROR;
    run.back_offsets[0] = distance + 1;
    if (run.back_offsets[0] == 0) return PASS_END_MARKER;  // distance 0xFFFFFFFF
    run.state += lzma_state::kPendingMatchStep;  // to kNewMatchAfterLiteral or kNewMatchAfterMatch
  }
  if (run.back_offsets[0] > run_written(run)) return PASS_DATA_ERROR;
  copy_match(run, length_value + 2);
  return PASS_DONE;
}
