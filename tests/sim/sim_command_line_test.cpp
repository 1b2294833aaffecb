// What tavrune-sim refuses before it runs anything: bad options and unsuitable ELF files.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/sim_runner.h"

namespace {

TEST(SimCommandLine, RefusesWithAClearMessageAndStatus2) {
  const std::string not_elf = temp_path("not.elf");
  std::ofstream(not_elf) << "not an ELF file\n";
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{}, "no ELF file given"},
      {{sim_image("registers.elf"), "--frobnicate"}, "unknown"},
      {{sim_image("registers.elf"), "--max-insns"}, "needs a value"},
      {{sim_image("registers.elf"), "--args", "1,2,3"}, "four 32-bit words"},
      {{sim_image("registers.elf"), "--ram-size", "0x1000"}, "multiple of 4096 from 0x100000"},
      {{sim_image("registers.elf"), "--ram-size", "0x20000000"}, "0x18000000"},
      {{sim_image("registers.elf"), "--enter-at", "0x80100002"}, "aligned"},
      {{sim_image("registers.elf"), "--dump", "0x80000000:16"}, "ADDR:LEN:FILE"},
      {{sim_image("registers.elf"), "--enter-at", "0x90000000"}, "does not fit in RAM"},
      {{sim_image("registers.elf"), "--enter-at", "0x00100000"}, "does not fit in RAM"},
      {{sim_image("registers.elf"), "--dump", "0x80000000:0x5000000:x.bin"}, "not inside RAM"},
      {{sim_image("missing.elf")}, "missing.elf: cannot be opened"},
      {{not_elf}, "not.elf: not an ELF file"},
      {{sim_image("little_endian.elf")}, "not a big-endian ELF file"},
      {{sim_image("two_segments.elf")}, "more than one loadable segment"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const SimRun run = run_sim_raw(c.args);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
  }
}

TEST(SimCommandLine, HelpNamesEveryOption) {
  const SimRun run = run_sim_raw({"--help"});
  EXPECT_EQ(run.exit_status, 0);
  for (const char* option : {"--args", "--ram-size", "--enter-at", "--stop-at-kernel", "--dump", "--max-insns",
                             "--report", "--status", "--config", "--uart-busy", "--no-fill", "Exit status",
                             "Not modelled"})
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

}  // namespace
