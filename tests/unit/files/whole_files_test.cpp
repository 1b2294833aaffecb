/*
 * Runs write_whole_files on real files, links, pipes and a full device, with a fresh folder for
 * each test. The returned text is empty on success, and otherwise holds the path and the system's
 * reason. After a call the tests read the files back and count the folder's entries, because a
 * leftover temporary file would raise that count.
 */
#include "tools/files/whole_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// The span borrows the text, so the string must live until the write returns; the tests keep
// theirs in named variables.
std::span<const uint8_t> bytes_of(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

class WholeFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep parallel runs apart. Leftovers of an earlier run that had
    // the same id are removed before the folder is created.
    dir_ = fs::temp_directory_path() / ("tavrune-whole-file-test-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  std::string read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  size_t entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {})); }

  fs::path dir_;
};

TEST_F(WholeFile, ReplacesTheFilesAndLeavesNothingBesideThem) {
  // The old file is far longer than its replacement, so an overwrite without truncation would
  // leave a tail of x's.
  std::ofstream(path("out.elf")) << std::string(100000, 'x');
  const std::string elf = "new elf", raw = "new raw";
  EXPECT_EQ(write_whole_files({{path("out.elf"), bytes_of(elf)}, {path("out.bin"), bytes_of(raw)}}), "");
  EXPECT_EQ(read("out.elf"), elf);
  EXPECT_EQ(read("out.bin"), raw);
  EXPECT_EQ(entries(), 2u);
  // A new file gets the mode any file would, not the temporary file's private one.
  const mode_t mask = umask(0);
  // umask can be read only by setting it, so the old mask is put back at once. With mask 022 the
  // expected mode is 0644.
  umask(mask);
  EXPECT_EQ(fs::status(path("out.bin")).permissions(), static_cast<fs::perms>(0666 & ~mask));
}

TEST_F(WholeFile, AFailedWriteKeepsEveryOldFileAndRemovesEveryTemporary) {
  std::ofstream(path("out.elf")) << "old elf";
  std::ofstream(path("out.bin")) << "old raw";
  // A child whose files may not grow past 10 bytes: the first output fits, the second
  // fails half way, and neither may be renamed into place.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default this signal kills a process that exceeds the limit. Ignored, it lets the write
    // fail with an error that can be reported.
    signal(SIGXFSZ, SIG_IGN);
    // The limit is set in the child, so the parent can go on writing files of any length.
    const rlimit limit{10, 10};
    setrlimit(RLIMIT_FSIZE, &limit);
    const std::string small = "new", large(1000, 'n');
    const std::string error =
        write_whole_files({{path("out.elf"), bytes_of(small)}, {path("out.bin"), bytes_of(large)}});
    // _exit ends the child without running the test framework's exit handlers or flushing its
    // copied buffers; the verdict travels in the exit status.
    _exit(error == path("out.bin") + ": File too large" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the failure was not reported with its reason";
  EXPECT_EQ(read("out.elf"), "old elf");
  EXPECT_EQ(read("out.bin"), "old raw");
  // The first output's temporary was written in full, yet it must be gone too.
  EXPECT_EQ(entries(), 2u);
}

TEST_F(WholeFile, AFailureInPlaceComesBeforeAnyRename) {
  // /dev/full takes no byte: the file beside it must not appear.
  const std::string elf = "elf";
  // out.elf comes first in the list, so its absence shows that the rename waited for the in-place
  // write.
  EXPECT_EQ(write_whole_files({{path("out.elf"), bytes_of(elf)}, {"/dev/full", bytes_of(elf)}}),
            "/dev/full: No space left on device");
  EXPECT_EQ(entries(), 0u);
}

TEST_F(WholeFile, FollowsALinkAndWritesAPipeInPlace) {
  std::ofstream(path("target.json")) << "old";
  fs::create_symlink(path("target.json"), path("link.json"));
  const std::string text = "new";
  EXPECT_EQ(write_whole_files({{path("link.json"), bytes_of(text)}}), "");
  EXPECT_TRUE(fs::is_symlink(path("link.json")));
  EXPECT_EQ(read("target.json"), "new");

  // A pipe cannot be replaced by a rename, and must not be: it gets the bytes.
  ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
  // Opening a pipe for writing waits for a reader, so the read end is opened first. O_NONBLOCK
  // lets that open return without a writer.
  const int reader = open(path("pipe").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const std::string through = "through";
  EXPECT_EQ(write_whole_files({{path("pipe"), bytes_of(through)}}), "");
  char got[16] = {};
  // The :: is needed because the fixture's own read hides the system call. The zeroed buffer ends
  // the 7 bytes as a string.
  EXPECT_EQ(::read(reader, got, sizeof got), 7);
  EXPECT_STREQ(got, "through");
  close(reader);
  EXPECT_TRUE(fs::is_fifo(path("pipe")));
  // The three entries are the target, the link and the pipe.
  EXPECT_EQ(entries(), 3u);

  // So is a pipe reached as /dev/fd/N (as /dev/stdout is): its link leads to no path.
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  EXPECT_EQ(write_whole_files({{"/dev/fd/" + std::to_string(ends[1]), bytes_of(through)}}), "");
  close(ends[1]);
  EXPECT_EQ(::read(ends[0], got, sizeof got), 7);
  close(ends[0]);
}

TEST_F(WholeFile, AMissingFolderOrADirectoryIsReportedWithItsReason) {
  const std::string x = "x";
  EXPECT_EQ(write_whole_files({{path("no/such/out.json"), bytes_of(x)}}),
            path("no/such/out.json") + ": No such file or directory");
  fs::create_directory(path("folder"));
  EXPECT_EQ(write_whole_files({{path("folder"), bytes_of(x)}}), path("folder") + ": Is a directory");
  // Just the folder made above remains: the missing path was not created, and no temporary file
  // stayed behind.
  EXPECT_EQ(entries(), 1u);
}

}  // namespace
