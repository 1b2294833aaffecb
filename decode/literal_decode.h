#pragma once
// The literal pass: one byte from the literal cells of its context, decoded against the
// byte at back offset 0 while the pass before was a match pass.
#include <stdint.h>

#include "decode/bit_trees.h"
#include "decode/decoder_run.h"
#include "decode/workspace_layout.h"

TAVRUNE_ALWAYS_INLINE bool decode_literal(DecoderRun& run) {
  RangeDecoder& rd = run.range_decoder;
  uint32_t context = ((run.written & run.lp_mask) << run.lc) + (run.prev_byte >> run.prev_byte_shift);
  uint32_t* cells = tree_base(run.literal_cells + workspace_layout::kLiteralContextCells * context);
  // The tree index m as a byte offset, 4 m: the loops run while m < 0x100.
  constexpr uint32_t kEnd = 4 * 0x100;
  uint32_t offset = 4;
  if (run.state >= lzma_state::kFirstMatchState) {
    // Safe: every match pass leaves back offset 0 between 1 and written. Shifted up by 2 as
    // well, the match bit lands on the byte offset of cell 0x100 + match bit, 0x400.
    uint32_t match_byte = static_cast<uint32_t>(run.out_base[run.written - run.back_offsets[0]]) << 2;
    uint32_t* matched = tree_base(cells + 0x100);
    do {
      match_byte <<= 1;
      uint32_t match_bit = match_byte & kEnd;
      uint32_t bit;
      if (!decode_bit(rd, tree_cell(matched, match_bit + offset), bit)) return false;
      offset = 2 * offset + 4 * bit;
      if (bit != match_bit / kEnd) break;  // a mismatch leaves the rest to the plain tree
    } while (offset < kEnd);
  }
  if (offset < kEnd) {
    do {
      if (!decode_bit_into(rd, tree_cell(cells, offset), offset, 4)) return false;
    } while (offset < kEnd);
  }
  uint32_t byte = (offset >> 2) & 0xFF;
  run.out_base[run.written] = static_cast<uint8_t>(byte);
  run.written += 1;
  run.prev_byte = byte;
  uint32_t s = run.state;
  run.state = s < 4 ? 0 : (s < 10 ? s - 3 : s - 6);
  return true;
}
