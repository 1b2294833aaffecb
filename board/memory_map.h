#pragma once
// The loader's memory map: every fixed address and size, and the regions that follow
// from an image of S bytes. The numbers themselves are in board/memory_map_values.h,
// which the linker script and startup read too; the linker script places the same
// regions, and tavrune-mkimage checks its symbols against these functions after every link.
#include <stdint.h>

#include "board/memory_map_values.h"

namespace memory_map {

constexpr uint32_t kLoadAddress = MAP_LOAD_ADDRESS;  // the firmware loads us here; the kernel goes here
constexpr uint32_t kLinkBase = MAP_LINK_BASE;        // where the loader runs after relocation
constexpr uint32_t kLoadAreaSize = kLinkBase - kLoadAddress;
constexpr uint32_t kCacheLine = MAP_CACHE_LINE;
constexpr uint32_t kZeroedAreaSize = MAP_ZEROED_AREA_SIZE;
constexpr uint32_t kBootStackSize = MAP_BOOT_STACK_SIZE;
constexpr uint32_t kStackTopGap = MAP_STACK_TOP_GAP;  // the first stack pointer sits this far below the top
constexpr uint32_t kKseg0Base = MAP_KSEG0_BASE;

constexpr uint32_t kUartBase = MAP_UART_BASE;  // physical 0x18020000 through kseg1
constexpr uint32_t kUartTransmitHolding = kUartBase + MAP_UART_TRANSMIT_HOLDING;
constexpr uint32_t kUartLineStatus = kUartBase + MAP_UART_LINE_STATUS;
constexpr uint32_t kUartTransmitEmpty = MAP_UART_TRANSMIT_EMPTY;

constexpr uint32_t kWorkspaceFixedCells = 1846;
constexpr uint32_t kLiteralCoderCells = 0x300;

static_assert(kLoadAreaSize == 24772608u);
static_assert((kCacheLine & (kCacheLine - 1)) == 0, "the cache passes clear a line address's low bits");
static_assert(kLinkBase % kCacheLine == 0 && kLoadAddress % kCacheLine == 0);
static_assert(kZeroedAreaSize == 8 * 4, "startup clears eight words and stops at the area's end");
// The o32 ABI keeps the stack pointer on an 8-byte boundary; the top is on a line boundary.
static_assert((kZeroedAreaSize + kBootStackSize) % kCacheLine == 0 && kStackTopGap % 8 == 0);

constexpr uint32_t align_up(uint32_t value, uint32_t alignment) {
  return (value + alignment - 1) & ~(alignment - 1);
}

// Regions behind an image of `image_size` bytes, in ascending order.
constexpr uint32_t image_end(uint32_t image_size) { return kLinkBase + image_size; }
constexpr uint32_t image_area_end(uint32_t image_size) {
  return align_up(image_end(image_size), kCacheLine);
}
constexpr uint32_t image_area_size(uint32_t image_size) {
  return image_area_end(image_size) - kLinkBase;
}
constexpr uint32_t zeroed_area_start(uint32_t image_size) { return image_area_end(image_size); }
constexpr uint32_t zeroed_area_end(uint32_t image_size) {
  return zeroed_area_start(image_size) + kZeroedAreaSize;
}
constexpr uint32_t boot_stack_top(uint32_t image_size) {
  return zeroed_area_end(image_size) + kBootStackSize;
}
constexpr uint32_t first_stack_pointer(uint32_t image_size) {
  return boot_stack_top(image_size) - kStackTopGap;
}
constexpr uint32_t workspace_base(uint32_t image_size) { return boot_stack_top(image_size); }
constexpr uint32_t workspace_cells(uint32_t lc, uint32_t lp) {
  return kWorkspaceFixedCells + (kLiteralCoderCells << (lc + lp));
}
constexpr uint32_t workspace_bytes(uint32_t lc, uint32_t lp) { return 4 * workspace_cells(lc, lp); }
// 64-bit so that a workspace ending past the top of kseg0 is still reported correctly.
constexpr uint64_t workspace_end(uint32_t image_size, uint32_t lc, uint32_t lp) {
  return uint64_t{workspace_base(image_size)} + workspace_bytes(lc, lp);
}

static_assert(image_area_end(5032557) == 0x81ccca80u);
static_assert(boot_stack_top(5032557) == 0x81cceaa0u);
static_assert(workspace_end(5032557, 1, 2) == 0x81cd6778u);

}  // namespace memory_map
