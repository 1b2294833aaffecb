#pragma once
// Bit trees over probability cells. A tree of n bits takes 2^n cells; index 1 is its
// root and cell 0 is never touched.
#include <stdint.h>

#include "decode/range_decoder.h"

// n bits, most significant first: value 0 .. 2^n - 1.
TAVRUNE_ALWAYS_INLINE bool decode_tree(RangeDecoder& rd, uint32_t* tree, uint32_t n, uint32_t& value) {
  uint32_t m = 1;
  uint32_t top = 1u << n;
  do {
    if (!decode_bit_into(rd, tree + m, m)) return false;
  } while (m < top);
  value = m - top;
  return true;
}

// n bits, least significant first.
TAVRUNE_ALWAYS_INLINE bool decode_reverse_tree(RangeDecoder& rd, uint32_t* tree, uint32_t n,
                                               uint32_t& value) {
  uint32_t m = 1;
  uint32_t v = 0;
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t bit;
    if (!decode_bit(rd, tree + m, bit)) return false;
    m = 2 * m + bit;
    v += bit << i;
  }
  value = v;
  return true;
}
