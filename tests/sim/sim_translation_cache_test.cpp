// Rewritten code run again until Unicorn's translation cache would be full many times over:
// without the emulator's own flushes Unicorn crashes after about 10,000 of these rounds.
// Some 15 seconds, so a program of its own (ctest -LE slow leaves it out).
#include <gtest/gtest.h>

#include "tests/support/sim_runner.h"

namespace {

TEST(SimTranslationCache, CodeDearToTranslateRewrittenPastTheCachesSize) {
  const SimRun run = run_sim(sim_image("rewrite_loop.elf"), {"--args", "0,0,13000,1"});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.report["outcome"], "halted");
  EXPECT_EQ(run.report["a1"], 13000u);
  EXPECT_TRUE(run.report["violations"].empty()) << run.report["violations"];
}

}  // namespace
