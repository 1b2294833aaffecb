#pragma once
// The length value (match length less 2, 0..271) from one LengthCoder.
#include <stddef.h>
#include <stdint.h>

#include "decode/always_inline.h"
#include "decode/bit_trees.h"
#include "decode/workspace_layout.h"

TAVRUNE_ALWAYS_INLINE bool decode_length(RangeDecoder& rd, LengthCoder* coder, uint32_t pos_state,
                                         uint32_t& value) {
  // above_low_flag, then above_mid_flag while the first was 1: the count of ones picks the
  // low tree, the mid tree or the high tree, whose values start at 0, 8 and 16.
  static_assert(offsetof(LengthCoder, above_mid_flag) == offsetof(LengthCoder, above_low_flag) + 4);
  uint32_t ones = 0;
  uint32_t bit;
  do {
    if (!decode_bit(rd, &coder->above_low_flag + ones, bit)) return false;
    if (bit == 0) break;
  } while (++ones < 2);
  uint32_t* tree = coder->high_length_tree;
  uint32_t bits = 8;
  if (ones < 2) {
    tree = ones == 0 ? coder->low_length_trees[pos_state] : coder->mid_length_trees[pos_state];
    bits = 3;
  }
  uint32_t symbol;
  if (!decode_tree(rd, tree, bits, symbol)) return false;
  value = 8 * ones + symbol;
  return true;
}
