/*
 * Checks the range decoder's arithmetic against fixed expected values. The tests start a decoder
 * on a short body, in places overwrite its range, code or input end, then run one operation and
 * compare the state it leaves. The decoder points into the body vector, so the vector must outlive
 * it, and new contents need a new start.
 */
#include <gtest/gtest.h>

#include <vector>

#include "decode/range_decoder.h"

namespace {

RangeDecoder started(const std::vector<uint8_t>& body) {
  RangeDecoder rd{};
  EXPECT_TRUE(range_start(rd, body.data(), body.data() + body.size()));
  return rd;
}

TEST(RangeStart, TakesBytesOneToFourAsTheCode) {
  std::vector<uint8_t> body = {0x00, 0x12, 0x34, 0x56, 0x78, 0x9A};
  RangeDecoder rd = started(body);
  EXPECT_EQ(rd.code, 0x12345678u);
  EXPECT_EQ(rd.range, 0xFFFFFFFFu);
  EXPECT_EQ(rd.in_next, body.data() + 5);
  EXPECT_EQ(rd.in_end, body.data() + body.size());
  body[0] = 0xEE;  // the first byte is shifted out again
  EXPECT_EQ(started(body).code, 0x12345678u);
}

TEST(RangeStart, RefusesBodiesOfFewerThanFiveBytes) {
  std::vector<uint8_t> body = {1, 2, 3, 4};
  for (size_t n = 0; n <= 4; ++n) {
    RangeDecoder rd{};
    EXPECT_FALSE(range_start(rd, body.data(), body.data() + n)) << n;
  }
}

// The split point is (0xFFFFFFFF >> 11) * 0x400 = 0x7FFFFC00. A code below it gives bit 0 and
// raises the cell by (0x800 - 0x400) >> 5 = 0x20. Otherwise the bit is 1, the split is subtracted
// from range and code, and the cell drops by 0x400 >> 5.
TEST(DecodeBit, FirstBitOnAFreshCell) {
  std::vector<uint8_t> body = {0, 0x7F, 0xFF, 0xFB, 0xFF};  // code just below 0x7FFFFC00
  RangeDecoder rd = started(body);
  uint32_t cell = 0x400, bit = 9;
  ASSERT_TRUE(decode_bit(rd, &cell, bit));
  EXPECT_EQ(bit, 0u);
  EXPECT_EQ(rd.range, 0x7FFFFC00u);
  EXPECT_EQ(cell, 0x420u);

  body = {0, 0x7F, 0xFF, 0xFC, 0x05};  // code 0x7FFFFC05
  rd = started(body);
  cell = 0x400;
  ASSERT_TRUE(decode_bit(rd, &cell, bit));
  EXPECT_EQ(bit, 1u);
  EXPECT_EQ(rd.range, 0x800003FFu);
  EXPECT_EQ(rd.code, 5u);
  EXPECT_EQ(cell, 0x3E0u);
}

// A cell moves by a 32nd of its gap to 0 or 2048, rounded down. At 31 and at 2017 that gap is 31,
// so the step is 0.
TEST(DecodeBit, CellsStayWithinTheirBounds) {
  std::vector<uint8_t> ones = {0, 0xFF, 0xFF, 0xFF, 0xFF};
  RangeDecoder rd = started(ones);
  uint32_t cell = 31, bit;
  ASSERT_TRUE(decode_bit(rd, &cell, bit));
  EXPECT_EQ(bit, 1u);
  EXPECT_EQ(cell, 31u);

  std::vector<uint8_t> zeros = {0, 0, 0, 0, 0};
  rd = started(zeros);
  cell = 2017;
  ASSERT_TRUE(decode_bit(rd, &cell, bit));
  EXPECT_EQ(bit, 0u);
  EXPECT_EQ(cell, 2017u);
}

TEST(RangeNormalize, ReadsOnlyBelowTheTopValue) {
  std::vector<uint8_t> body = {0, 0, 0, 0, 0, 0xAB};
  RangeDecoder rd = started(body);
  rd.in_end = rd.in_next;  // no byte left
  rd.range = 0x01000000;
  EXPECT_TRUE(range_normalize(rd));
  EXPECT_EQ(rd.range, 0x01000000u);
  rd.range = 0x00FFFFFF;
  EXPECT_FALSE(range_normalize(rd));
  EXPECT_EQ(rd.in_next, rd.in_end);

  // The refused call left range at 0x00FFFFFF, and the next call shifts that same value.
  rd.in_end = body.data() + body.size();  // one byte left
  rd.code = 0x00123456;
  ASSERT_TRUE(range_normalize(rd));
  EXPECT_EQ(rd.range, 0xFFFFFF00u);
  EXPECT_EQ(rd.code, 0x123456ABu);
  EXPECT_EQ(rd.in_next, rd.in_end);
}

TEST(DecodeDirectBits, HalvesTheRangeAndReadsMostSignificantFirst) {
  std::vector<uint8_t> body = {0, 0xC0, 0, 0, 0};  // code 0xC0000000
  RangeDecoder rd = started(body);
  uint32_t value = 0;
  ASSERT_TRUE(decode_direct_bits(rd, 2, value));
  // range 0x7FFFFFFF: code above it, bit 1; range 0x3FFFFFFF: code 0x40000001 above, bit 1.
  EXPECT_EQ(value, 3u);
  EXPECT_EQ(rd.range, 0x3FFFFFFFu);
  // Each 1 bit subtracts the halved range: 0xC0000000 - 0x7FFFFFFF = 0x40000001, and taking off
  // 0x3FFFFFFF leaves 2.
  EXPECT_EQ(rd.code, 0x00000002u);
}

}  // namespace
