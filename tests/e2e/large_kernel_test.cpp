// A realistic kernel of about 16 MB, made into an image by tavrune-mkimage and booted from
// the load address: several seconds on the emulator, so one boot checks everything.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/e2e/boot_image.h"

namespace {

TEST(LargeKernel, BootsAndChecksumsAllOfIt) {
  const std::string elf = sim_image("demo-kernel-16m.elf");
  const std::string kernel = sim_image("demo-kernel-16m.bin");
  const uint32_t kernel_size = static_cast<uint32_t>(read_file(kernel).size());
  ASSERT_GE(kernel_size, 16u << 20);
  const ImageFacts facts = image_facts(elf);
  const uint32_t args[4] = {0, 0x80F00000u, 0x80F00100u, 0xFFFFFFFFu};
  // On a terminal the seconds of the boot show their progress on stderr, never on stdout.
  const SimRun run = run_sim(elf, {"--args", "0,0x80f00000,0x80f00100,0xffffffff"}, SimStderr::TERMINAL);
  ASSERT_EQ(run.report["outcome"], "halted") << run.err;
  const std::string demo = run.out.substr(run.out.find("demo: "));
  EXPECT_EQ(run.out.substr(0, run.out.size() - demo.size()), std::string(kLoaderHead) + kProgress + kStartLine);
  const size_t at = demo.find("config=");
  ASSERT_NE(at, std::string::npos);
  const uint32_t config = static_cast<uint32_t>(std::stoul(demo.substr(at + 7, 8), nullptr, 16));
  EXPECT_EQ(demo, expected_demo_console(read_file(kernel), args, 0x10400000u, config));
  EXPECT_TRUE(run.report["violations"].empty()) << run.report["violations"];
  char declared[64];
  std::snprintf(declared, sizeof declared, " of %.1f MiB decoded]\033[K", kernel_size / 1048576.0);
  EXPECT_NE(run.err.find("\r[tavrune-sim: loader, "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(declared), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("\r\033[Ktavrune-sim: halted at pc "), std::string::npos) << run.err;  // line gone first

  const nlohmann::json& cache = run.report["cache"];
  EXPECT_EQ(cache["relocation"]["writeback_inv_d"]["count"].get<uint32_t>(),
            (facts.image_area_end() - 0x81800000u) / 32);
  EXPECT_EQ(cache["kernel"]["invalidate_i"]["last"].get<uint32_t>(), (0x80060000u + kernel_size - 1) & ~31u);
  EXPECT_EQ(cache["kernel"]["invalidate_i"]["count"].get<uint32_t>(), (kernel_size + 31) / 32);
  EXPECT_TRUE(cache["relocation"]["d_before_i"]);
  EXPECT_TRUE(cache["kernel"]["d_before_i"]);
}

}  // namespace
