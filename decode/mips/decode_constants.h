#pragma once
// The numbers the assembly decode loop is built on, as plain #defines that the
// preprocessed .S and C++ can both read; decode_constants_check.cpp holds them to the
// C++ decoder's own constants and records.

#include "board/memory_map_values.h"

// The output goes from the load address, bounded by the load area, which ends at the link
// base.
#define LOAD_AREA_SIZE (MAP_LINK_BASE - MAP_LOAD_ADDRESS)

// Range coding.
#define TOP_SHIFT 24  // range stays at or above 1 << TOP_SHIFT after normalising
#define PROB_BITS 11
#define PROB_ONE 0x800
#define MOVE_BITS 5
#define PROB_INIT 0x400
#define START_BYTES 5

// Workspace cell groups, in cells from the workspace base.
#define WS_MATCH_FLAGS 0
#define WS_REPEAT_FLAGS 192
#define WS_REPEAT0_FLAGS 204
#define WS_REPEAT1_FLAGS 216
#define WS_REPEAT2_FLAGS 228
#define WS_SHORT_REPEAT_FLAGS 240
#define WS_SLOT_TREES 432
#define WS_SLOT_TREE_CELLS 64
#define WS_MID_DISTANCE_TREES 688
#define WS_ALIGN_TREE 802
#define WS_MATCH_LENGTH_CELLS 818
#define WS_REPEAT_LENGTH_CELLS 1332
#define WS_LITERAL_CELLS 1846
#define WS_LITERAL_CONTEXT_CELLS 0x300
#define WS_POS_STATES 16

// Within a length coder, in cells.
#define LC_ABOVE_LOW_FLAG 0
#define LC_ABOVE_MID_FLAG 1
#define LC_LOW_TREES 2
#define LC_MID_TREES 130
#define LC_HIGH_TREE 258
#define LC_TREE_CELLS 8

// States: from FIRST_MATCH_STATE on, the pass before was a match pass.
#define FIRST_MATCH_STATE 7

// Records shared with the boot sequence, in bytes.
#define CURSOR_BYTES_LEFT 0
#define CURSOR_NEXT_PTR 4
#define SETUP_LC 0
#define SETUP_LP 4
#define SETUP_PB 8
#define SETUP_WORKSPACE 12

// DecodeResult.
#define RESULT_OK 0
#define RESULT_DATA_ERROR 1
