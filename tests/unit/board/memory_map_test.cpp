/*
 * Checks the memory map's address arithmetic against worked numbers. One example image is followed
 * through its regions, then the rounding to cache lines, the workspace size and the largest
 * loadable image are tried at their edges. The functions depend only on their arguments, so the
 * tests share no state.
 */
#include "board/memory_map.h"

#include <gtest/gtest.h>

namespace mm = memory_map;

namespace {

TEST(MemoryMap, ExampleImageRegions) {
  constexpr uint32_t s = 5032557;
  EXPECT_EQ(mm::image_end(s), 0x81ccca6du);
  // The end is rounded up to a 32-byte line: 0x6d to 0x80, which is 19 bytes.
  EXPECT_EQ(mm::image_area_end(s), 0x81ccca80u);
  EXPECT_EQ(mm::zeroed_area_start(s), 0x81ccca80u);
  EXPECT_EQ(mm::zeroed_area_end(s), 0x81cccaa0u);
  EXPECT_EQ(mm::boot_stack_top(s), 0x81cceaa0u);
  EXPECT_EQ(mm::first_stack_pointer(s), 0x81ccea90u);
  EXPECT_EQ(mm::workspace_base(s), 0x81cceaa0u);
  // The workspace begins at the stack top and spans 0x7cd8 = 31960 bytes, the size for lc 1 and lp
  // 2.
  EXPECT_EQ(mm::workspace_end(s, 1, 2), 0x81cd6778u);
  // What startup's relocation does with it from the load address.
  EXPECT_EQ(mm::kLoadAddress - mm::kLinkBase, 0xFE860000u);
  EXPECT_EQ(mm::image_area_size(s) / 4, 1258144u);                  // words copied
  EXPECT_EQ(mm::image_area_size(s) - s, 19u);                       // read past the loaded image
  EXPECT_EQ(mm::image_area_size(s) / mm::kCacheLine, 157268u);      // lines of the pass
  EXPECT_EQ(mm::image_area_end(s) - mm::kCacheLine, 0x81ccca60u);  // its last line
}

TEST(MemoryMap, ImageAreaFillUpToTheNextLine) {
  struct Case {
    uint32_t size;
    uint32_t fill;
  } cases[] = {
      {32, 0}, {32 * 1000, 0}, {33, 31}, {32 * 1000 + 1, 31}, {32 * 1000 + 31, 1}, {1, 31},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mm::image_area_end(c.size) - mm::image_end(c.size), c.fill) << c.size;
    EXPECT_EQ(mm::image_area_end(c.size) % mm::kCacheLine, 0u) << c.size;
    EXPECT_EQ(mm::zeroed_area_start(c.size), mm::image_end(c.size) + c.fill) << c.size;
  }
}

TEST(MemoryMap, WorkspaceCellsForTheLiteralContext) {
  // The count is 1846 + (768 << (lc + lp)), with 4 bytes to a cell: for lc 1, lp 2 it is 1846 +
  // 6144 = 7990.
  EXPECT_EQ(mm::workspace_cells(0, 0), 2614u);
  EXPECT_EQ(mm::workspace_bytes(0, 0), 10456u);
  EXPECT_EQ(mm::workspace_cells(1, 2), 7990u);
  EXPECT_EQ(mm::workspace_bytes(1, 2), 31960u);
  EXPECT_EQ(mm::workspace_cells(8, 4), 3147574u);
  EXPECT_EQ(mm::workspace_bytes(8, 4), 12590296u);
}

TEST(MemoryMap, LargestImageAreaEndsAtTheLinkBaseWhenLoaded) {
  EXPECT_EQ(mm::kLoadAreaSize, 24772608u);
  EXPECT_EQ(mm::kLoadAddress + mm::image_area_size(mm::kLoadAreaSize), mm::kLinkBase);
  // The load area is a whole number of lines, so an image up to 31 bytes shorter rounds up to the
  // same end, while one byte more spills into the next line.
  EXPECT_EQ(mm::kLoadAddress + mm::image_area_size(mm::kLoadAreaSize - 31), mm::kLinkBase);
  EXPECT_GT(mm::kLoadAddress + mm::image_area_size(mm::kLoadAreaSize + 1), mm::kLinkBase);
}

}  // namespace
