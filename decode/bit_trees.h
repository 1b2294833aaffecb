#pragma once
// Bit trees over probability cells. A tree of n bits takes 2^n cells; index 1 is its
// root and cell 0 is never touched. The walks keep the index as a byte offset (4 × index):
// the cell is then one add from the tree.
#include <stdint.h>

#include "decode/always_inline.h"
#include "decode/range_decoder.h"

TAVRUNE_ALWAYS_INLINE uint32_t* tree_cell(uint32_t* tree, uint32_t offset) {
  return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(tree) + offset);
}

// The tree's first cell as one opaque value: left to itself the compiler splits it back into
// the workspace base and a group offset, and adds both into every cell address of the walk.
TAVRUNE_ALWAYS_INLINE uint32_t* tree_base(uint32_t* tree) {
  __asm__("" : "+r"(tree));
  return tree;
}

// n bits, most significant first: value 0 .. 2^n - 1.
TAVRUNE_ALWAYS_INLINE bool decode_tree(RangeDecoder& rd, uint32_t* tree, uint32_t n, uint32_t& value) {
  tree = tree_base(tree);
  uint32_t offset = 4;
  uint32_t top = 4u << n;
  // Two bits a turn, one loop test for each pair; an odd n takes its first bit alone.
  if (n & 1) {
    if (!decode_bit_into(rd, tree_cell(tree, offset), offset, 4)) return false;
  }
  do {
    if (!decode_bit_into(rd, tree_cell(tree, offset), offset, 4)) return false;
    if (!decode_bit_into(rd, tree_cell(tree, offset), offset, 4)) return false;
  } while (offset < top);
  value = (offset - top) >> 2;
  return true;
}

// n bits, least significant first, added into `value`, whose low n bits must be clear:
// `mask` marks the place of the next bit.
TAVRUNE_ALWAYS_INLINE bool decode_reverse_tree(RangeDecoder& rd, uint32_t* tree, uint32_t n,
                                               uint32_t& value) {
  tree = tree_base(tree);
  uint32_t offset = 4;
  uint32_t v = value;
  uint32_t mask = 1;
  uint32_t top = 1u << n;
  do {
    uint32_t bit;
    if (!decode_bit(rd, tree_cell(tree, offset), bit)) return false;
    offset = 2 * offset + 4 * bit;
    if (bit) v |= mask;
    mask <<= 1;
  } while (mask != top);
  value = v;
  return true;
}
