// The default image, the demo kernel made by tavrune-mkimage, booted on the emulated board
// from the load address: what the wire carries, what the kernel receives, and the traces
// of the two cache passes.
#include <gtest/gtest.h>

#include "tests/e2e/boot_image.h"

namespace {

const uint32_t kDefaultArgs[4] = {0xA0A0A0A0u, 0xA1A1A1A1u, 0xA2A2A2A2u, 0xA3A3A3A3u};

// (Status | CU0 | low five bits) ^ low five bits: CU0 set, IE EXL ERL KSU clear.
uint32_t status_after_startup(uint32_t firmware) { return (firmware | 0x1000001Fu) ^ 0x1Fu; }

uint32_t number(const nlohmann::json& value) { return value.get<uint32_t>(); }

std::string demo_kernel() { return read_file(sim_image("demo-kernel.bin")); }

// The config word the demo printed (the CPU model's fixed bits plus K0).
uint32_t config_shown(const std::string& console) {
  const size_t at = console.find("config=");
  return at == std::string::npos ? 0 : static_cast<uint32_t>(std::stoul(console.substr(at + 7, 8), nullptr, 16));
}

TEST(DemoBoot, ConsoleArgumentsAndChecksumOnTheWire) {
  const std::string elf = sim_image("demo-kernel.elf");
  const uint32_t config = config_shown(run_sim(elf, {}).out);
  EXPECT_EQ(config & 7, 3u);
  struct Case {
    std::string args;
    uint32_t words[4];
  } cases[] = {
      {"0,0,0,0", {0, 0, 0, 0}},
      {"0xffffffff,0xffffffff,0xffffffff,0xffffffff", {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}},
      {"3,0x80f00000,0x80f00100,0x81800000", {3, 0x80F00000u, 0x80F00100u, 0x81800000u}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const SimRun run = run_sim(elf, {"--args", c.args});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out, std::string(kLoaderHead) + kProgress + kStartLine +
                           expected_demo_console(demo_kernel(), c.words, status_after_startup(0x00400006u), config));
    EXPECT_EQ(run.report["console"], run.out);
    EXPECT_EQ(run.report["outcome"], "halted");
    EXPECT_TRUE(run.report["kernel_entered"]);
    EXPECT_TRUE(run.report["violations"].empty()) << run.report["violations"];
  }
}

TEST(DemoBoot, Cp0AsStartupLeavesIt) {
  // IE, EXL, ERL set, KSU user, every interrupt mask bit and BEV; Config K0 uncached or other.
  struct Case {
    uint32_t status, config;
  } cases[] = {{0x0040FF17u, 2}, {0x0000001Fu, 0}, {0x1040FF00u, 7}};
  uint32_t config_rest = 0;
  for (const Case& c : cases) {
    char status[16], config[16];
    std::snprintf(status, sizeof status, "0x%08x", c.status);
    std::snprintf(config, sizeof config, "0x%x", c.config);
    SCOPED_TRACE(status);
    const SimRun run = run_sim(sim_image("demo-kernel.elf"), {"--status", status, "--config", config});
    const uint32_t shown = config_shown(run.out);
    EXPECT_EQ(shown & 7, 3u);
    if (config_rest == 0) config_rest = shown & ~7u;
    EXPECT_EQ(shown & ~7u, config_rest);  // bits other than K0 untouched
    EXPECT_EQ(run.out, std::string(kLoaderHead) + kProgress + kStartLine +
                           expected_demo_console(demo_kernel(), kDefaultArgs, status_after_startup(c.status), shown));
  }
}

TEST(DemoBoot, CachePassesOverTheCopyAndOverTheKernel) {
  const std::string elf = sim_image("demo-kernel.elf");
  const ImageFacts facts = image_facts(elf);
  const uint32_t kernel_size = static_cast<uint32_t>(demo_kernel().size());
  const SimRun run = run_sim(elf, {});
  const nlohmann::json& relocation = run.report["cache"]["relocation"];
  const uint32_t lines = (facts.image_area_end() - 0x81800000u) / 32;
  for (const char* op : {"writeback_inv_d", "invalidate_i"}) {
    SCOPED_TRACE(op);
    EXPECT_EQ(number(relocation[op]["count"]), lines);
    EXPECT_EQ(number(relocation[op]["first"]), 0x81800000u);
    EXPECT_EQ(number(relocation[op]["last"]), facts.image_area_end() - 32);
    const nlohmann::json& kernel = run.report["cache"]["kernel"][op];
    EXPECT_EQ(number(kernel["first"]), 0x80060000u);
    EXPECT_EQ(number(kernel["last"]), (0x80060000u + kernel_size - 1) & ~31u);
    EXPECT_EQ(number(kernel["count"]), (kernel_size + 31) / 32);
  }
  EXPECT_TRUE(relocation["d_before_i"]);
  EXPECT_EQ(number(relocation["sync_count"]), 1u);
  EXPECT_TRUE(run.report["cache"]["kernel"]["d_before_i"]);
  EXPECT_EQ(number(run.report["cache"]["kernel"]["sync_count"]), 0u);
  EXPECT_EQ(number(run.report["sync_count"]), 1u);
  // The deepest call chain stays inside the boot stack, far from the zeroed area.
  EXPECT_GT(number(run.report["min_sp"]), facts.image_area_end() + 32);
  EXPECT_LE(number(run.report["min_sp"]), facts.first_stack_pointer());
}

// WatchLo, WatchHi and Cause the demo kernel shows (zero, over the firmware's non-zero words:
// the console tests above); Count and Compare, which Unicorn does not keep, the report gives.
TEST(DemoBoot, StopsAtTheKernelWithArgumentsStackAndCp0AsStartupLeftThem) {
  const std::string elf = sim_image("demo-kernel.elf");
  const SimRun run = run_sim(elf, {"--args", "1,0x80000000,0xfffffffe,7", "--stop-at-kernel"});
  EXPECT_EQ(run.report["outcome"], "kernel");
  EXPECT_EQ(number(run.report["loader_sp"]), image_facts(elf).first_stack_pointer());  // at boot_sequence
  EXPECT_EQ(number(run.report["count"]), 0u);
  EXPECT_EQ(number(run.report["compare"]), 0u);
  EXPECT_EQ(number(run.report["pc"]), 0x80060000u);
  EXPECT_EQ(number(run.report["a0"]), 1u);
  EXPECT_EQ(number(run.report["a1"]), 0x80000000u);
  EXPECT_EQ(number(run.report["a2"]), 0xFFFFFFFEu);
  EXPECT_EQ(number(run.report["a3"]), 7u);
  EXPECT_EQ(run.out, std::string(kLoaderHead) + kProgress + kStartLine);
}

}  // namespace
