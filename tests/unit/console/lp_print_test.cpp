#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/console_printf.h"
#include "console/console_strings.h"
#include "hal/hal.h"
#include "tests/unit/console/emit_recorder.h"

namespace {

using emit_recorder::calls;

const std::string kFatal = "fatal error in lp_Print!";

void start() {
  host_hal::reset();
  calls.clear();
}

// Runs one print and returns every character handed to console_emit, in order, up to the
// call that ends it: the end call, which must come last and only once, or the fatal
// message, which must be followed by the halt.
std::string handed(const std::function<void()>& print, bool* stopped = nullptr) {
  start();
  bool halted = false;
  try {
    print();
  } catch (const HostHalted&) {
    halted = true;
  }
  std::string text;
  for (const EmitCall& call : calls) {
    EXPECT_EQ(call.output_arg, 0u);
    text += call.text;
  }
  EXPECT_FALSE(calls.empty());
  if (calls.empty()) return text;
  const EmitCall& last = calls.back();
  if (halted) {
    EXPECT_EQ(host_hal::halt_count, 1);
    EXPECT_EQ(last.chars, console_fatal_message);
    EXPECT_EQ(last.count, 24);
  } else {
    EXPECT_EQ(host_hal::halt_count, 0);
    EXPECT_EQ(last.chars, console_empty_string);
    EXPECT_EQ(last.count, 1);
    for (size_t i = 0; i + 1 < calls.size(); ++i) EXPECT_NE(calls[i].chars, console_empty_string);
    text.pop_back();  // the end call's NUL
  }
  if (stopped != nullptr) {
    *stopped = halted;
  } else {
    EXPECT_FALSE(halted) << "unexpected fatal stop";
  }
  return text;
}

struct PrintCase {
  int line;
  std::function<void()> print;
  std::string expected;
  bool stops;
};

std::ostream& operator<<(std::ostream& out, const PrintCase& c) {
  return out << "case at line " << c.line;
}

#define PRINTS(expected, ...) PrintCase{__LINE__, [] { console_printf(__VA_ARGS__); }, expected, false}
#define STOPS(expected, ...) PrintCase{__LINE__, [] { console_printf(__VA_ARGS__); }, expected, true}

// Texts longer than a run or a field may be.
const std::string letters256(256, 'q');
const std::string letters257(257, 'q');
const std::string run257 = "xy%d" + letters257;
const std::string long_format = std::string(200, 'a') + "%d" + std::string(256, 'b') + "%s" +
                                std::string(200, 'c');

const std::vector<PrintCase> print_cases = {
    PRINTS("Starting kernel at 80060000...\n\n", "Starting kernel at %08x...\n\n", 0x80060000u),
    PRINTS("", ""),
    PRINTS("plain text\n", "plain text\n"),
    // Signed decimal: every flag, and the most negative value.
    PRINTS("-42|  -42|-42  |-0042|-42  ", "%d|%5d|%-5d|%05d|%-05d", -42, -42, -42, -42, -42),
    PRINTS("42|   42|42   |00042|42   ", "%d|%5d|%-5d|%05d|%-05d", 42, 42, 42, 42, 42),
    PRINTS("-000000005|0000000005", "%010d|%010d", -5, 5),
    PRINTS("-1234|1234", "%3d|%3d", -1234, 1234),
    PRINTS("-2147483648|-2147483648|2147483648|2147483648", "%d|%D|%u|%U", 0x80000000u,
           0x80000000u, 0x80000000u, 0x80000000u),
    // Every numeric conversion at both ends of the range.
    PRINTS("-1|4294967295|ffffffff|FFFFFFFF|37777777777|37777777777|" + std::string(32, '1'),
           "%d|%u|%x|%X|%o|%O|%b", 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
           0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu),
    PRINTS("0|0|0|0|0|0|0", "%d|%u|%x|%X|%o|%O|%b", 0, 0, 0, 0, 0, 0, 0),
    PRINTS("deadbeef|     ABC|abc     |00000ABC|1234    ", "%08x|%8X|%-8x|%08X|%-08x",
           0xDEADBEEFu, 0xABC, 0xABC, 0xABC, 0x1234),
    PRINTS("10|777|101|00000101|101     |", "%o|%O|%b|%08b|%-8b|", 8, 511, 5, 5, 5),
    // Only the first "0" is a flag; a precision is read and dropped.
    PRINTS("-3|4|5|00006", "%1d|%0d|%00d|%005d", -3, 4, 5, 6),
    PRINTS("    7|5|    1234|1f", "%5.2d|%0.3d|%8.8x|%.x", 7, 5, 0x1234, 0x1F),
    PRINTS("5|ab|CD|A|str", "%ld|%lx|%lX|%lc|%ls", 5, 0xAB, 0xCD, 0x41, "str"),
    // Characters: blank-filled whatever the pad, low 8 bits only, NUL included.
    PRINTS("A|  B|C  |  D|E|F", "%c|%3c|%-3c|%03c|%0c|%-c", 0x41, 0x42, 0x43, 0x44, 0x45, 0x46),
    PRINTS("A", "%c", 0x12345641),
    PRINTS(std::string(1, '\0'), "%c", 0),
    PRINTS(std::string(" \0", 2), "%2c", 0),
    PRINTS(std::string("\0 ", 2), "%-2c", 0),
    PRINTS("\xE9", "%c", 0xE9),
    // Strings: the whole string, blank-filled whatever the pad or precision.
    PRINTS("ab|   ab|ab   |   ab|ab   |abc||", "%s|%5s|%-5s|%05s|%-05s|%1s|%s|", "ab", "ab", "ab",
           "ab", "ab", "abc", ""),
    PRINTS("abcdef", "%.3s", "abcdef"),
    PRINTS("   ", "%3s", ""),
    // Characters the table does not list are sent alone and take no argument.
    PRINTS("%", "%%"),
    PRINTS("100% sure", "100%% sure"),
    PRINTS("%|", "%5%|"),
    PRINTS("i7", "%i%d", 7),
    PRINTS("hd", "%hd"),
    PRINTS("l|L", "%ll|%L"),
    PRINTS("+d| d|#x|*d", "%+d|% d|%#x|%*d"),
    PRINTS("B|C|S|p", "%B|%C|%S|%p"),
    PRINTS("\xE9|\xE9", "%\xE9|\xE9"),
    // Elements out of order become the conversion character.
    PRINTS("-5d", "%0-5d"),
    PRINTS("-5d", "%--5d"),
    PRINTS("-d|", "%5-d|"),
    PRINTS(".4d|", "%.3.4d|"),
    PRINTS("1    |00002|l5d", "%l-5d|%l05d|%-l5d", 1, 2),
    PRINTS("0|7", "%00d|%d", 0, 7),
    // Unfinished conversions end the format and take nothing.
    PRINTS("abc", "abc%"),
    PRINTS("abc", "abc%-"),
    PRINTS("abc", "abc%05"),
    PRINTS("abc", "abc%l"),
    PRINTS("abc", "abc%.3"),
    // The 256-character limits of runs and fields, and what a stop leaves sent.
    PRINTS(letters256, letters256.c_str()),
    STOPS(kFatal, letters257.c_str()),
    STOPS("xy5" + kFatal, run257.c_str(), 5),
    PRINTS(std::string(200, 'a') + "1" + std::string(256, 'b') + "z" + std::string(200, 'c'),
           long_format.c_str(), 1, "z"),
    PRINTS(std::string(255, ' ') + "5", "%256d", 5),
    PRINTS("-" + std::string(254, '0') + "5", "%0256d", -5),
    PRINTS("5" + std::string(255, ' '), "%-256u", 5),
    STOPS(kFatal, "%257d", 5),
    STOPS("ab" + kFatal, "ab%0257x|", 0),
    PRINTS(std::string(255, ' ') + "Z", "%256c", 'Z'),
    STOPS(kFatal, "%257c", 'Z'),
    STOPS(kFatal, "%-257c", 'Z'),
    PRINTS(letters256, "%s", letters256.c_str()),
    PRINTS(letters256, "%256s", letters256.c_str()),
    STOPS(kFatal, "%s", letters257.c_str()),
    STOPS(kFatal, "%257s", "B"),
    STOPS(kFatal, "%-257s", "B"),
    PRINTS("B" + std::string(255, ' '), "%-256s", "B"),
    // Widths of ten or more digits wrap in 32 bits; a width that ends above 256 as an
    // unsigned count, those past 2^31 included, is an over-long field.
    PRINTS("5", "%4294967297d", 5),                                 // 2^32 + 1
    PRINTS("-5", "%4294967296d", -5),                               // 2^32
    PRINTS(std::string(255, ' ') + "5", "%4294967552d", 5),         // 2^32 + 256
    PRINTS("0000005", "%00000000000007d", 5),                         // "0" flag, width 7
    STOPS(kFatal, "%4294967553d", 5),                               // 2^32 + 257
    STOPS(kFatal, "%2147483648d", 5),                               // 2^31
    STOPS(kFatal, "%-2147483648d", 5),
    STOPS(kFatal, "%4294967295x", 5),                               // 2^32 - 1
    STOPS(kFatal, "%99999999999u", 5),
    STOPS(kFatal, "%2147483648c", 'A'),
    STOPS(kFatal, "%-4294967295c", 'A'),
    STOPS(kFatal, "%2147483648s", "B"),
    STOPS(kFatal, "%-4294967295s", "B"),
    PRINTS("%", "%99999999999%"),
};

class LpPrintTest : public testing::TestWithParam<PrintCase> {};

TEST_P(LpPrintTest, HandsTheExpectedCharacters) {
  const PrintCase& c = GetParam();
  bool stopped = false;
  EXPECT_EQ(handed(c.print, &stopped), c.expected);
  EXPECT_EQ(stopped, c.stops);
}

INSTANTIATE_TEST_SUITE_P(Formats, LpPrintTest, testing::ValuesIn(print_cases));

// The calls themselves: literal runs and unlisted characters are sent from the format in
// place, one call each, empty runs included; fields come from one buffer.
TEST(LpPrintCalls, RunsAndUnlistedCharactersAreSentInPlace) {
  const char* format = "a%%b%d";
  handed([format] { console_printf(format, 5); });
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0].chars, format);
  EXPECT_EQ(calls[0].count, 1);
  EXPECT_EQ(calls[1].chars, format + 2);  // the second "%"
  EXPECT_EQ(calls[1].count, 1);
  EXPECT_EQ(calls[2].chars, format + 3);
  EXPECT_EQ(calls[2].count, 1);
  EXPECT_EQ(calls[3].text, "5");
  EXPECT_EQ(calls[4].chars, format + 6);  // the empty run at the NUL
  EXPECT_EQ(calls[4].count, 0);
  EXPECT_EQ(calls[5].chars, console_empty_string);
}

