// What tavrune-sim refuses before it runs anything (bad options, unsuitable ELF files, files
// it could not write), and the files it cannot write after a run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/demo_console.h"
#include "tests/support/sim_runner.h"

namespace {

// registers.elf with its entry, and with it the segment's address, moved by 2 bytes.
std::string misaligned_entry_elf() {
  std::string file = read_file(sim_image("registers.elf"));
  const uint32_t phoff = demo_be32(file, 28);
  // Byte 24 is e_entry and phoff + 8 is p_vaddr of the first program header. The file is
  // big-endian, so at + 3 is the lowest byte of each word, and 0x80060000 becomes 0x80060002. Both
  // move together, so the entry keeps its place within the segment.
  for (size_t at : {size_t{24}, size_t{phoff} + 8}) file[at + 3] = static_cast<char>(file[at + 3] | 2);
  const std::string path = temp_path("misaligned.elf");
  // The unnamed stream closes at the end of this statement, so the file is complete before the
  // emulator opens it.
  std::ofstream(path, std::ios::binary) << file;
  return path;
}

TEST(SimCommandLine, RefusesWithAClearMessageAndStatus2) {
  const std::string not_elf = temp_path("not.elf");
  std::ofstream(not_elf) << "not an ELF file\n";
  const std::string directory = temp_path("directory");
  // The result is not checked because a directory that already exists serves as well.
  mkdir(directory.c_str(), 0755);
  // uart_console.elf prints at once: an empty stdout shows that nothing ran.
  const std::string prints = sim_image("uart_console.elf");
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Some values sit just outside a limit. --ram-size 0x1000 is a multiple of 4096 but below
  // 0x100000. With RAM of 0x100000 bytes, which ends at 0x80100000, a dump of 0x1001 bytes from
  // 0x800ff000 runs one byte over.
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
      {{prints, "--dump", "0x80000000:0x5000000:x.bin"}, "not inside RAM"},
      {{prints, "--ram-size", "0x100000", "--dump", "0x800ff000:0x1001:x.bin"}, "not inside RAM"},
      {{prints, "--dump", "0x80000000:16:" + directory}, "is a directory"},
      {{prints, "--report", directory}, "is a directory"},
      {{prints, "--report", directory + "/missing/report.json"}, "No such file or directory"},
      {{prints, "--report", ""}, "--report '': needs a file name"},
      {{prints, "-x"}, "option '-x': unknown"},
      {{directory}, "directory: is a directory"},
      {{misaligned_entry_elf()}, "the entry 0x80060002 is not 4-byte aligned"},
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

TEST(SimCommandLine, FilesThatCannotBeWrittenAfterTheRunGiveStatus2) {
  // /dev/full opens for writing but each write fails with ENOSPC, so the error can appear only
  // once the emulator writes its output.
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  // The second run stops at its instruction limit, which by itself gives status 1; the expected 2
  // shows that the failed write takes precedence. The first would otherwise end with 0.
  const std::vector<std::string> cases[] = {
      {"--dump", "0x80000000:16:/dev/full"},
      {"--report", "/dev/full", "--max-insns", "1"},
  };
  for (const std::vector<std::string>& options : cases) {
    SCOPED_TRACE(options[0]);
    std::vector<std::string> args = {sim_image("registers.elf")};
    args.insert(args.end(), options.begin(), options.end());
    const SimRun run = run_sim_raw(args);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_NE(run.err.find("cannot write /dev/full: No space left on device"), std::string::npos) << run.err;
  }
}

TEST(SimCommandLine, DumpAndReportReplaceTheirFilesWhole) {
  const std::string dump = temp_path("dump.bin"), report = temp_path("report.json"), link = temp_path("link.bin");
  std::ofstream(dump) << std::string(100, 'x');  // longer than the dump: nothing of it may stay
  // symlink() fails when its path exists, so a link left behind has to go first.
  std::remove(link.c_str());
  ASSERT_EQ(symlink(dump.c_str(), link.c_str()), 0);
  // --no-fill leaves RAM zero instead of 0xdeadbeef, and the program is loaded at 0x80060000, so
  // the 16 bytes dumped from 0x80000000 are zeros.
  const SimRun run = run_sim_raw({sim_image("registers.elf"), "--no-fill", "--dump", "0x80000000:16:" + link,
                                  "--report", report});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(read_file(dump), std::string(16, '\0'));  // written through the link, which stays one
  struct stat info {};
  // lstat looks at the link itself; stat would follow it and report the regular file behind.
  ASSERT_EQ(lstat(link.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_NE(read_file(report).find("\"outcome\": \"halted\""), std::string::npos);
}

TEST(SimCommandLine, HelpNamesEveryOption) {
  const SimRun run = run_sim_raw({"--help"});
  EXPECT_EQ(run.exit_status, 0);
  // The list is kept by hand, so a new option is checked only after it is added here. The last two
  // entries are other help text, not options.
  for (const char* option : {"--args", "--ram-size", "--enter-at", "--stop-at-kernel", "--dump", "--max-insns",
                             "--report", "--status", "--config", "--uart-busy", "--no-fill", "Exit status",
                             "Not modelled"})
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

}  // namespace
