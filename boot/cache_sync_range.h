#pragma once
#include <stdint.h>

// Writes back and invalidates the data-cache line, then invalidates the instruction-cache
// line, of every 32-byte line that holds a byte of [start, start + size), in ascending
// order. A size of 0 touches nothing; no sync follows the last line.
void cache_sync_range(uint32_t start, uint32_t size);
