#pragma once
// Installs the hooks through which the emulator watches the CPU: blocks (counting, phases,
// halts, fetch coherence, stack depth), stores, cache/sync instructions, the UART, faults.
#include <string>

#include "tools/sim/board.h"

// Maps the UART and installs every hook. Returns false with `error` set on failure.
bool install_board_hooks(Board& board, std::string& error);
