#pragma once
// The literal pass: one byte from the literal cells of its context, decoded against the
// byte at back offset 0 while the pass before was a match pass.
#include <stdint.h>

#include "decode/always_inline.h"
#include "decode/bit_trees.h"
#include "decode/decoder_run.h"
#include "decode/lzma_state.h"
#include "decode/workspace_layout.h"

// The matched literal: up to its first mismatch, bit i is decoded with cell
// 0x100 + match bit + m, where the match bit is bit 7 - i of the match byte (as 0 or 0x100);
// from the mismatch on, with cell m of the plain tree. `matching` is 0x100 up to the
// mismatch and 0 from it on, so one walk of eight bits serves both halves: the cells it
// reads are those of the two loops, in their order, and no branch waits on where the
// mismatch falls.
TAVRUNE_ALWAYS_INLINE bool decode_matched_literal(RangeDecoder& rd, uint32_t* cells, uint32_t match_byte,
                                                  uint32_t& symbol) {
  uint32_t m = 1;
  uint32_t matching = 0x100;
  match_byte <<= 1;
  if constexpr (range_coding::kBranchFreeBits) {
    // As in decode_tree, the cells that either outcome leads to are read while the bit is
    // decoded; the bit then picks one.
    uint32_t index = matching + (match_byte & matching) + m;
    uint32_t p = cells[index];
#pragma GCC unroll 8
    for (uint32_t i = 1; i < 8; ++i) {
      if (!range_normalize(rd)) return false;
      uint32_t match_bit = match_byte & matching;
      match_byte <<= 1;
      // Still matching after a 0 when the match bit is 0, after a 1 when it is 0x100.
      uint32_t matching0 = matching & ~match_bit;
      uint32_t matching1 = matching & match_bit;
      uint32_t index0 = matching0 + (match_byte & matching0) + 2 * m;
      uint32_t index1 = matching1 + (match_byte & matching1) + 2 * m + 1;
      uint32_t p0 = cells[index0];
      uint32_t p1 = cells[index1];
      uint32_t bit = bit_update(rd, cells + index, p);
      m = 2 * m + bit;
      matching = pick(bit, matching0, matching1);
      index = pick(bit, index0, index1);
      p = pick(bit, p0, p1);
    }
    if (!range_normalize(rd)) return false;
    m = 2 * m + bit_update(rd, cells + index, p);
  } else {
#pragma GCC unroll 8
    for (uint32_t i = 0; i < 8; ++i) {
      uint32_t match_bit = match_byte & matching;
      match_byte <<= 1;
      uint32_t bit;
      if (!decode_bit(rd, cells + matching + match_bit + m, bit)) return false;
      m = 2 * m + bit;
      // Still matching while the bit equals the match bit.
      matching &= ~(match_bit ^ (bit << 8));
    }
  }
  symbol = m - 0x100;
  return true;
}

TAVRUNE_ALWAYS_INLINE bool decode_literal(DecoderRun& run) {
  RangeDecoder& rd = run.range_decoder;
  // The previous byte is read back from the output rather than held in a register, which the
  // bit loops need more; before the first byte it is 0.
  uint32_t prev_byte = run.out != run.out_base ? run.out[-1] : 0;
  // ((written & lp_mask) << lc) + (prev_byte >> (8 - lc)) in one shift: the low 8 bits that
  // the byte fills are clear, so nothing carries between the two parts.
  uint32_t context = (((run_written(run) & run.lp_mask) << 8) | prev_byte) >> run.prev_byte_shift;
  uint32_t* cells = run.literal_cells + workspace_layout::kLiteralContextCells * context;
  uint32_t state = run.state;
  run.state = lzma_state::state_after_literal(state);
  uint32_t byte;
  if (state < lzma_state::kFirstMatchState) {
    if (!decode_tree<8>(rd, cells, byte)) return false;
  } else {
    // Safe: every match pass leaves back offset 0 between 1 and written.
    uint32_t match_byte = *(run.out - run.back_offsets[0]);
    if (!decode_matched_literal(rd, cells, match_byte, byte)) return false;
  }
  *run.out++ = static_cast<uint8_t>(byte);
  return true;
}
