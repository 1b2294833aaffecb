#include "boot/cache_sync_range.h"

#include <gtest/gtest.h>

#include "hal/hal.h"

namespace {

// Every line from `first` to `last`, data-cache operation then instruction-cache operation.
std::vector<CacheAccess> lines(uint32_t first, uint32_t last) {
  std::vector<CacheAccess> expected;
  for (uint32_t line = first;; line += 32) {
    expected.push_back({CacheAccess::WRITEBACK_INVALIDATE_D, line});
    expected.push_back({CacheAccess::INVALIDATE_I, line});
    if (line == last) break;
  }
  return expected;
}

TEST(CacheSyncRange, TouchesEveryLineOfTheRangeDataBeforeInstruction) {
  struct Case {
    uint32_t start, size, first, last;
  } cases[] = {
      {0x80060000, 1, 0x80060000, 0x80060000},
      {0x80060000, 32, 0x80060000, 0x80060000},
      {0x80060000, 33, 0x80060000, 0x80060020},
      {0x80060010, 32, 0x80060000, 0x80060020},
      {0x8006001F, 2, 0x80060000, 0x80060020},
      {0x80060000, 15926405, 0x80060000, 0x80F90480},
      // A range that ends at the top of the address space must not wrap around.
      {0xFFFFFFE0, 32, 0xFFFFFFE0, 0xFFFFFFE0},
  };
  for (const Case& c : cases) {
    host_hal::reset();
    cache_sync_range(c.start, c.size);
    ASSERT_EQ(host_hal::cache_log, lines(c.first, c.last)) << std::hex << c.start << " " << c.size;
  }
}

TEST(CacheSyncRange, SizeZeroTouchesNothing) {
  host_hal::reset();
  cache_sync_range(0x80060000, 0);
  EXPECT_TRUE(host_hal::cache_log.empty());
}

}  // namespace
