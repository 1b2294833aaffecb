#pragma once
// The literal pass: one byte from the literal cells of its context, decoded against the
// byte at back offset 0 while the pass before was a match pass.
#include <stdint.h>

#include "decode/always_inline.h"
#include "decode/bit_trees.h"
#include "decode/decoder_run.h"
#include "decode/lzma_state.h"
#include "decode/workspace_layout.h"

TAVRUNE_ALWAYS_INLINE bool decode_literal(DecoderRun& run) {
  RangeDecoder& rd = run.range_decoder;
  // The previous byte is read back from the output rather than held in a register, which the
  // bit loops need more; before the first byte it is 0.
  uint32_t prev_byte = run.out != run.out_base ? run.out[-1] : 0;
  // ((written & lp_mask) << lc) + (prev_byte >> (8 - lc)) in one shift: the low 8 bits that
  // the byte fills are clear, so nothing carries between the two parts.
  uint32_t context = (((run_written_low(run) & run.lp_mask) << 8) | prev_byte) >> run.prev_byte_shift;
  uint32_t* cells = tree_base(run.literal_cells + workspace_layout::kLiteralContextCells * context);
  // The tree index m as a byte offset, 4 m: the loops run while m < 0x100.
  constexpr uint32_t kEnd = 4 * 0x100;
  uint32_t offset = 4;
  // The state after the literal is set on each side of the plain/matched choice: there the
  // compiler knows which half of the rule applies, and no compare chain follows the byte.
  uint32_t state = run.state;
  if (state < lzma_state::kFirstMatchState) {
    run.state = lzma_state::state_after_literal(state);
  } else {
    run.state = lzma_state::state_after_literal(state);
    // Safe: every match pass leaves back offset 0 between 1 and written. Shifted up by 2 as
    // well, the match bit lands on the byte offset of cell 0x100 + match bit, 0x400.
    uint32_t match_byte = static_cast<uint32_t>(*(run.out - run.back_offsets[0])) << 2;
    uint32_t* matched = tree_base(cells + 0x100);
    // The target tests each outcome against the match bit on its own branch, forming no bit
    // value; the host forms the bit without branches and compares it. A mismatch leaves the
    // rest of the byte to the plain tree.
    do {
      match_byte <<= 1;
      uint32_t match_bit = match_byte & kEnd;
      uint32_t* cell = tree_cell(matched, match_bit + offset);
      if constexpr (range_coding::kBranchFreeBits) {
        uint32_t bit;
        if (!decode_bit(rd, cell, bit)) return false;
        offset = 2 * offset + 4 * bit;
        if (bit != match_bit / kEnd) goto mismatch;
        continue;
      }
      if (!range_normalize(rd)) return false;
      uint32_t p = *cell;
      uint32_t bound = bit_bound(rd, p);
      if (rd.code < bound) {
        bit_took_zero(rd, cell, p, bound);
        offset = 2 * offset;
        if (match_bit != 0) goto mismatch;
      } else {
        bit_took_one(rd, cell, p, bound);
        offset = 2 * offset + 4;
        if (match_bit == 0) goto mismatch;
      }
    } while (offset < kEnd);
    goto store;
  mismatch:  // a mismatch on the last bit leaves nothing for the plain tree
    if (offset >= kEnd) goto store;
    // The plain tree below takes two bits a turn, so it needs an even count of bits left:
    // after an odd count decoded (the leading 1 of offset at an odd place from the top),
    // one more first.
    if ((__builtin_clz(offset) & 1) == 0) {
      if (!decode_bit_into(rd, tree_cell(cells, offset), offset, 4)) return false;
      if (offset >= kEnd) goto store;
    }
  }
  // Two bits a turn: one loop test for each pair.
  do {
    if (!decode_bit_into(rd, tree_cell(cells, offset), offset, 4)) return false;
    if (!decode_bit_into(rd, tree_cell(cells, offset), offset, 4)) return false;
  } while (offset < kEnd);
store:
  *run.out++ = static_cast<uint8_t>(offset >> 2);
  return true;
}
