/*
 * Checks the header reader, the single-byte reader and the properties split against hand-written
 * bytes. point_cursor aims the global cursor at a vector; reading then moves next_ptr and
 * bytes_left together, and the header's size lands in kernel_image_size. The split takes its byte
 * as an argument, so it can be tested without a cursor.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/zeroed_area.h"
#include "decode/stream_header.h"
#include "hal/hal.h"

namespace {

// The cursor keeps a bare pointer, so the vector must outlive the reads and must not be resized
// meanwhile.
void point_cursor(const std::vector<uint8_t>& bytes) {
  host_hal::reset();
  zeroed_area.cursor.next_ptr = bytes.data();
  zeroed_area.cursor.bytes_left = static_cast<uint32_t>(bytes.size());
}

// The stream of a 15,926,405-byte kernel at lc 1, lp 2, pb 2 with an 8 MiB dictionary.
TEST(StreamHeader, Lc1Lp2Pb2KernelHeader) {
  // Bytes 5 to 12 hold the size, low byte first: 0x00F30485 is 15926405. The final 0x11 and 0x22
  // lie behind the header and must stay unread.
  std::vector<uint8_t> stream = {0x6D, 0x00, 0x00, 0x80, 0x00, 0x85, 0x04, 0xF3, 0x00,
                                 0x00, 0x00, 0x00, 0x00, 0x00, 0x11, 0x22};
  point_cursor(stream);
  zeroed_area.kernel_image_size = 0xDEADBEEF;  // replaced, not merged
  EXPECT_EQ(stream_read_header(), 0x6Du);
  EXPECT_EQ(zeroed_area.kernel_image_size, 15926405u);  // 0xF3 counts as 243, not -13
  EXPECT_EQ(zeroed_area.cursor.bytes_left, stream.size() - 13);
  EXPECT_EQ(zeroed_area.cursor.next_ptr, stream.data() + 13);
  StreamProps props{};
  ASSERT_TRUE(stream_split_props(0x6D, props));
  EXPECT_EQ(props.lc, 1u);
  EXPECT_EQ(props.lp, 2u);
  EXPECT_EQ(props.pb, 2u);
}

// The upper four bytes are consumed but dropped: the first case declares 2^32 + 16 and yields 16.
TEST(StreamHeader, SizeFieldTakesTheLowWordOnly) {
  struct Case {
    std::vector<uint8_t> size_field;
    uint32_t expected;
  } cases[] = {
      {{0x10, 0, 0, 0, 0x01, 0, 0, 0}, 16},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFFFFFFu},
      {{0, 0, 0, 0, 0, 0, 0, 0}, 0},
      {{0x01, 0x02, 0x03, 0x84, 0xFF, 0xFF, 0xFF, 0xFF}, 0x84030201u},
  };
  for (const Case& c : cases) {
    // 0xE1 is 225, which the split refuses, yet the header read returns it unjudged.
    std::vector<uint8_t> stream = {0xE1, 1, 2, 3, 4};  // any properties byte, any dictionary size
    stream.insert(stream.end(), c.size_field.begin(), c.size_field.end());
    point_cursor(stream);
    EXPECT_EQ(stream_read_header(), 0xE1u);
    EXPECT_EQ(zeroed_area.kernel_image_size, c.expected);
    EXPECT_EQ(zeroed_area.cursor.bytes_left, 0u);
  }
}

TEST(StreamHeader, NextByteWalksTheCursorAndZeroExtends) {
  std::vector<uint8_t> bytes = {0x00, 0x80, 0xFF, 0x7F};
  point_cursor(bytes);
  for (size_t i = 0; i < bytes.size(); ++i) {
    EXPECT_EQ(stream_next_byte(), bytes[i]);
    EXPECT_EQ(zeroed_area.cursor.bytes_left, bytes.size() - i - 1);
    EXPECT_EQ(zeroed_area.cursor.next_ptr, bytes.data() + i + 1);
  }
}

TEST(StreamProps, SplitsEveryValidByteAsTheFormatDoes) {
  for (uint32_t p = 0; p < 225; ++p) {
    // 99 is out of range for all three fields, so a field left unwritten fails the comparison.
    StreamProps props{99, 99, 99};
    ASSERT_TRUE(stream_split_props(p, props)) << p;
    EXPECT_EQ(props.lc, p % 9) << p;
    EXPECT_EQ(props.lp, p % 45 / 9) << p;
    EXPECT_EQ(props.pb, p / 45) << p;
  }
  StreamProps props{};
  // 0x5D is 93: 93 % 9 = 3, 93 % 45 / 9 = 0 and 93 / 45 = 2.
  ASSERT_TRUE(stream_split_props(0x5D, props));
  EXPECT_EQ(props.lc, 3u);
  EXPECT_EQ(props.lp, 0u);
  EXPECT_EQ(props.pb, 2u);
  // 0xE0 is 224, the highest valid byte, where all three fields reach their maximum.
  ASSERT_TRUE(stream_split_props(0xE0, props));
  EXPECT_EQ(props.lc, 8u);
  EXPECT_EQ(props.lp, 4u);
  EXPECT_EQ(props.pb, 4u);
}

TEST(StreamProps, RefusesBytesFrom225AndWritesNothing) {
  for (uint32_t p = 225; p < 256; ++p) {
    // The sevens reveal a split that stores some fields before it refuses the byte.
    StreamProps props{7, 7, 7};
    EXPECT_FALSE(stream_split_props(p, props)) << p;
    EXPECT_EQ(props.lc, 7u);
    EXPECT_EQ(props.lp, 7u);
    EXPECT_EQ(props.pb, 7u);
  }
}

TEST(StreamProps, InvalidHeaderIsStillReadInFull) {
  std::vector<uint8_t> stream = {0xFF, 0, 0, 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0, 0xAA};
  point_cursor(stream);
  uint32_t props_byte = stream_read_header();
  EXPECT_FALSE(stream_split_props(props_byte, zeroed_area.setup.props));
  // 13 of the 14 bytes are gone: a bad properties byte does not cut the header read short.
  EXPECT_EQ(zeroed_area.cursor.bytes_left, 1u);
  EXPECT_EQ(zeroed_area.kernel_image_size, 16u);
  EXPECT_EQ(zeroed_area.setup.props.lc, 0u);
  EXPECT_EQ(zeroed_area.setup.props.lp, 0u);
  EXPECT_EQ(zeroed_area.setup.props.pb, 0u);
}

}  // namespace
