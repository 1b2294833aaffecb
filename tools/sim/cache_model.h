#pragma once
// The emulator's own model of the caches, per 32-byte line of RAM, and the per-phase trace
// of the cache and sync instructions that drive it.
#include <cstdint>

#include "tools/sim/board.h"

constexpr uint32_t kHitWritebackInvD = 0x15;
constexpr uint32_t kHitInvalidateI = 0x10;

void enter_phase(Board& board, Phase phase);
void trace_cache_operation(Board& board, uint32_t operation, uint32_t address);
void trace_sync(Board& board);
// A store the CPU made to RAM at `address` (kseg0 or kseg1), physical `phys`.
void note_ram_write(Board& board, uint32_t address, uint32_t phys);
// An instruction fetch from line `line` through `address`'s segment; reports incoherence.
void check_fetch_line(Board& board, uint32_t address, uint32_t line);
