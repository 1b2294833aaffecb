#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console_emit.h"
#include "console/console_printf.h"
#include "console/uart_tx_char.h"
#include "hal/hal.h"

namespace {

constexpr uint32_t kEmpty = 0x20;

UartAccess status(uint32_t value) { return {UartAccess::READ_LINE_STATUS, value}; }
UartAccess write(uint32_t word) { return {UartAccess::WRITE_TRANSMIT, word}; }

// What the UART sees for `wire` when it is ready at once: for each character one status
// read, the write, one status read.
std::vector<UartAccess> ready_accesses(const std::string& wire) {
  std::vector<UartAccess> accesses;
  for (char ch : wire) {
    accesses.push_back(status(kEmpty));
    accesses.push_back(write(static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(ch)))));
    accesses.push_back(status(kEmpty));
  }
  return accesses;
}

class ConsoleOutput : public testing::Test {
 protected:
  void SetUp() override { host_hal::reset(); }
};

// Busy answers, including ones with every other bit set, hold the character back; any
// answer with bit 0x20 lets it go, whatever else it holds.
TEST_F(ConsoleOutput, WaitsForAnEmptyRegisterBeforeAndAfterTheWrite) {
  host_hal::line_status_script = {0x00, 0xDF, 0x20, 0x01, 0x00, 0xFF};
  uart_tx_char('A');
  const std::vector<UartAccess> expected = {status(0x00), status(0xDF), status(0x20), write(0x41),
                                            status(0x01), status(0x00), status(0xFF)};
  EXPECT_EQ(host_hal::uart_log, expected);
}

TEST_F(ConsoleOutput, WritesTheCharacterWidenedAsASignedByte) {
  const std::vector<std::pair<uint32_t, uint32_t>> cases = {
      {0x00, 0x00000000}, {0x0D, 0x0000000D}, {0x41, 0x00000041}, {0x7F, 0x0000007F},
      {0x80, 0xFFFFFF80}, {0xE9, 0xFFFFFFE9}, {0xFF, 0xFFFFFFFF}};
  for (const auto& [ch, word] : cases) {
    host_hal::reset();
    uart_tx_char(ch);
    const std::vector<UartAccess> expected = {status(kEmpty), write(word), status(kEmpty)};
    EXPECT_EQ(host_hal::uart_log, expected) << "character " << ch;
  }
}

struct EmitCase {
  std::string chars;  // the run and whatever follows it in memory
  int32_t count;
  std::string wire;
};

std::ostream& operator<<(std::ostream& out, const EmitCase& c) {
  return out << "count " << c.count << " of a run of " << c.chars.size();
}

class ConsoleEmit : public testing::TestWithParam<EmitCase> {
 protected:
  void SetUp() override { host_hal::reset(); }
};

// The run lies in a buffer of exactly its size, so a read past it fails under the checks.
TEST_P(ConsoleEmit, SendsTheRunWithACarriageReturnAfterEachLineFeed) {
  const EmitCase& c = GetParam();
  std::vector<char> run(c.chars.begin(), c.chars.end());
  console_emit(0, run.data(), c.count);
  EXPECT_EQ(host_hal::uart_log, ready_accesses(c.wire));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ConsoleEmit,
    testing::Values(EmitCase{std::string(1, '\0'), 1, ""},  // the end call
                    EmitCase{std::string("\0A", 2), 1, ""},
                    EmitCase{"A", 1, "A"},
                    EmitCase{"\n", 1, "\n\r"},
                    EmitCase{"a\nb", 3, "a\n\rb"},
                    EmitCase{"\n\n", 2, "\n\r\n\r"},
                    EmitCase{"\r\n", 2, "\r\n\r"},
                    EmitCase{std::string("x\0y", 3), 3, std::string("x\0y", 3)},
                    EmitCase{std::string(2, '\0'), 2, std::string(2, '\0')},
                    EmitCase{std::string("\0\n", 2), 2, std::string("\0\n\r", 3)},
                    EmitCase{"ab", 2, "ab"},
                    EmitCase{"abc", 2, "ab"},
                    EmitCase{"\x80\xE9\xFF\x7F", 4, "\x80\xE9\xFF\x7F"}));

// Counts of 0 or less send nothing and read no character: the run is not even there.
TEST_F(ConsoleOutput, NonPositiveCountsTouchNothing) {
  for (int32_t count : {0, -1, INT32_MIN}) {
    console_emit(0, nullptr, count);
    EXPECT_TRUE(host_hal::uart_log.empty()) << "count " << count;
  }
}

TEST_F(ConsoleOutput, OutputArgumentMakesNoDifference) {
  for (uint32_t output_arg : {0u, 1u, 0xFFFFFFFFu}) {
    host_hal::reset();
    console_emit(output_arg, "a\n", 2);
    EXPECT_EQ(host_hal::uart_log, ready_accesses("a\n\r")) << "output_arg " << output_arg;
  }
}

// The whole chain from console_printf to the wire.
TEST_F(ConsoleOutput, StartMessageReachesTheWire) {
  console_printf("Starting kernel at %08x...\n\n", 0x80060000u);
  EXPECT_EQ(host_hal::uart_log, ready_accesses("Starting kernel at 80060000...\n\r\n\r"));
}

TEST_F(ConsoleOutput, NulCharacterFieldsOnTheWire) {
  console_printf("%c", 0);
  EXPECT_TRUE(host_hal::uart_log.empty());
  console_printf("%-2c|%2c", 0, 0);
  EXPECT_EQ(host_hal::uart_bytes(), std::string("\0 | \0", 5));
}

TEST_F(ConsoleOutput, FatalStopLeavesWhatWasSentAndHalts) {
  const std::string format = "xy%d" + std::string(257, 'q');
  EXPECT_THROW(console_printf(format.c_str(), 5), HostHalted);
  EXPECT_EQ(host_hal::uart_bytes(), "xy5fatal error in lp_Print!");
  EXPECT_EQ(host_hal::halt_count, 1);
}

}  // namespace
