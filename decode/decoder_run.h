#pragma once
// The running state of the one decode of a boot. It lives in stream_decode's frame (and,
// as every step is expanded in place, mostly in registers); none of it outlives the decode.
#include <stdint.h>

#include "decode/range_decoder.h"

struct DecoderRun {
  RangeDecoder range_decoder;
  uint32_t* workspace;
  uint32_t* literal_cells;    // the cells of literal context 0
  uint32_t lc;
  uint32_t prev_byte_shift;  // 8 - lc: leaves the lc high bits of the previous byte
  uint32_t lp_mask;
  uint32_t pb_mask;
  uint32_t state;            // 0..11; 7 and above right after a match pass
  uint32_t back_offsets[4];  // distance + 1, newest first
  uint32_t prev_byte;        // 0..255: the last byte written
  uint32_t written;
  uint8_t* out_base;  // output byte i lies at out_base + i; the output is its own history
  uint32_t out_size;  // the loop's bound
};

// How a pass of the decoding loop ended.
enum PassEnd : uint32_t {
  PASS_DONE,
  PASS_END_MARKER,
  PASS_DATA_ERROR,
};

namespace lzma_state {
constexpr uint32_t kStates = 12;
constexpr uint32_t kFirstMatchState = 7;  // states from here on follow a match pass
}  // namespace lzma_state
