#pragma once
// Inline, as its one caller, kernel_hand_off, is inline in boot_sequence: no call and no
// frame of its own.
#include <stdint.h>

#include "board/memory_map.h"
#include "hal/hal.h"

// Writes back and invalidates the data-cache line, then invalidates the instruction-cache
// line, of every 32-byte line that holds a byte of [start, start + size), in ascending
// order. A size of 0 touches nothing; no sync follows the last line.
__attribute__((always_inline)) inline void cache_sync_range(uint32_t start, uint32_t size) {
  if (size == 0) return;
  constexpr uint32_t kLineMask = ~(memory_map::kCacheLine - 1);
  const uint32_t first = start & kLineMask;
  const uint32_t last = (start + size - 1) & kLineMask;
  // Stop on equality after the last line rather than comparing with last + 32, which
  // would wrap for a range that reaches the top of the address space.
  for (uint32_t line = first;; line += memory_map::kCacheLine) {
    hal_cache_writeback_invalidate_d(line);
    hal_cache_invalidate_i(line);
    if (line == last) break;
  }
}
