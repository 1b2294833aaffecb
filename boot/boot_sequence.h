#pragma once
#include <stdint.h>

// The loader's main sequence, entered once by startup's jump with the boot arguments
// still in a0..a3. Ends in the kernel or in system_halt; never returns.
extern "C" [[noreturn]] void boot_sequence(uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3);
