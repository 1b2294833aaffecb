// tavrune-sim: boots a loader's ELF file on an emulated AR7XXX/AR9XXX board.
#include <cstdio>
#include <fstream>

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

bool write_dump(const Board& board, const DumpRequest& dump, std::string& error) {
  uint32_t phys = 0;
  // The 64-bit sum keeps a large length from wrapping past the RAM limit. A zero length passes and
  // produces an empty file.
  if (!ram_address(board, dump.address, phys) || uint64_t{phys} + dump.length > board.options.ram_size) {
    error = "--dump " + dump.file + ": the range is not inside RAM (kseg0/kseg1)";
    return false;
  }
  std::ofstream out(dump.file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(board.ram + phys), dump.length);
  if (!out) {
    error = dump.file + ": cannot write the dump";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Board board;
  const int parsed = parse_sim_options(argc, argv, board.options);
  // Printing the help is a success, so its result 1 becomes exit status 0, while a bad command
  // line passes its own 2 through.
  if (parsed == 1) return 0;
  if (parsed != 0) return parsed;

  LoadSegment segment;
  std::string error;
  uint32_t entry = 0;
  if (!read_load_segment(board.options.image, segment, error)) return fail(error);
  if (!boot_firmware(board, segment, entry, error)) return fail(error);
  // The hooks need the engine opened by boot_firmware, and installing them after it keeps the boot
  // stub's instructions out of their sight.
  if (!install_board_hooks(board, error)) return fail(error);

  run_board(board, entry);

  // Printed ahead of the files, so the outcome is still shown when a dump or the report fails.
  // Such a failure ends the program with status 2, and the outputs after it are not written.
  print_summary(board);
  for (const DumpRequest& dump : board.options.dumps)
    if (!write_dump(board, dump, error)) return fail(error);
  if (!board.options.report.empty() && !write_report(board, board.options.report, error)) return fail(error);
  return exit_status(board);
}
