/*
 * Turns the state a finished run leaves in the Board into a JSON text, a summary on stderr and a
 * process exit status. The functions take the Board as const and do not depend on each other's
 * order; the JSON and the summary share outcome_name, so both use the same word. Most values come
 * from fields of the Board, but a0-a3 and sp are read from the emulator at the time of the call,
 * so its engine must still be open.
 */
#include "tools/sim/sim_report.h"

#include <unicorn/mips.h>

#include <cstdio>
#include <nlohmann/json.hpp>

namespace {

// Keeps a run with thousands of violations from flooding the terminal; the JSON report lists all
// that the board has kept.
constexpr size_t kViolationsOnStderr = 20;

nlohmann::json summary_json(const CacheOpSummary& s) {
  return {{"count", s.count}, {"first", s.first}, {"last", s.last}};
}

nlohmann::json phase_json(const PhaseCacheTrace& t) {
  return {{"writeback_inv_d", summary_json(t.writeback_inv_d)},
          {"invalidate_i", summary_json(t.invalidate_i)},
          {"d_before_i", t.d_before_i},
          {"sync_count", t.sync_count}};
}

uint32_t reg(const Board& board, int r) { return read_reg(board.uc, r); }

}  // namespace

const char* outcome_name(Outcome outcome) {
  // With no default case, a compiler that warns about unhandled enumerators can point out a newly
  // added Outcome.
  switch (outcome) {
    case Outcome::KERNEL: return "kernel";
    case Outcome::HALTED: return "halted";
    case Outcome::FAULT: return "fault";
    case Outcome::LIMIT: return "limit";
    case Outcome::RUNNING: break;
  }
  return "running";
}

std::string report_json(const Board& board) {
  nlohmann::json violations = nlohmann::json::array();
  for (const Violation& v : board.violations)
    violations.push_back({{"kind", v.kind}, {"address", v.address}, {"pc", v.pc}, {"detail", v.detail}});
  // Under "cache", the "kernel" entry is the loader phase's trace, since that is when the kernel's
  // lines are handled; under "instructions_by_phase", "kernel" is the kernel phase itself.
  const nlohmann::json report = {
      {"outcome", outcome_name(board.outcome)},
      {"kernel_entered", board.kernel_entered},
      {"fault_address", board.fault_address},
      {"pc", board.stop_pc},
      {"a0", reg(board, UC_MIPS_REG_A0)},
      {"a1", reg(board, UC_MIPS_REG_A1)},
      {"a2", reg(board, UC_MIPS_REG_A2)},
      {"a3", reg(board, UC_MIPS_REG_A3)},
      {"sp", reg(board, UC_MIPS_REG_SP)},
      {"min_sp", board.min_sp},
      {"loader_sp", board.loader_sp},
      {"count", board.cp0_count},
      {"compare", board.cp0_compare},
      {"instructions", board.instructions},
      {"console", board.console},  // bytes that are not UTF-8 come out as U+FFFD
      {"cache", {{"relocation", phase_json(board.cache[PHASE_RELOCATION])},
                 {"kernel", phase_json(board.cache[PHASE_LOADER])}}},
      {"sync_count", board.sync_count},
      {"instructions_by_phase", {{"relocation", board.instructions_by_phase[PHASE_RELOCATION]},
                                 {"loader", board.instructions_by_phase[PHASE_LOADER]},
                                 {"kernel", board.instructions_by_phase[PHASE_KERNEL]}}},
      {"violations", violations},
  };
  // The library's default error handler throws on invalid UTF-8, and the console may hold
  // arbitrary bytes; replacing them lets the report come out anyway.
  return report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

void print_summary(const Board& board) {
  std::fprintf(stderr, "tavrune-sim: %s at pc 0x%08x after %llu instructions (relocation %llu, loader %llu, kernel %llu)",
               outcome_name(board.outcome), board.stop_pc, static_cast<unsigned long long>(board.instructions),
               static_cast<unsigned long long>(board.instructions_by_phase[PHASE_RELOCATION]),
               static_cast<unsigned long long>(board.instructions_by_phase[PHASE_LOADER]),
               static_cast<unsigned long long>(board.instructions_by_phase[PHASE_KERNEL]));
  if (board.outcome == Outcome::FAULT) std::fprintf(stderr, ", fault address 0x%08x", board.fault_address);
  std::fprintf(stderr, "; %llu violation(s)\n", static_cast<unsigned long long>(board.violations_total));
  // With 25 violations, 20 are printed here and the line below counts the other 5.
  for (size_t i = 0; i < board.violations.size() && i < kViolationsOnStderr; ++i) {
    const Violation& v = board.violations[i];
    std::fprintf(stderr, "tavrune-sim: violation %s at 0x%08x (pc 0x%08x): %s\n", v.kind.c_str(), v.address, v.pc,
                 v.detail.c_str());
  }
  if (board.violations_total > kViolationsOnStderr)
    std::fprintf(stderr, "tavrune-sim: %llu more violation(s)%s\n",
                 static_cast<unsigned long long>(board.violations_total - kViolationsOnStderr),
                 board.violations_total > board.violations.size() ? ", not all listed in the report" : "");
}

int exit_status(const Board& board) {
  // These outcomes give 1 whether or not there were violations.
  if (board.outcome == Outcome::FAULT || board.outcome == Outcome::LIMIT) return 1;
  // Uses the total, which also counts violations beyond those listed.
  return board.violations_total == 0 ? 0 : 3;
}
