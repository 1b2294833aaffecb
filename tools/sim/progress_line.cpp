#include "tools/sim/progress_line.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

constexpr uint64_t kInstructionsPerCheck = 1u << 20;  // a few ms of the slowest runs
constexpr std::chrono::milliseconds kRedrawEvery{250};
constexpr double kMiB = 1024.0 * 1024.0;

// The zeroed area's kernel_image_size word (its word 7), where the loader keeps the kernel
// size the stream declares; the zeroed area follows the image area.
constexpr uint32_t kKernelImageSizeOffset = 24;

bool same_terminal(int a, int b) {
  struct stat sa {}, sb {};
  return isatty(a) && isatty(b) && fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_rdev == sb.st_rdev;
}

size_t terminal_columns() {
  winsize size{};
  return ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : 80;
}

// What the console has sent since its last line end: on a shared terminal the status line
// is drawn behind it.
std::string unfinished_console_line(const Board& board) {
  const size_t end = board.console.find_last_of("\r\n");
  return end == std::string::npos ? board.console : board.console.substr(end + 1);
}

// "[tavrune-sim: loader, 5.1 of 16.0 MiB decoded]", or the instructions run so far when
// there is no decode to show.
std::string status_text(const Board& board) {
  static const char* const kPhaseNames[] = {"relocation", "loader", "kernel"};
  char text[96];
  const uint32_t size_word = board.image_area_phys_end + kKernelImageSizeOffset;
  const uint32_t declared = board.phase == PHASE_LOADER && size_word + 4 <= board.options.ram_size
                                ? ram_word(board, size_word)
                                : 0;
  const uint32_t written = board.progress.decoded_bytes;
  if (declared != 0 && declared <= memory_map::kLoadAreaSize && written <= declared) {
    std::snprintf(text, sizeof text, "[tavrune-sim: loader, %.1f of %.1f MiB decoded]", written / kMiB,
                  declared / kMiB);
  } else {
    std::snprintf(text, sizeof text, "[tavrune-sim: %s, %lluM instructions]", kPhaseNames[board.phase],
                  static_cast<unsigned long long>(board.instructions / 1000000));
  }
  return text;
}

}  // namespace

void progress_begin(Board& board) {
  ProgressLine& progress = board.progress;
  progress.next_check = ~uint64_t{0};
  if (!isatty(STDERR_FILENO)) return;
  progress.shared_terminal = same_terminal(STDOUT_FILENO, STDERR_FILENO);
  progress.due = std::chrono::steady_clock::now() + kRedrawEvery;
  progress.next_check = kInstructionsPerCheck;
}

void progress_tick(Board& board) {
  ProgressLine& progress = board.progress;
  progress.next_check = board.instructions + kInstructionsPerCheck;
  const auto now = std::chrono::steady_clock::now();
  if (now < progress.due) return;
  progress.due = now + kRedrawEvery;

  std::string line = progress.shared_terminal ? unfinished_console_line(board) : std::string();
  if (!line.empty() && line.back() != ' ') line += ' ';
  line += status_text(board);
  // A line that wrapped could not be taken back with one carriage return.
  const size_t columns = terminal_columns();
  if (line.size() >= columns) line.resize(columns - 1);
  std::fprintf(stderr, "\r%s\033[K", line.c_str());
  std::fflush(stderr);
  progress.shown = true;
}

void progress_clear(Board& board) {
  ProgressLine& progress = board.progress;
  if (!progress.shown) return;
  progress.shown = false;
  std::fputs("\r\033[K", stderr);
  if (progress.shared_terminal) std::fputs(unfinished_console_line(board).c_str(), stderr);
  std::fflush(stderr);
}
