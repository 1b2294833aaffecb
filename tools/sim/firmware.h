#pragma once
// The board's firmware: RAM, the loaded segment, CP0 and the registers at the entry.
#include <string>

#include "tools/sim/board.h"
#include "tools/sim/elf_segment.h"

// Opens the CPU, maps and fills RAM, loads `segment` (at --enter-at when given) and leaves the
// CPU as the firmware would at the jump to the entry. Sets `entry`. False with `error` on failure.
bool boot_firmware(Board& board, const LoadSegment& segment, uint32_t& entry, std::string& error);

// Closes the CPU and frees the RAM that boot_firmware acquired, as far as it got.
void release_board(Board& board);
