#include "tests/e2e/board_decode.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "board/memory_map.h"
#include "tests/e2e/boot_image.h"
#include "tests/support/decode_harness.h"

extern char** environ;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kBehindDeclared = 4096;
constexpr uint32_t kRamFillWord = 0xDEADBEEFu;  // tavrune-sim's fill of RAM outside the image
constexpr uint32_t kRamStep = 1u << 20;
constexpr unsigned kBoardsAtOnce = 4;
constexpr char kSizeError[] = "Declared kernel size exceeds the load area!\n\r";
constexpr char kPropertiesError[] = "Incorrect LZMA stream properties!\n\r";
constexpr char kDataError[] = "failed, data error!\n\r";

uint32_t declared_size(const Bytes& stream) {
  uint32_t size = 0;
  for (int i = 3; i >= 0; --i) size = size << 8 | stream.at(5 + i);
  return size;
}

bool props_valid(const Bytes& stream) { return stream.at(0) < 225; }

uint32_t compared_bytes(const BoardCase& c) {
  if (c.compared_bytes != 0) return c.compared_bytes;
  const uint64_t wanted = uint64_t{declared_size(c.stream)} + kBehindDeclared;
  return static_cast<uint32_t>(std::min<uint64_t>(wanted, memory_map::kLoadAreaSize));
}

// RAM up to the end of the workspace, with room for the loader's code, in whole MiB.
uint32_t ram_bytes(const Bytes& stream) {
  const uint32_t p = props_valid(stream) ? stream[0] : 0;
  const uint64_t end = uint64_t{memory_map::kLinkBase - memory_map::kKseg0Base} + stream.size() + 0x10000 +
                       memory_map::workspace_bytes(p % 9, p / 9 % 5);
  return static_cast<uint32_t>((end + kRamStep - 1) / kRamStep * kRamStep);
}

std::string hex(uint64_t value) {
  char text[24];
  snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
  return text;
}

// Runs a program with its output in files; returns its exit status, or -1.
int run_program(std::vector<std::string> args, const std::string& out_path, const std::string& err_path) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int status = -1;
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&files);
  return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct BoardRun {
  int mkimage_status = -1;
  int sim_status = -1;
  std::string mkimage_err;
  std::string sim_err;
  std::string console;
  nlohmann::json report;
  Bytes image;      // the raw image, loaded at the bottom of the load area
  Bytes load_area;  // the compared part of it, as the run left it
  Bytes workspace;  // the whole probability workspace, as the run left it
};

// mkimage with --force: declared sizes of 0 and above the load area reach the loader's own
// guards.
BoardRun boot(const BoardCase& c, const std::string& dir) {
  std::filesystem::create_directories(dir);
  const std::string stream_path = dir + "/stream.lzma";
  std::ofstream(stream_path, std::ios::binary)
      .write(reinterpret_cast<const char*>(c.stream.data()), static_cast<std::streamsize>(c.stream.size()));
  const std::string ram = hex(ram_bytes(c.stream));
  const uint32_t compared = compared_bytes(c);
  BoardRun run;
  run.mkimage_status = run_program({TAVRUNE_MKIMAGE, "--stream", stream_path, "-o", dir + "/image.elf", "--raw",
                                    dir + "/image.bin", "--ram-size", ram, "--report", dir + "/image.json", "--force"},
                                   dir + "/mkimage.out", dir + "/mkimage.err");
  run.mkimage_err = read_file(dir + "/mkimage.err");
  if (run.mkimage_status != 0) return run;
  // The workspace when the stream's properties give one (the report has no such region
  // otherwise, and the boot never reaches the decoder).
  const nlohmann::json regions = nlohmann::json::parse(read_file(dir + "/image.json")).value("regions", nlohmann::json());
  std::vector<std::string> workspace_dump;
  if (regions.is_object() && regions.contains("workspace") && regions["workspace"].is_object()) {
    const uint32_t start = regions["workspace"]["start"].get<uint32_t>();
    const uint32_t bytes = regions["workspace"]["end"].get<uint32_t>() - start;
    workspace_dump = {"--dump", hex(start) + ":" + std::to_string(bytes) + ":" + dir + "/workspace.bin"};
  }
  // A decoder that runs away stops at the limit instead of holding up the test.
  const uint64_t limit = 20000000 + uint64_t{400} * compared;
  std::vector<std::string> sim = {TAVRUNE_SIM, dir + "/image.elf", "--stop-at-kernel", "--ram-size", ram,
                                   "--max-insns", std::to_string(limit), "--dump",
                                   hex(memory_map::kLoadAddress) + ":" + std::to_string(compared) + ":" + dir + "/load.bin",
                                   "--report", dir + "/report.json"};
  sim.insert(sim.end(), workspace_dump.begin(), workspace_dump.end());
  run.sim_status = run_program(sim, dir + "/console", dir + "/sim.err");
  run.sim_err = read_file(dir + "/sim.err");
  run.console = read_file(dir + "/console");
  const std::string report = read_file(dir + "/report.json");
  if (!report.empty()) run.report = nlohmann::json::parse(report);
  run.image = read_bytes(dir + "/image.bin");
  run.load_area = read_bytes(dir + "/load.bin");
  if (!workspace_dump.empty()) run.workspace = read_bytes(dir + "/workspace.bin");
  return run;
}

