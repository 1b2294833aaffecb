// tavrune-sim: boots a loader's ELF file on an emulated AR7XXX/AR9XXX board.
#include <cstdio>
#include <span>
#include <vector>

#include "tools/files/output_check.h"
#include "tools/files/whole_files.h"
#include "tools/sim/board.h"
#include "tools/sim/board_hooks.h"
#include "tools/sim/board_run.h"
#include "tools/sim/elf_segment.h"
#include "tools/sim/firmware.h"
#include "tools/sim/sim_options.h"
#include "tools/sim/sim_report.h"

namespace {

constexpr int kExitBadInput = 2;

// Returns the exit status, so main can report an error and leave in one statement.
int fail(const std::string& message) {
  std::fprintf(stderr, "tavrune-sim: %s\n", message.c_str());
  return kExitBadInput;
}

// Every file the run is to write, checked before the CPU starts, so that a long run does not
// end in a message that it cannot keep its results.
bool outputs_usable(const SimOptions& options, std::string& error) {
  for (const DumpRequest& dump : options.dumps)
    if (!output_path_usable(dump.file, error)) return false;
  return options.report.empty() || output_path_usable(options.report, error);
}

// Releases the CPU and the RAM on every way out of main.
struct BoardRelease {
  Board& board;
  ~BoardRelease() { release_board(board); }
};

}  // namespace

int main(int argc, char** argv) {
  Board board;
  const BoardRelease release{board};
  const int parsed = parse_sim_options(argc, argv, board.options);
  if (parsed == 1) return 0;
  if (parsed != 0) return parsed;

  LoadSegment segment;
  std::string error;
  uint32_t entry = 0;
  if (!read_load_segment(board.options.image, segment, error)) return fail(error);
  if (!outputs_usable(board.options, error)) return fail(error);
  if (!boot_firmware(board, segment, entry, error)) return fail(error);
  if (!install_board_hooks(board, error)) return fail(error);

  run_board(board, entry);

  print_summary(board);
  std::vector<OutputFile> outputs;
  for (const DumpRequest& dump : board.options.dumps) {
    uint32_t phys = 0;
    ram_range(dump.address, dump.length, board.options.ram_size, phys);  // checked with the options
    outputs.push_back({dump.file, {board.ram + phys, dump.length}});
  }
  const std::string report = board.options.report.empty() ? "" : report_json(board);
  if (!board.options.report.empty()) {
    outputs.push_back({board.options.report, {reinterpret_cast<const uint8_t*>(report.data()), report.size()}});
  }
  error = write_whole_files(outputs);
  if (!error.empty()) return fail("cannot write " + error);
  return exit_status(board);
}
