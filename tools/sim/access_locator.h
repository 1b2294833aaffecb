#pragma once
// Unicorn does not bring the program counter up to date for memory hooks, MMIO callbacks
// or exceptions, so the instruction behind an event is found again in the block that made it.
#include <cstdint>

#include "tools/sim/board.h"
#include "tools/sim/mips_insn.h"

// The first load or store of `access` in the running block whose effective address, from the
// registers as they stand now, touches `address`; the block's start when none does.
uint32_t locate_access(Board& board, mips_insn::Access access, uint32_t address);

// For the CPU exception `intno`: the instruction in the running block that raises it, and the
// address it names (the data address for an address or TLB exception, else that instruction).
// Returns a short description of the exception.
const char* locate_exception(Board& board, uint32_t intno, uint32_t& pc, uint32_t& fault_address);
