// Small MIPS programs booted by tavrune-sim: what the board shows of each, and what the
// emulator reports of it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/sim_runner.h"

namespace {

// The test programs choose their behaviour by the word in a3. The option wants all four words, so
// mode(4) gives "0,0,0,4".
std::string mode(int a3) { return "0,0,0," + std::to_string(a3); }

// Keeps the report's order and its duplicates, so a comparison also checks how many violations
// there were.
std::vector<std::string> kinds(const nlohmann::json& report) {
  std::vector<std::string> result;
  for (const auto& v : report["violations"]) result.push_back(v["kind"]);
  return result;
}

TEST(SimUart, PolledWritesReachStdoutExactlyWhateverTheBusyCount) {
  for (const char* busy : {"0", "1", "3", "17"}) {
    SCOPED_TRACE(busy);
    const SimRun run = run_sim(sim_image("uart_console.elf"), {"--args", mode(0), "--uart-busy", busy});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out, std::string("ok\n\xff", 4));
    // The three bytes after the line feed are the UTF-8 form of U+FFFD, the replacement character.
    EXPECT_EQ(run.report["console"], "ok\n\xef\xbf\xbd");  // JSON holds text: 0xff is not UTF-8
    EXPECT_EQ(run.report["outcome"], "halted");
    EXPECT_TRUE(run.report["violations"].empty());
  }
}

// Exactly --uart-busy reads show the transmitter busy after each write, and a write after
// one read fewer is caught.
TEST(SimUart, BusyForExactlyTheGivenNumberOfReads) {
  for (uint32_t busy : {0u, 1u, 3u, 17u}) {
    for (uint32_t blind_reads : {busy, busy + 1, busy == 0 ? 0 : busy - 1}) {
      SCOPED_TRACE(std::to_string(busy) + " busy, " + std::to_string(blind_reads) + " blind reads");
      const SimRun run = run_sim(sim_image("uart_busy.elf"), {"--args", "0,0,0," + std::to_string(blind_reads),
                                                               "--uart-busy", std::to_string(busy)});
      EXPECT_EQ(run.out, "abc");
      EXPECT_EQ(run.report["outcome"], "halted");
      EXPECT_EQ(run.report["a0"], 0u);  // ready before the first write
      EXPECT_EQ(run.report["a1"], busy);
      const bool early = blind_reads < busy;
      EXPECT_EQ(run.exit_status, early ? 3 : 0) << run.err;
      EXPECT_EQ(kinds(run.report), early ? std::vector<std::string>{"uart"} : std::vector<std::string>{});
    }
  }
}

TEST(SimUart, FaultyAccessesAreViolations) {
  struct Case {
    int mode;
    std::string uart_busy;
    std::string out;       // what still reaches stdout
    uint32_t address;      // of the first violation, 0 when none is expected
    uint32_t pc;
    const char* detail;
  };
  // A pc of 0 means that the place is not checked. The byte store goes to 0xB8020003 because on
  // this big-endian CPU the lowest byte of the 32-bit register at 0xB8020000 has the highest
  // address.
  const Case cases[] = {
      {1, "3", "xx", 0xB8020000, 0, "busy"},              // second write without a wait
      {1, "0", "xx", 0, 0, ""},                           // a UART that is never busy cannot tell
      {2, "3", "", 0xB8020003, 0x80060100, "32 bits"},    // byte store: nothing sent
      {3, "3", "", 0xB8020004, 0x80060120, "other than"}, // interrupt enable register
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const SimRun run = run_sim(sim_image("uart_console.elf"), {"--args", mode(c.mode), "--uart-busy", c.uart_busy});
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.report["outcome"], "halted");
    const auto& violations = run.report["violations"];
    // Mode 1 with a busy count of 0 comes here: the same two unpolled writes break no rule when
    // the UART is ready at once.
    if (c.address == 0) {
      EXPECT_EQ(run.exit_status, 0);
      EXPECT_TRUE(violations.empty());
      continue;
    }
    // A violation does not stop the program: the outcome is still "halted", and only the exit
    // status tells the run from a good one.
    EXPECT_EQ(run.exit_status, 3);
    // Must be an ASSERT, since the lines below index the first element.
    ASSERT_EQ(violations.size(), 1u) << run.err;
    EXPECT_EQ(violations[0]["kind"], "uart");
    EXPECT_EQ(violations[0]["address"], c.address);
    if (c.pc != 0) {
      EXPECT_EQ(violations[0]["pc"], c.pc);
    }
    EXPECT_NE(violations[0]["detail"].get<std::string>().find(c.detail), std::string::npos);
    EXPECT_NE(run.err.find("violation uart"), std::string::npos);
  }
}