std::vector<BoardRun> boot_all(const std::vector<BoardCase>& cases) {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  const std::string base = testing::TempDir() + "board_" + test->test_suite_name() + "_" + test->name() + "/";
  std::vector<BoardRun> runs(cases.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < cases.size(); i = next++) runs[i] = boot(cases[i], base + std::to_string(i));
  };
  std::vector<std::thread> boards;
  for (unsigned i = 0; i < std::min<size_t>(kBoardsAtOnce, cases.size()); ++i) boards.emplace_back(work);
  for (std::thread& t : boards) t.join();
  return runs;
}

// The load area before the boot: the loaded image, then the emulator's fill words (the load
// address is word-aligned, so the fill's phase is the offset's).
Bytes board_start(const Bytes& image, uint32_t n) {
  Bytes area(n);
  for (uint32_t i = 0; i < n; ++i) {
    area[i] = i < image.size() ? image[i] : static_cast<uint8_t>(kRamFillWord >> (8 * (3 - i % 4)));
  }
  return area;
}

// The host's cells as the board holds them: 32-bit words, most significant byte first.
Bytes board_cells(const GuardedRegion& cells) {
  Bytes board(cells.size());
  for (size_t i = 0; i + 4 <= cells.size(); i += 4) {
    uint32_t cell;
    memcpy(&cell, cells.data() + i, 4);
    for (size_t b = 0; b < 4; ++b) board[i + b] = static_cast<uint8_t>(cell >> (24 - 8 * b));
  }
  return board;
}

void expect_case(const BoardCase& c, const BoardRun& run) {
  SCOPED_TRACE(c.name);
  ASSERT_EQ(run.mkimage_status, 0) << run.mkimage_err;
  const uint32_t compared = compared_bytes(c);
  const Bytes start = board_start(run.image, compared);
  Bytes expected = start;
  std::string console = std::string(kLoaderHead);
  bool entered = false;
  if (!props_valid(c.stream)) {
    console += std::string(kPropertiesError) + kHaltLine;
  } else if (declared_size(c.stream) > memory_map::kLoadAreaSize) {
    console += std::string(kSizeError) + kHaltLine;
  } else {
    DecodeOptions options;
    options.output_start = start;
    options.fill_limit = 0;
    const Decoded host = decode_stream(c.stream, options);
    if (c.intact) {
      ASSERT_EQ(host.result, DECODE_OK) << "the host decoder refuses an intact stream";
      ASSERT_TRUE(host.bytes(c.data.size()) == c.data) << "the host decoder's bytes differ from the data";
    }
    std::copy_n(host.out->data(), std::min<size_t>(host.out->size(), compared), expected.begin());
    // The cells are what the decode leaves behind besides the output: every group in its
    // place and every cell as the host's, a damaged stream's at the point where it stopped.
    const Bytes cells = board_cells(*host.workspace);
    if (run.workspace != cells) {
      const size_t n = std::min(run.workspace.size(), cells.size());
      const size_t at = static_cast<size_t>(std::mismatch(run.workspace.begin(), run.workspace.begin() + n, cells.begin()).first -
                                            run.workspace.begin());
      ADD_FAILURE() << "the workspace differs from the host decoder's from cell " << at / 4 << " on ("
                    << run.workspace.size() << " bytes against " << cells.size() << ")";
    }
    entered = host.result == DECODE_OK;
    console += std::string(kProgress) + (entered ? kStartLine : std::string(kDataError) + kHaltLine);
  }
  EXPECT_EQ(run.console, console);
  EXPECT_EQ(run.report.is_object() ? run.report.value("outcome", "") : "no report", entered ? "kernel" : "halted");
  EXPECT_EQ(run.sim_status, 0) << run.sim_err;
  ASSERT_EQ(run.load_area.size(), compared) << run.sim_err;
  const auto differs = std::mismatch(run.load_area.begin(), run.load_area.end(), expected.begin());
  if (differs.first != run.load_area.end()) {
    const size_t at = static_cast<size_t>(differs.first - run.load_area.begin());
    size_t count = 0;
    for (size_t i = 0; i < compared; ++i) count += run.load_area[i] != expected[i];
    ADD_FAILURE() << "load area byte " << at << " (" << hex(memory_map::kLoadAddress + at) << ") is "
                  << hex(*differs.first) << " where the host decoder's area holds " << hex(*differs.second)
                  << (at < declared_size(c.stream) ? "" : " (behind the declared size)") << "; " << count
                  << " bytes differ";
  }
}

}  // namespace

void expect_board_matches_host(const std::vector<BoardCase>& cases) {
  const std::vector<BoardRun> runs = boot_all(cases);
  for (size_t i = 0; i < cases.size(); ++i) expect_case(cases[i], runs[i]);
}
