#pragma once
// The board's firmware: RAM, the loaded segment, CP0 and the registers at the entry.
#include <string>

#include "tools/sim/board.h"
#include "tools/sim/elf_segment.h"

// What the firmware leaves in the CP0 registers that the loader's startup clears, none of
// them zero, so that a clear left out shows. WatchLo and WatchHi hold what this CPU keeps of
// them (it keeps no I, R or W bit, so no watch is armed); Cause its software-writable bits
// (DC, IV, IP1, IP0; IP1 and IP0 only under a Status that takes no interrupt). Unicorn keeps
// no Count or Compare, so the emulator holds those two itself.
constexpr uint32_t kFirmwareWatchLo = 0x80060008u;
constexpr uint32_t kFirmwareWatchHi = 0x40FF0FF8u;
constexpr uint32_t kFirmwareCause = 0x08800300u;
constexpr uint32_t kFirmwareCount = 0x01234567u;
constexpr uint32_t kFirmwareCompare = 0x89ABCDEFu;

// Opens the CPU, maps and fills RAM, loads `segment` (at --enter-at when given) and leaves the
// CPU as the firmware would at the jump to the entry. Sets `entry`. False with `error` on failure.
bool boot_firmware(Board& board, const LoadSegment& segment, uint32_t& entry, std::string& error);

// Closes the CPU and frees the RAM that boot_firmware acquired, as far as it got.
void release_board(Board& board);