TEST(SimOutcomes, FaultsAndLimitEndTheRunWithTheirAddress) {
  struct Case {
    int mode;
    const char* outcome;
    uint32_t pc;
    uint32_t fault_address;
    bool unmapped_violation;
  };
  // For a load or store, pc is the instruction and the fault address its target. For break and for
  // a failed fetch the two are equal. The misaligned load hits mapped RAM, so it faults without an
  // "unmapped" violation.
  const Case cases[] = {
      {0, "fault", 0x80060104, 0xB0000004, true},   // load outside RAM and the UART
      {1, "fault", 0x80060204, 0xB0000008, true},   // store
      {2, "fault", 0x80060308, 0x80060308, false},  // break
      {3, "fault", 0x80060404, 0x80100002, false},  // misaligned load
      {5, "fault", 0xB0000040, 0xB0000040, true},   // instruction fetch
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const SimRun run = run_sim(sim_image("faults.elf"), {"--args", mode(c.mode)});
    // A fault gives status 1 even when a violation was recorded too, so 1 takes precedence over 3.
    EXPECT_EQ(run.exit_status, 1) << run.err;
    EXPECT_EQ(run.report["outcome"], c.outcome);
    EXPECT_EQ(run.report["pc"], c.pc);
    EXPECT_EQ(run.report["fault_address"], c.fault_address);
    EXPECT_EQ(kinds(run.report), c.unmapped_violation ? std::vector<std::string>{"unmapped"}
                                                      : std::vector<std::string>{});
  }

  // Mode 4 is left out of the table because it does not fault; it runs until the instruction limit
  // ends it.
  const SimRun limit = run_sim(sim_image("faults.elf"), {"--args", mode(4), "--max-insns", "1000"});
  EXPECT_EQ(limit.exit_status, 1);
  EXPECT_EQ(limit.report["outcome"], "limit");
  EXPECT_LE(limit.report["instructions"].get<uint64_t>(), 1000u);
  // The run may end slightly short of the limit but must not pass it.
  EXPECT_GE(limit.report["instructions"].get<uint64_t>(), 990u);
}

TEST(SimRegisters, FirmwareStateArgumentsCountsAndStack) {
  // The stack starts 16 bytes below the end of RAM, so the 2 MiB given here put it at 0x801FFFF0.
  const uint32_t ram_top_sp = 0x80200000u - 16;
  const SimRun run = run_sim(sim_image("registers.elf"), {"--ram-size", "0x200000"});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.report["a0"], 0x00400006u);                  // Status: BEV, ERL, EXL
  EXPECT_EQ(run.report["a1"].get<uint32_t>() & 7, 2u);       // Config K0 uncached
  EXPECT_EQ(run.report["a2"], 0xA2A2A2A2u);
  EXPECT_EQ(run.report["a3"], 0xA3A3A3A3u);
  EXPECT_EQ(run.report["instructions"], 5u + 2 + 3 * 1000);  // the halt loop itself is not run
  EXPECT_EQ(run.report["pc"], 0x80060028u);
  EXPECT_EQ(run.report["sp"], ram_top_sp);
  // The final sp is back at its start, so only the recorded minimum shows the 256 bytes the
  // program used.
  EXPECT_EQ(run.report["min_sp"], ram_top_sp - 256);
  // The run starts at 0x80060000, the kernel's address, but starting there does not count as
  // entering the kernel.
  EXPECT_EQ(run.report["kernel_entered"], false);

  const SimRun set = run_sim(sim_image("registers.elf"),
                             {"--status", "0x10400000", "--config", "0x80008483", "--args", "0,0,0xffffffff,7"});
  EXPECT_EQ(set.report["a0"], 0x10400000u);
  // Only the low three bits, K0, are compared: 0x80008483 & 7 is 3. The other bits belong to the
  // CPU model.
  EXPECT_EQ(set.report["a1"].get<uint32_t>() & 7, 3u);
  EXPECT_EQ(set.report["a2"], 0xFFFFFFFFu);
  EXPECT_EQ(set.report["a3"], 7u);
}

