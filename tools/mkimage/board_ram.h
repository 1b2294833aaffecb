#pragma once
// The most RAM a board of these SoCs can have: memory runs from physical 0 up to the SoC's
// register block at physical 0x18000000, where the UART sits (0x18020000). The emulator
// holds --ram-size to the same bound.
#include <stdint.h>

#include "board/memory_map.h"

constexpr uint64_t kMaxRamSize = 0x18000000;
static_assert(kMaxRamSize <= (memory_map::kUartBase & 0x1FFFFFFFu), "RAM ends below the UART");