TEST(LpPrintCalls, UnfinishedConversionSendsTheEmptyRunAtItsNul) {
  const char* format = "ab%-05";
  handed([format] { console_printf(format); });
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].chars, format);
  EXPECT_EQ(calls[0].count, 2);
  EXPECT_EQ(calls[1].chars, format + 6);
  EXPECT_EQ(calls[1].count, 0);
  EXPECT_EQ(calls[2].chars, console_empty_string);
}

TEST(LpPrintCalls, EachFieldIsOneCall) {
  handed([] { console_printf("%5s%c%-3x", "ab", 0, 0xF); });
  ASSERT_EQ(calls.size(), 8u);
  EXPECT_EQ(calls[1].text, "   ab");
  EXPECT_EQ(calls[3].count, 1);
  EXPECT_EQ(calls[3].text, std::string(1, '\0'));
  EXPECT_EQ(calls[5].text, "f  ");
  EXPECT_EQ(calls[1].chars, calls[3].chars);
  EXPECT_EQ(calls[1].chars, calls[5].chars);
}

// Arguments are taken one word per conversion, in order, and only by conversions.
TEST(LpPrintCalls, ArgumentsAreTakenInOrderOnlyByConversions) {
  EXPECT_EQ(handed([] { console_printf("%%%i%d%5%%c%s%.2%%u", 1, 'x', "yz", 4); }), "%i1%xyz%4");
}

// No state survives a call: a stop or a half-read conversion leaves nothing behind.
TEST(LpPrintCalls, EachCallStartsAfresh) {
  bool stopped = false;
  handed([] { console_printf("%-07", 1); }, &stopped);
  EXPECT_EQ(handed([] { console_printf("%d", 3); }), "3");
  handed([] { console_printf("%300d", 1); }, &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_EQ(handed([] { console_printf("%3d", 3); }), "  3");
}

}  // namespace
