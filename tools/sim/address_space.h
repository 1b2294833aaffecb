#pragma once
// The board's view of its address space: the unmapped segments kseg0 (cached) and kseg1
// (uncached) both reach physical memory from 0, where the RAM begins.
#include <cstdint>

constexpr uint32_t kKseg0 = 0x80000000u;
constexpr uint32_t kKseg1 = 0xA0000000u;
constexpr uint32_t kSegmentMask = 0x1FFFFFFFu;

constexpr bool unmapped_segment(uint32_t address) {
  const uint32_t segment = address & ~kSegmentMask;
  return segment == kKseg0 || segment == kKseg1;
}

// True when the `length` bytes from `address` lie in RAM of `ram_size` bytes, seen through
// kseg0 or kseg1; `phys` is then the physical address of the first.
constexpr bool ram_range(uint32_t address, uint64_t length, uint32_t ram_size, uint32_t& phys) {
  phys = address & kSegmentMask;
  return unmapped_segment(address) && phys + length <= ram_size;
}
