#pragma once
// The length value (match length less 2, 0..271) from one LengthCoder.
#include <stddef.h>
#include <stdint.h>

#include "decode/always_inline.h"
#include "decode/bit_trees.h"
#include "decode/workspace_layout.h"

TAVRUNE_ALWAYS_INLINE bool decode_length(RangeDecoder& rd, LengthCoder* coder, uint32_t pos_state,
                                         uint32_t& value) {
  // above_low_flag 0: the low tree of the position state; then above_mid_flag 0: its mid
  // tree; 1: the high tree. The two 3-bit trees share one walk.
  uint32_t bit;
  if (!decode_bit(rd, &coder->above_low_flag, bit)) return false;
  uint32_t* tree = coder->low_length_trees[pos_state];
  uint32_t base = 0;
  if (bit != 0) {
    if (!decode_bit(rd, &coder->above_mid_flag, bit)) return false;
    if (bit != 0) {
      uint32_t symbol;
      if (!decode_tree<8>(rd, coder->high_length_tree, symbol)) return false;
      value = 16 + symbol;
      return true;
    }
    tree = coder->mid_length_trees[pos_state];
    base = 8;
  }
  uint32_t symbol;
  if (!decode_tree<3>(rd, tree, symbol)) return false;
  value = base + symbol;
  return true;
}
