#pragma once
// The literal pass: one byte from the literal cells of its context, decoded against the
// byte at back offset 0 while the pass before was a match pass.
#include <stdint.h>

#include "decode/decoder_run.h"
#include "decode/workspace_layout.h"

TAVRUNE_ALWAYS_INLINE bool decode_literal(DecoderRun& run) {
  RangeDecoder& rd = run.range_decoder;
  uint32_t context = ((run.written & run.lp_mask) << run.lc) + (run.prev_byte >> (8 - run.lc));
  uint32_t* cells = run.workspace + workspace_layout::kLiteralCells +
                    workspace_layout::kLiteralContextCells * context;
  uint32_t m = 1;
  if (run.state >= lzma_state::kFirstMatchState) {
    // Safe: every match pass leaves back offset 0 between 1 and written.
    uint32_t match_byte = run.out_base[run.written - run.back_offsets[0]];
    do {
      match_byte <<= 1;
      uint32_t match_bit = match_byte & 0x100;
      uint32_t bit;
      if (!decode_bit(rd, cells + 0x100 + match_bit + m, bit)) return false;
      m = 2 * m + bit;
      if (bit != (match_bit >> 8)) break;
    } while (m < 0x100);
  }
  while (m < 0x100) {
    if (!decode_bit_into(rd, cells + m, m)) return false;
  }
  uint32_t byte = m & 0xFF;
  run.out_base[run.written] = static_cast<uint8_t>(byte);
  run.written += 1;
  run.prev_byte = byte;
  uint32_t s = run.state;
  run.state = s < 4 ? 0 : (s < 10 ? s - 3 : s - 6);
  return true;
}
