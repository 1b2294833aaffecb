#pragma once
// The loader's only global variables: eight words right behind the image area, cleared
// by startup. On the target the linker script places the symbol `zeroed_area` there (the
// image itself has no .data or .bss); on the host hal/host defines it as an ordinary global.
#include <stddef.h>
#include <stdint.h>

#include "board/memory_map.h"
#include "board/stream_records.h"

struct ZeroedArea {
  StreamCursor cursor;         // words 1-2
  DecoderSetup setup;          // words 3-6
  uint32_t kernel_image_size;  // word 7
  uint32_t kernel_load_addr;   // word 8
};

#if defined(__mips__)
static_assert(sizeof(StreamCursor) == 8);
static_assert(sizeof(StreamProps) == 12);
static_assert(sizeof(DecoderSetup) == 16);
static_assert(sizeof(ZeroedArea) == memory_map::kZeroedAreaSize);
static_assert(offsetof(ZeroedArea, cursor) == 0);
static_assert(offsetof(StreamCursor, next_ptr) == 4);
static_assert(offsetof(ZeroedArea, setup) == 8);
static_assert(offsetof(DecoderSetup, workspace) == 20 - 8);
static_assert(offsetof(ZeroedArea, kernel_image_size) == 24);
static_assert(offsetof(ZeroedArea, kernel_load_addr) == 28);
#endif

extern "C" ZeroedArea zeroed_area;
