#pragma once
// The bit-level layer: the range decoder over the stream body, one adaptive bit, and the
// fixed-probability direct bits. Every primitive returns false when it needs a body byte
// and none is left; the caller then ends the decode at once. They are expanded in place
// at every site: a call per bit would cost more than the bit itself.
#include <stdint.h>

#include "decode/always_inline.h"

struct RangeDecoder {
  uint32_t range;
  uint32_t code;
  const uint8_t* in_next;  // the next unread body byte; never passes in_end
  const uint8_t* in_end;   // just past the body's last byte
};

namespace range_coding {
constexpr uint32_t kTopValue = 0x01000000;  // range stays at or above this after normalising
constexpr uint32_t kProbBits = 11;
constexpr uint32_t kProbOne = 1u << kProbBits;
constexpr uint32_t kMoveBits = 5;
constexpr uint32_t kStartBytes = 5;
// Two forms of the same bit. The board's decoder (decode/mips) branches on each bit, where
// instructions count; the host's deep pipelines lose more to mispredicted bit branches than
// the few extra instructions of the branch-free form cost. The tests and the fuzzers build
// both.
#if defined(TAVRUNE_BRANCHING_BITS)
constexpr bool kBranchFreeBits = false;
#else
constexpr bool kBranchFreeBits = true;
#endif
// The value as the compiler cannot see it: loop-invariant, so it stays in a register across
// the loops, where a constant would be formed again before every bit.
TAVRUNE_ALWAYS_INLINE uint32_t opaque(uint32_t value) {
  __asm__("" : "+r"(value));
  return value;
}
}  // namespace range_coding

// code takes body bytes 1..4; byte 0 is shifted out again and never tested.
TAVRUNE_ALWAYS_INLINE bool range_start(RangeDecoder& rd, const uint8_t* body, const uint8_t* body_end) {
  rd.in_next = body;
  rd.in_end = body_end;
  uint32_t code = 0;
  for (uint32_t i = 0; i < range_coding::kStartBytes; ++i) {
    if (rd.in_next == rd.in_end) return false;
    code = (code << 8) | *rd.in_next++;
  }
  rd.code = code;
  rd.range = 0xFFFFFFFFu;
  return true;
}

// One step always suffices: no bit takes range below 2^16, as cells stay within 31..2017.
TAVRUNE_ALWAYS_INLINE bool range_normalize(RangeDecoder& rd) {
  if (__builtin_expect(rd.range < range_coding::opaque(range_coding::kTopValue), 0)) {
    if (rd.in_next == rd.in_end) return false;
    rd.range <<= 8;
    rd.code = (rd.code << 8) | *rd.in_next++;
  }
  return true;
}

// The two outcomes of a bit whose bound (range >> 11) × p the caller has formed and tested
// against code itself: for walks that take a different way on each outcome.
TAVRUNE_ALWAYS_INLINE uint32_t bit_bound(const RangeDecoder& rd, uint32_t p) {
  return (rd.range >> range_coding::kProbBits) * p;
}

TAVRUNE_ALWAYS_INLINE void bit_took_zero(RangeDecoder& rd, uint32_t* cell, uint32_t p, uint32_t bound) {
  rd.range = bound;
  *cell = p + ((range_coding::opaque(range_coding::kProbOne) - p) >> range_coding::kMoveBits);
}

TAVRUNE_ALWAYS_INLINE void bit_took_one(RangeDecoder& rd, uint32_t* cell, uint32_t p, uint32_t bound) {
  rd.range -= bound;
  rd.code -= bound;
  *cell = p - (p >> range_coding::kMoveBits);
}

// One adaptive bit with a cell whose value p the caller has read, after the normalisation:
// the range narrows to the bit's share and the cell moves towards the bit. Returns the bit.
TAVRUNE_ALWAYS_INLINE uint32_t bit_update(RangeDecoder& rd, uint32_t* cell, uint32_t p) {
  uint32_t bound = bit_bound(rd, p);
  if constexpr (range_coding::kBranchFreeBits) {
    // p + ((2048 - p) >> 5) for a 0 equals p - ((p - 2017) >> 5) with an arithmetic shift,
    // so both updates are p - ((p - target) >> 5).
    uint32_t bit = rd.code >= bound;
    rd.code -= bound & (0u - bit);
    rd.range = bit ? rd.range - bound : bound;
    uint32_t target = (bit - 1) & (range_coding::kProbOne - (1u << range_coding::kMoveBits) + 1);
    *cell = p - static_cast<uint32_t>(static_cast<int32_t>(p - target) >> range_coding::kMoveBits);
    return bit;
  } else if (rd.code < bound) {
    bit_took_zero(rd, cell, p, bound);
    return 0;
  } else {
    bit_took_one(rd, cell, p, bound);
    return 1;
  }
}

// The bit is shifted into `symbol` (symbol := 2 symbol + bit), the step every tree walk makes.
TAVRUNE_ALWAYS_INLINE bool decode_bit_into(RangeDecoder& rd, uint32_t* cell, uint32_t& symbol) {
  if (!range_normalize(rd)) return false;
  symbol = 2 * symbol + bit_update(rd, cell, *cell);
  return true;
}

TAVRUNE_ALWAYS_INLINE bool decode_bit(RangeDecoder& rd, uint32_t* cell, uint32_t& bit) {
  bit = 0;
  return decode_bit_into(rd, cell, bit);
}

// v1 when bit is 1, v0 when it is 0, by a mask: written as a choice, the compiler would branch
// on the bit wherever it picks more than one value, and the branch-free walks need it not to.
TAVRUNE_ALWAYS_INLINE uint32_t pick(uint32_t bit, uint32_t v0, uint32_t v1) {
  return v0 ^ ((v0 ^ v1) & (0u - bit));
}

// n bits of probability one half, most significant first. The branch-free form subtracts
// the halved range under a mask: a direct bit is a coin toss, the worst case for a branch.
TAVRUNE_ALWAYS_INLINE bool decode_direct_bits(RangeDecoder& rd, uint32_t n, uint32_t& value) {
  uint32_t v = 0;
  do {
    if (!range_normalize(rd)) return false;
    rd.range >>= 1;
    if constexpr (range_coding::kBranchFreeBits) {
      uint32_t bit = rd.code >= rd.range;
      rd.code -= rd.range & (0u - bit);
      v = 2 * v + bit;
    } else if (rd.code >= rd.range) {
      rd.code -= rd.range;
      v = 2 * v + 1;
    } else {
      v = 2 * v;
    }
  } while (--n != 0);
  value = v;
  return true;
}
