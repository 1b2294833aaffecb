// Holds decode_constants.h, which the assembly decode loop reads, to the C++ decoder's
// constants and records: a change on either side that the other misses fails the build.
#include "decode/mips/decode_constants.h"

#include <stddef.h>

#include "board/memory_map.h"
#include "board/stream_records.h"
#include "decode/decode_result.h"
#include "decode/lzma_state.h"
#include "decode/range_decoder.h"
#include "decode/workspace_layout.h"

namespace {
using namespace workspace_layout;

static_assert(LOAD_AREA_SIZE == memory_map::kLoadAreaSize);
// Each is formed by one lui: no low half.
static_assert((MAP_LOAD_ADDRESS & 0xFFFF) == 0 && (LOAD_AREA_SIZE & 0xFFFF) == 0);

static_assert((1u << TOP_SHIFT) == range_coding::kTopValue && PROB_BITS == range_coding::kProbBits);
static_assert(PROB_ONE == range_coding::kProbOne && MOVE_BITS == range_coding::kMoveBits);
static_assert(PROB_INIT == kProbInit && START_BYTES == range_coding::kStartBytes);

static_assert(WS_MATCH_FLAGS == kMatchFlags && WS_REPEAT_FLAGS == kRepeatFlags);
static_assert(WS_REPEAT0_FLAGS == kRepeat0Flags && WS_REPEAT1_FLAGS == kRepeat1Flags);
static_assert(WS_REPEAT2_FLAGS == kRepeat2Flags && WS_SHORT_REPEAT_FLAGS == kShortRepeatFlags);
static_assert(WS_SLOT_TREES == kSlotTrees && WS_SLOT_TREE_CELLS == kSlotTreeCells);
static_assert(WS_MID_DISTANCE_TREES == kMidDistanceTrees && WS_ALIGN_TREE == kAlignTree);
static_assert(WS_MATCH_LENGTH_CELLS == kMatchLengthCells && WS_REPEAT_LENGTH_CELLS == kRepeatLengthCells);
static_assert(WS_LITERAL_CELLS == kLiteralCells && WS_LITERAL_CONTEXT_CELLS == kLiteralContextCells);
static_assert(WS_POS_STATES == kPosStates);

static_assert(4 * LC_ABOVE_LOW_FLAG == offsetof(LengthCoder, above_low_flag));
static_assert(4 * LC_ABOVE_MID_FLAG == offsetof(LengthCoder, above_mid_flag));
static_assert(4 * LC_LOW_TREES == offsetof(LengthCoder, low_length_trees));
static_assert(4 * LC_MID_TREES == offsetof(LengthCoder, mid_length_trees));
static_assert(4 * LC_HIGH_TREE == offsetof(LengthCoder, high_length_tree));
static_assert(4 * LC_TREE_CELLS == sizeof(LengthCoder::low_length_trees[0]));

static_assert(FIRST_MATCH_STATE == lzma_state::kFirstMatchState);

static_assert(CURSOR_BYTES_LEFT == offsetof(StreamCursor, bytes_left));
static_assert(CURSOR_NEXT_PTR == offsetof(StreamCursor, next_ptr));
static_assert(SETUP_LC == offsetof(DecoderSetup, props) + offsetof(StreamProps, lc));
static_assert(SETUP_LP == offsetof(DecoderSetup, props) + offsetof(StreamProps, lp));
static_assert(SETUP_PB == offsetof(DecoderSetup, props) + offsetof(StreamProps, pb));
static_assert(SETUP_WORKSPACE == offsetof(DecoderSetup, workspace));

static_assert(RESULT_OK == DECODE_OK && RESULT_DATA_ERROR == DECODE_DATA_ERROR);
}  // namespace