// Non-zero, so that a startup that fails to clear one of them shows it to the kernel.
TEST(SimRegisters, FirmwareLeavesWatchCauseCountAndCompareSet) {
  const SimRun run = run_sim(sim_image("cp0_state.elf"), {"--args", mode(0)});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.report["a0"], 0x80060008u);  // WatchLo: no I, R or W bit, nothing watched
  EXPECT_EQ(run.report["a1"], 0x40FF0FF8u);  // WatchHi
  EXPECT_EQ(run.report["a2"], 0x08800300u);  // Cause: DC, IV, IP1, IP0
  EXPECT_EQ(run.report["count"], 0x01234567u);
  EXPECT_EQ(run.report["compare"], 0x89ABCDEFu);

  // A Status that would take the software interrupts gets none pending.
  const SimRun interrupts = run_sim(sim_image("cp0_state.elf"), {"--args", mode(0), "--status", "0x0000ff01"});
  EXPECT_EQ(interrupts.report["outcome"], "halted");
  EXPECT_EQ(interrupts.report["a2"], 0x08800000u);

  // Unicorn keeps neither Count nor Compare; the emulator keeps what select 0 was given.
  const SimRun written = run_sim(sim_image("cp0_state.elf"), {"--args", mode(1)});
  EXPECT_EQ(written.report["count"], 0x11112222u);
  EXPECT_EQ(written.report["compare"], 0u);
}

TEST(SimRegisters, EnteredAtPhysicalZero) {
  for (const char* entry : {"0x80000000", "0xa0000000"}) {
    SCOPED_TRACE(entry);
    const SimRun run = run_sim(sim_image("registers.elf"), {"--enter-at", entry});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.report["outcome"], "halted");
    EXPECT_EQ(run.report["pc"], std::stoul(entry, nullptr, 16) + 0x28);
    EXPECT_EQ(run.report["instructions"], 5u + 2 + 3 * 1000);
  }
}

TEST(SimRegisters, EnterAtDumpAndFill) {
  const std::string loaded = temp_path("loaded.bin"), around = temp_path("around.bin"),
                    zero = temp_path("zero.bin");
  // 0xA0100000 and 0x80100000 are the kseg1 and kseg0 views of the same physical memory, so the
  // first dump shows the program just loaded. The second takes the eight bytes right below
  // 0x80060000, which hold the fill pattern.
  const SimRun run = run_sim(sim_image("registers.elf"),
                             {"--enter-at", "0xa0100000", "--dump", "0x80100000:0x30:" + loaded, "--dump",
                              "0x8005fff8:8:" + around});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.report["pc"], 0xA0100028u);  // ran where it was put, through kseg1
  const std::string program = read_file(loaded);
  ASSERT_EQ(program.size(), 0x30u);
  // The explicit length is needed because the instruction ends in a zero byte, which would
  // otherwise cut the string short.
  EXPECT_EQ(program.substr(0, 4), std::string("\x40\x04\x60\x00", 4));  // mfc0 a0, Status
  EXPECT_EQ(read_file(around), std::string("\xde\xad\xbe\xef\xde\xad\xbe\xef", 8));

  run_sim(sim_image("registers.elf"), {"--no-fill", "--dump", "0x80000000:16:" + zero});
  EXPECT_EQ(read_file(zero), std::string(16, '\0'));
}

// Unicorn gives the room of stale translations back only when its whole cache is flushed;
// these rounds make the emulator flush it a few times on the way.
TEST(SimTranslationCache, CodeRewrittenAndRunAgainRunsOnAcrossFlushes) {
  const SimRun run = run_sim(sim_image("rewrite_loop.elf"), {"--args", "0,0,6000,0"});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.report["outcome"], "halted");
  EXPECT_EQ(run.report["a1"], 6000u);
  EXPECT_EQ(run.report["a0"], 6000u * 1022);
  EXPECT_TRUE(run.report["violations"].empty()) << run.report["violations"];  // cache and sync still traced
}

