#pragma once
// The distance of a new match: a 6-bit slot chosen by the length class, then a reverse
// tree (slots 4..13) or direct bits and the align tree (slots 14..63).
#include <stdint.h>

#include "decode/always_inline.h"
#include "decode/bit_trees.h"
#include "decode/workspace_layout.h"

TAVRUNE_ALWAYS_INLINE bool decode_distance(RangeDecoder& rd, uint32_t* workspace, uint32_t length_value,
                                           uint32_t& distance) {
  using namespace workspace_layout;
  uint32_t length_class = length_value < 3 ? length_value : 3;
  uint32_t slot;
  if (!decode_tree<6>(rd, workspace + kSlotTrees + kSlotTreeCells * length_class, slot)) return false;
  if (slot < 4) {
    distance = slot;
    return true;
  }
  uint32_t n = (slot >> 1) - 1;
  uint32_t base = (2 | (slot & 1)) << n;
  // The trees of slots 4..13 lie end to end: tree cell m of slot s is cell base - s - 1 + m.
  uint32_t* tree = workspace + kMidDistanceTrees - 1 + base - slot;
  uint32_t tree_bits = n;
  uint32_t high = 0;
  if (slot >= 14) {
    if (!decode_direct_bits(rd, n - kAlignBits, high)) return false;
    high <<= kAlignBits;
    tree = workspace + kAlignTree;
    tree_bits = kAlignBits;
  }
  // base and high leave the tree's bits clear: they add into the distance as they come.
  distance = base + high;
  return decode_reverse_tree(rd, tree, tree_bits, distance);
}
