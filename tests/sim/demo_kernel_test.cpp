// The demo kernel entered directly, as if a loader had placed it at 0x80060000: it shows
// its arguments, the CP0 state it found and the checksum of its own image.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/support/demo_console.h"
#include "tests/support/sim_runner.h"

namespace {

// WatchLo, WatchHi and Cause as the emulator's firmware leaves them.
const DemoWatchAndCause kFirmwareCp0 = {0x80060008u, 0x40FF0FF8u, 0x08800300u};

// Only K0 of Config is the firmware's; the other bits are the CPU model's, read back here by
// a program that reports what mfc0 gives.
uint32_t config_as_found() {
  return run_sim(sim_image("registers.elf"), {}).report["a1"].get<uint32_t>();
}

class DemoKernel : public testing::Test {};

TEST_F(DemoKernel, ShowsArgumentsCp0AndChecksum) {
  const std::string image = read_file(sim_image("demo-kernel.bin"));
  ASSERT_GT(image.size(), 12u);
  EXPECT_EQ(demo_be32(image, 8), image.size());  // the length word covers the whole image
  const uint32_t config = config_as_found();
  struct Case {
    std::string args;
    uint32_t words[4];
  };
  const Case cases[] = {
      {"", {0xA0A0A0A0u, 0xA1A1A1A1u, 0xA2A2A2A2u, 0xA3A3A3A3u}},
      {"0,0,0,0", {0, 0, 0, 0}},
      {"0xffffffff,0xffffffff,0xffffffff,0xffffffff", {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}},
      {"2,0x80f00000,0x80f00100,0x12345678", {2, 0x80F00000u, 0x80F00100u, 0x12345678u}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    std::vector<std::string> args;
    if (!c.args.empty()) args = {"--args", c.args};
    const SimRun run = run_sim(sim_image("demo-kernel.elf"), args);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out, expected_demo_console(image, c.words, 0x00400006u, config, kFirmwareCp0));
    EXPECT_EQ(run.report["outcome"], "halted");
    EXPECT_TRUE(run.report["violations"].empty());
  }
}

TEST_F(DemoKernel, LargeKernelChecksumsItsSixteenMegabytes) {
  const std::string image = read_file(sim_image("demo-kernel-16m.bin"));
  EXPECT_GE(image.size(), 16u << 20);
  EXPECT_LT(image.size(), (16u << 20) + (4u << 20));
  EXPECT_EQ(demo_be32(image, 8), image.size());
  const uint32_t args[4] = {0xA0A0A0A0u, 0xA1A1A1A1u, 0xA2A2A2A2u, 0xA3A3A3A3u};
  const SimRun run = run_sim(sim_image("demo-kernel-16m.elf"), {});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.err.find_first_of("\r\033"), std::string::npos) << run.err;  // not a terminal: no status line
  EXPECT_EQ(run.out, expected_demo_console(image, args, 0x00400006u, config_as_found(), kFirmwareCp0));
}

}  // namespace
