#pragma once
// The LZMA state, 0..11: what the last passes of the decoding loop were. It picks the flag cells
// of every pass, and in the states after a match pass a literal is decoded against the byte at
// back offset 0. Where a pass leaves the state depends only on the kind of pass and on whether
// the state was below kFirstMatchState when the pass began.
#include <stdint.h>

#include "decode/always_inline.h"

namespace lzma_state {

constexpr uint32_t kStates = 12;
// States 0..6 follow a literal, 7..11 a match pass (a new match or a repeat).
constexpr uint32_t kFirstMatchState = 7;

// Where each kind of match pass leaves the state, from a state after a literal and from one
// after a match pass.
constexpr uint32_t kNewMatchAfterLiteral = 7;
constexpr uint32_t kNewMatchAfterMatch = 10;
constexpr uint32_t kLongRepeatAfterLiteral = 8;
constexpr uint32_t kLongRepeatAfterMatch = 11;
constexpr uint32_t kShortRepeatAfterLiteral = 9;
constexpr uint32_t kShortRepeatAfterMatch = 11;

// A new match sets its state kPendingMatchStep short of the final one before its length, and
// finish_match adds the step once the distance is decoded and is not the end marker (which
// leaves the state short). The pending states lie below kPendingMatchEnd and a long repeat's
// above it, so finish_match tells the two kinds apart by the state alone.
constexpr uint32_t kPendingMatchStep = 7;
constexpr uint32_t kPendingMatchAfterLiteral = kNewMatchAfterLiteral - kPendingMatchStep;  // 0
constexpr uint32_t kPendingMatchAfterMatch = kNewMatchAfterMatch - kPendingMatchStep;      // 3
constexpr uint32_t kPendingMatchEnd = kPendingMatchAfterMatch + 1;
static_assert(kPendingMatchAfterLiteral < kPendingMatchEnd);
static_assert(kLongRepeatAfterLiteral >= kPendingMatchEnd && kLongRepeatAfterMatch >= kPendingMatchEnd);

// The state after a literal: below 4 it becomes 0, from 4 to 9 it drops by 3, and 10 and 11 drop
// by 6. So after a literal the state is always below kFirstMatchState.
TAVRUNE_ALWAYS_INLINE constexpr uint32_t state_after_literal(uint32_t state) {
  return state < 4 ? 0 : state < 10 ? state - 3 : state - 6;
}

constexpr bool literal_rule_holds() {
  constexpr uint32_t kStateAfterLiteral[kStates] = {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 4, 5};
  for (uint32_t state = 0; state < kStates; ++state) {
    if (state_after_literal(state) != kStateAfterLiteral[state]) return false;
    if (state_after_literal(state) >= kFirstMatchState) return false;
  }
  return true;
}
static_assert(literal_rule_holds());

}  // namespace lzma_state
