#pragma once
// Bit trees over probability cells. A tree of n bits takes 2^n cells; index 1 is its
// root and cell 0 is never touched.
#include <stdint.h>

#include "decode/always_inline.h"
#include "decode/range_decoder.h"

// kBits bits, most significant first: value 0 .. 2^kBits - 1. The bit count is fixed at each
// site, so the walk is unrolled: no loop test to mispredict.
template <uint32_t kBits>
TAVRUNE_ALWAYS_INLINE bool decode_tree(RangeDecoder& rd, uint32_t* tree, uint32_t& value) {
  uint32_t m = 1;
  if constexpr (range_coding::kBranchFreeBits) {
    // Both children of a node are read while its bit is decoded: the next bit then waits
    // for the choice between two values, not for a load from an address that the bit gives.
    uint32_t p = tree[1];
#pragma GCC unroll 8
    for (uint32_t i = 1; i < kBits; ++i) {
      if (!range_normalize(rd)) return false;
      uint32_t p0 = tree[2 * m];
      uint32_t p1 = tree[2 * m + 1];
      uint32_t bit = bit_update(rd, tree + m, p);
      m = 2 * m + bit;
      p = pick(bit, p0, p1);
    }
    if (!range_normalize(rd)) return false;
    m = 2 * m + bit_update(rd, tree + m, p);
  } else {
#pragma GCC unroll 8
    for (uint32_t i = 0; i < kBits; ++i) {
      if (!decode_bit_into(rd, tree + m, m)) return false;
    }
  }
  value = m - (1u << kBits);
  return true;
}

// n bits, least significant first, added into `value`, whose low n bits must be clear.
TAVRUNE_ALWAYS_INLINE bool decode_reverse_tree(RangeDecoder& rd, uint32_t* tree, uint32_t n,
                                               uint32_t& value) {
  uint32_t m = 1;
  uint32_t v = value;
  uint32_t i = 0;
  do {
    uint32_t bit;
    if (!decode_bit(rd, tree + m, bit)) return false;
    m = 2 * m + bit;
    v |= bit << i;
  } while (++i != n);
  value = v;
  return true;
}