// relocate.S modes: how the copy at the link base was made coherent, and what that brings.
TEST(SimCacheTrace, RelocationAndKernelPassesAndCoherence) {
  struct Case {
    int mode;
    uint64_t relocation_d, relocation_i;
    bool relocation_d_before_i;
    std::vector<std::string> violations;
    uint32_t first_violation_address;
  };
  // The copy spans four lines; each incoherent line is named once, when first fetched.
  const std::vector<std::string> every_line(4, "coherence");
  // Mode 3 leaves out the last of the four lines, at 0x81800000 + 3 * 32 = 0x81800060. Mode 2
  // covers all lines but in the wrong order: an I-cache line refilled before the write-back can
  // hold old memory contents. Mode 6 makes the copy coherent, then writes into the image area.
  const Case cases[] = {
      {0, 4, 4, true, {}, 0},
      {1, 0, 0, true, every_line, 0x81800000},
      {2, 4, 4, false, every_line, 0x81800000},
      {3, 3, 3, true, {"coherence"}, 0x81800060},
      {4, 0, 4, false, {}, 0},  // written through kseg1: invalidating the I-cache is enough
      {5, 0, 0, true, every_line, 0x81800000},
      {6, 4, 4, true, {"image_write"}, 0x81800100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const SimRun run = run_sim(sim_image("relocate.elf"), {"--args", mode(c.mode)});
    const nlohmann::json& r = run.report;
    EXPECT_EQ(run.exit_status, c.violations.empty() ? 0 : 3) << run.err;
    EXPECT_EQ(r["outcome"], "halted");
    EXPECT_EQ(r["kernel_entered"], true);
    const auto& relocation = r["cache"]["relocation"];
    EXPECT_EQ(relocation["writeback_inv_d"]["count"], c.relocation_d);
    EXPECT_EQ(relocation["invalidate_i"]["count"], c.relocation_i);
    // Without this guard a count of 0 would wrap in the unsigned subtraction below. Four lines
    // give a last address of 0x81800060, three give 0x81800040.
    if (c.relocation_i != 0) {
      EXPECT_EQ(relocation["invalidate_i"]["first"], 0x81800000u);
      EXPECT_EQ(relocation["invalidate_i"]["last"], 0x81800000u + 32 * (c.relocation_i - 1));
    }
    // With no cache operations at all the flag is true, as in modes 1 and 5; with I-cache
    // operations alone it is false, as in mode 4.
    EXPECT_EQ(relocation["d_before_i"], c.relocation_d_before_i);
    EXPECT_EQ(relocation["sync_count"], 1u);
    const auto& kernel = r["cache"]["kernel"];
    for (const char* op : {"writeback_inv_d", "invalidate_i"}) {
      // The kernel pass is the same three lines in every mode, so a difference here means that
      // relocation operations were counted in the wrong phase.
      EXPECT_EQ(kernel[op]["count"], 3u);
      EXPECT_EQ(kernel[op]["first"], 0x80200000u);
      EXPECT_EQ(kernel[op]["last"], 0x80200040u);
    }
    EXPECT_EQ(kernel["d_before_i"], true);
    EXPECT_EQ(kernel["sync_count"], 0u);
    EXPECT_EQ(r["sync_count"], 1u);
    EXPECT_EQ(kinds(r), c.violations);
    if (!c.violations.empty()) {
      EXPECT_EQ(r["violations"][0]["address"], c.first_violation_address);
    }
    // All phases must have run even in the modes with violations.
    for (const char* phase : {"relocation", "loader", "kernel"})
      EXPECT_GT(r["instructions_by_phase"][phase].get<uint64_t>(), 0u) << phase;
  }
}

TEST(SimCacheTrace, StopAtKernelAndEntryAtTheLinkBase) {
  const SimRun stop = run_sim(sim_image("relocate.elf"), {"--args", mode(0), "--stop-at-kernel"});
  EXPECT_EQ(stop.exit_status, 0) << stop.err;
  EXPECT_EQ(stop.report["outcome"], "kernel");
  EXPECT_EQ(stop.report["pc"], 0x80060000u);
  // The run stops before the kernel's first instruction, not after it.
  EXPECT_EQ(stop.report["instructions_by_phase"]["kernel"], 0u);
  EXPECT_EQ(stop.report["a3"], 0u);

  // Entered at the link base, everything runs in the loader phase: the relocation phase is
  // empty, and writes to the image area are the loader's own.
  const SimRun at_link_base =
      run_sim(sim_image("registers.elf"), {"--enter-at", "0x81800000", "--stop-at-kernel"});
  // This program halts without reaching the kernel's address, so the stop option has no effect.
  EXPECT_EQ(at_link_base.report["outcome"], "halted");
  EXPECT_EQ(at_link_base.report["instructions_by_phase"]["relocation"], 0u);
  // The program runs 3007 instructions, as the register test checks, and all of them must fall in
  // this phase.
  EXPECT_GT(at_link_base.report["instructions_by_phase"]["loader"].get<uint64_t>(), 3000u);
}

}  // namespace
