#pragma once
#include <cstdint>

#include "tools/sim/board.h"

// Runs the CPU from `entry` until the run ends; sets board.outcome and board.stop_pc.
void run_board(Board& board, uint32_t entry);
