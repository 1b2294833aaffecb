#pragma once
// The running state of the one decode of a boot. It lives in stream_decode's frame (and,
// as every step is expanded in place, mostly in registers); none of it outlives the decode.
#include <stdint.h>

#include "decode/always_inline.h"
#include "decode/range_decoder.h"

struct DecoderRun {
  RangeDecoder range_decoder;
  uint32_t* workspace;
  uint32_t* literal_cells;    // the cells of literal context 0
  uint32_t prev_byte_shift;  // 8 - lc: what the literal context needs of lc
  uint32_t lp_mask;
  uint32_t pb_mask;
  uint32_t state;            // 0..11; 7 and above right after a match pass
  uint32_t back_offsets[4];  // distance + 1, newest first
  // The count written is kept as the next output byte's address: every store and every read
  // of the history is then one access from it.
  uint8_t* out;       // out_base + the count of bytes written
  uint8_t* out_base;  // output byte i lies at out_base + i; the output is its own history
  uint8_t* out_end;   // out_base + the loop's bound
};

TAVRUNE_ALWAYS_INLINE uint32_t run_written(const DecoderRun& run) {
  return static_cast<uint32_t>(run.out - run.out_base);
}

// How a pass of the decoding loop ended.
enum PassEnd : uint32_t {
  PASS_DONE,
  PASS_END_MARKER,
  PASS_DATA_ERROR,
};
