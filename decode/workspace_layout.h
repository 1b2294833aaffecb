#pragma once
// Where every cell group of prob_workspace lies, counted in 32-bit cells from the
// workspace base. The groups lie end to end in this order; the literal cells follow the
// fixed groups, 0x300 for each literal context.
#include <stddef.h>
#include <stdint.h>

#include "board/memory_map.h"
#include "decode/lzma_state.h"

namespace workspace_layout {

// The position-state groups hold kPosStates cells for each state, whatever pb is: the cell of a
// state and a position state is (state << kPosStateBits) + position state.
constexpr uint32_t kPosStateBits = 4;  // pb is at most 4
constexpr uint32_t kPosStates = 1u << kPosStateBits;

constexpr uint32_t kMatchFlags = 0;
constexpr uint32_t kRepeatFlags = kMatchFlags + lzma_state::kStates * kPosStates;
constexpr uint32_t kRepeat0Flags = kRepeatFlags + lzma_state::kStates;
constexpr uint32_t kRepeat1Flags = kRepeat0Flags + lzma_state::kStates;
constexpr uint32_t kRepeat2Flags = kRepeat1Flags + lzma_state::kStates;
constexpr uint32_t kShortRepeatFlags = kRepeat2Flags + lzma_state::kStates;
constexpr uint32_t kSlotTrees = kShortRepeatFlags + lzma_state::kStates * kPosStates;
constexpr uint32_t kSlotTreeCells = 64;  // one 6-bit tree per length class
constexpr uint32_t kMidDistanceTrees = kSlotTrees + 4 * kSlotTreeCells;
constexpr uint32_t kMidDistanceCells = 114;  // reverse trees of slots 4..13, packed
constexpr uint32_t kAlignTree = kMidDistanceTrees + kMidDistanceCells;
constexpr uint32_t kAlignBits = 4;  // the low bits of a distance from slot 14 on
constexpr uint32_t kAlignTreeCells = 1u << kAlignBits;
constexpr uint32_t kMatchLengthCells = kAlignTree + kAlignTreeCells;
constexpr uint32_t kLengthCoderCells = 514;
constexpr uint32_t kRepeatLengthCells = kMatchLengthCells + kLengthCoderCells;
constexpr uint32_t kLiteralCells = kRepeatLengthCells + kLengthCoderCells;
constexpr uint32_t kLiteralContextCells = 0x300;

static_assert(kRepeatFlags == 192 && kRepeat0Flags == 204 && kRepeat1Flags == 216);
static_assert(kRepeat2Flags == 228 && kShortRepeatFlags == 240 && kSlotTrees == 432);
static_assert(kMidDistanceTrees == 688 && kAlignTree == 802 && kMatchLengthCells == 818);
static_assert(kRepeatLengthCells == 1332 && kLiteralCells == 1846);
static_assert(kLiteralCells == memory_map::kWorkspaceFixedCells);
static_assert(kLiteralContextCells == memory_map::kLiteralCoderCells);
// The slot trees 4..13 hold 2^n - 1 cells each, n = 1,1,2,2,3,3,4,4,5,5.
static_assert(kMidDistanceCells == 2 * (1 + 3 + 7 + 15 + 31));

constexpr uint32_t kProbInit = 0x400;  // one half, in units of 1/2048

}  // namespace workspace_layout

// One length coder: two flags, then the 3-bit trees of each position state for lengths
// 2..9 and 10..17, then one 8-bit tree for 18..273. Cell 0 of each tree is never used.
struct LengthCoder {
  uint32_t above_low_flag;
  uint32_t above_mid_flag;
  uint32_t low_length_trees[workspace_layout::kPosStates][8];
  uint32_t mid_length_trees[workspace_layout::kPosStates][8];
  uint32_t high_length_tree[256];
};

static_assert(sizeof(LengthCoder) == 4 * workspace_layout::kLengthCoderCells);
static_assert(offsetof(LengthCoder, above_mid_flag) == 4 * 1);
static_assert(offsetof(LengthCoder, low_length_trees) == 4 * 2);
static_assert(offsetof(LengthCoder, mid_length_trees) == 4 * 130);
static_assert(offsetof(LengthCoder, high_length_tree) == 4 * 258);
