#include "console/format_number.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct FieldCase {
  uint32_t value;
  uint32_t base;
  int32_t neg;
  int32_t width;
  int32_t ladjust;
  char pad;
  int32_t upcase;
  std::string expected;
};

std::ostream& operator<<(std::ostream& out, const FieldCase& c) {
  return out << "value=" << c.value << " base=" << c.base << " neg=" << c.neg
             << " width=" << c.width << " ladjust=" << c.ladjust << " pad='" << c.pad
             << "' upcase=" << c.upcase;
}

const std::string ones32(32, '1');

const std::vector<FieldCase> field_cases = {
    // Zero in every base and every layout.
    {0, 2, 0, 0, 0, ' ', 0, "0"},
    {0, 8, 0, 0, 0, ' ', 0, "0"},
    {0, 10, 0, 0, 0, ' ', 0, "0"},
    {0, 16, 0, 0, 0, ' ', 1, "0"},
    {0, 10, 0, 3, 0, ' ', 0, "  0"},
    {0, 10, 0, 3, 0, '0', 0, "000"},
    {0, 10, 0, 3, 1, ' ', 0, "0  "},
    // The five layouts with 42 and width 6.
    {42, 10, 0, 6, 0, ' ', 0, "    42"},
    {42, 10, 0, 6, 0, '0', 0, "000042"},
    {42, 10, 1, 6, 0, '0', 0, "-00042"},
    {42, 10, 1, 6, 0, ' ', 0, "   -42"},
    {42, 10, 0, 6, 1, ' ', 0, "42    "},
    {42, 10, 1, 6, 1, ' ', 0, "-42   "},
    // Left adjustment ignores the pad; any other pad goes ahead of the sign.
    {42, 10, 1, 6, 1, '0', 0, "-42   "},
    {42, 10, 1, 6, 1, '*', 0, "-42   "},
    {42, 10, 1, 6, 0, '*', 0, "***-42"},
    {42, 10, 0, 6, 0, '*', 0, "****42"},
    // Widths below, at and just above the number's length, negative and zero.
    {42, 10, 1, -3, 0, '0', 0, "-42"},
    {42, 10, 1, 0, 0, '0', 0, "-42"},
    {42, 10, 1, 3, 0, '0', 0, "-42"},
    {42, 10, 1, 4, 0, '0', 0, "-042"},
    {42, 10, 1, INT32_MIN, 1, ' ', 0, "-42"},
    {1234, 10, 1, 3, 0, ' ', 0, "-1234"},
    // The longest numbers of each base.
    {0xFFFFFFFF, 2, 0, 0, 0, ' ', 0, ones32},
    {0xFFFFFFFF, 2, 1, 0, 0, '0', 0, "-" + ones32},
    {0xFFFFFFFF, 8, 0, 0, 0, ' ', 0, "37777777777"},
    {0xFFFFFFFF, 10, 0, 0, 0, ' ', 0, "4294967295"},
    {0xFFFFFFFF, 16, 0, 0, 0, ' ', 0, "ffffffff"},
    {0xFFFFFFFF, 16, 0, 0, 0, ' ', 1, "FFFFFFFF"},
    {0x80000000, 10, 1, 0, 0, ' ', 0, "-2147483648"},
    // Every digit value, both letter cases.
    {0x01234567, 16, 0, 0, 0, ' ', 0, "1234567"},
    {0x89ABCDEF, 16, 0, 0, 0, ' ', 0, "89abcdef"},
    {0x89ABCDEF, 16, 0, 0, 0, ' ', 1, "89ABCDEF"},
    {0x80060000, 16, 0, 8, 0, '0', 0, "80060000"},
    {0xABC, 16, 0, 8, 0, ' ', 1, "     ABC"},
    {0xFF, 16, 0, 4, 0, '0', 0, "00ff"},
    {0xFF, 16, 0, 4, 0, '0', 1, "00FF"},
    {5, 2, 0, 8, 0, '0', 0, "00000101"},
    {5, 2, 0, 8, 1, ' ', 0, "101     "},
    {511, 8, 0, 0, 0, ' ', 0, "777"},
    // Even and odd lengths for the turn-around, one and two characters included.
    {7, 10, 0, 0, 0, ' ', 0, "7"},
    {12, 10, 0, 0, 0, ' ', 0, "12"},
    {123, 10, 0, 0, 0, ' ', 0, "123"},
    {7, 10, 1, 0, 0, ' ', 0, "-7"},
    // A sign with a value of 0 is not looked at.
    {0, 10, 1, 0, 0, ' ', 0, "-0"},
    {0, 10, 1, 3, 0, '0', 0, "-00"},
    // As many characters as the formatter's field buffer holds.
    {0xFFFFFFFF, 2, 1, 256, 0, '0', 0, "-" + std::string(223, '0') + ones32},
    {5, 10, 0, 256, 0, ' ', 0, std::string(255, ' ') + "5"},
    {5, 10, 1, 256, 1, ' ', 0, "-5" + std::string(254, ' ')},
};

class FormatNumberTest : public testing::TestWithParam<FieldCase> {};

// The field is written between two guard bytes: exactly W characters may change.
TEST_P(FormatNumberTest, WritesExactlyTheField) {
  const FieldCase& c = GetParam();
  const char guard = '\xA5';
  std::vector<char> buffer(c.expected.size() + 2, guard);
  const int32_t length = format_number(buffer.data() + 1, c.value, c.base, c.neg, c.width,
                                       c.ladjust, static_cast<uint8_t>(c.pad), c.upcase);
  ASSERT_EQ(length, static_cast<int32_t>(c.expected.size()));
  EXPECT_EQ(std::string(buffer.begin() + 1, buffer.end() - 1), c.expected);
  EXPECT_EQ(buffer.front(), guard);
  EXPECT_EQ(buffer.back(), guard);
}

INSTANTIATE_TEST_SUITE_P(Layouts, FormatNumberTest, testing::ValuesIn(field_cases));

}  // namespace
