#include "tests/support/symbol_mix.h"

#include <algorithm>

namespace {

// Lengths from each length tree, and 2 to 4 often: they pick slot trees 0 to 2.
uint32_t any_length(std::mt19937& gen) {
  switch (gen() % 4) {
    case 0: return 2 + gen() % 8;
    case 1: return 10 + gen() % 8;
    case 2: return 18 + gen() % 256;
    default: return 2 + gen() % 3;
  }
}

uint32_t slot_of(uint32_t distance) {
  if (distance < 4) return distance;
  const uint32_t top = 31 - static_cast<uint32_t>(__builtin_clz(distance));
  return 2 * top + ((distance >> (top - 1)) & 1);
}

// A distance that reaches no further back than `written` bytes (at least 1), its slot drawn
// evenly from the slots that can.
uint32_t any_distance(std::mt19937& gen, uint32_t written) {
  const uint32_t largest = written - 1;
  const uint32_t slot = gen() % (slot_of(largest) + 1);
  if (slot < 4) return slot;
  const uint32_t n = (slot >> 1) - 1;
  const uint32_t base = (2 | (slot & 1)) << n;
  const uint32_t last = std::min(largest, base + ((1u << n) - 1));
  return base + gen() % (last - base + 1);
}

void any_literal(SymbolEncoder& e, std::mt19937& gen) {
  const std::vector<uint8_t>& out = e.output();
  const uint32_t back = e.back_offset(0);
  if (out.size() < back || gen() % 2 == 0) {
    e.literal(static_cast<uint8_t>(gen()));
    return;
  }
  // After a match pass this is a matched literal: the byte at back offset 0 itself, or it
  // with one bit changed, so that the mismatch comes at that bit.
  const uint8_t match_byte = out[out.size() - back];
  const uint32_t bit = gen() % 9;
  e.literal(bit == 8 ? match_byte : static_cast<uint8_t>(match_byte ^ (0x80u >> bit)));
}

}  // namespace

void add_symbol_mix(SymbolEncoder& e, std::mt19937& gen, uint32_t symbols) {
  for (uint32_t i = 0; i < symbols; ++i) {
    const uint32_t written = static_cast<uint32_t>(e.output().size());
    const uint32_t kind = written == 0 ? 0 : gen() % 16;
    if (kind < 6) {
      any_literal(e, gen);
    } else if (kind < 9) {
      e.match(any_distance(gen, written), any_length(gen));
    } else if (kind == 9) {
      e.match(std::min<uint32_t>(written - 1, gen() % 4), 18 + gen() % 256);  // overlaps itself
    } else if (kind < 12) {
      e.short_repeat();
    } else if (e.back_offset(kind - 12) <= written) {
      e.long_repeat(kind - 12, any_length(gen));
    } else {
      any_literal(e, gen);
    }
  }
}
