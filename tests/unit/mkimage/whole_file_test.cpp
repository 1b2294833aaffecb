/*
 * Exercises write_whole_file on a real directory: replacing a file, failing half way, writing
 * through a link and into a pipe, and a missing folder. An empty return value means success;
 * otherwise it is the path and the system's reason. Counting the directory's entries after each
 * call shows whether a temporary file was left behind.
 */
#include "tools/mkimage/whole_file.h"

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

class WholeFile : public ::testing::Test {
 protected:
  void SetUp() override {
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
  // Counts hidden names too; the empty braces stand for the end iterator.
  size_t entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {})); }

  fs::path dir_;
};

TEST_F(WholeFile, ReplacesTheFileAndLeavesNothingBesideIt) {
  // Much longer than the new text, so leftover old bytes would show.
  std::ofstream(path("out.json")) << std::string(100000, 'x');
  EXPECT_EQ(write_whole_file(path("out.json"), "new"), "");
  EXPECT_EQ(read("out.json"), "new");
  EXPECT_EQ(entries(), 1u);
  // A new file gets the mode any file would, not the temporary file's private one.
  const mode_t mask = umask(0);
  // umask can be read only by setting it, so the old value goes straight back.
  umask(mask);
  // With a mask of 022 this is 0644.
  EXPECT_EQ(fs::status(path("out.json")).permissions(), static_cast<fs::perms>(0666 & ~mask));
}

TEST_F(WholeFile, AFailedWriteKeepsTheOldFileAndRemovesItsTemporary) {
  std::ofstream(path("out.json")) << "old";
  // A child whose files may not grow past 10 bytes: the write fails half way.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default this signal kills the process; ignored, the write fails with an error that can be
    // reported.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{10, 10};
    // Set in the child alone, so the parent can go on writing files.
    setrlimit(RLIMIT_FSIZE, &limit);
    const std::string error = write_whole_file(path("out.json"), std::string(1000, 'n'));
    // The result travels as the exit status, since a failed expectation in the child would not
    // reach the parent. _exit skips the exit handlers and buffers inherited from it.
    _exit(error == path("out.json") + ": File too large" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the failure was not reported with its reason";
  EXPECT_EQ(read("out.json"), "old");
  EXPECT_EQ(entries(), 1u);
}

TEST_F(WholeFile, FollowsALinkAndWritesAPipeInPlace) {
  std::ofstream(path("target.json")) << "old";
  fs::create_symlink(path("target.json"), path("link.json"));
  EXPECT_EQ(write_whole_file(path("link.json"), "new"), "");
  EXPECT_TRUE(fs::is_symlink(path("link.json")));
  EXPECT_EQ(read("target.json"), "new");

  // A pipe cannot be replaced by a rename, and must not be: it gets the bytes.
  ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
  // The reader must exist first, because opening a pipe for writing waits for one. O_NONBLOCK lets
  // this open return without a writer.
  const int reader = open(path("pipe").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(write_whole_file(path("pipe"), "through"), "");
  char got[16] = {};
  // The global read is named explicitly, as the fixture's own hides it. The 7 bytes fit in the
  // pipe's buffer, so the writer was done before this.
  EXPECT_EQ(::read(reader, got, sizeof got), 7);
  EXPECT_STREQ(got, "through");
  close(reader);
  EXPECT_TRUE(fs::is_fifo(path("pipe")));
  EXPECT_EQ(entries(), 3u);
}

TEST_F(WholeFile, AMissingFolderIsReportedWithItsReason) {
  EXPECT_EQ(write_whole_file(path("no/such/out.json"), "x"), path("no/such/out.json") + ": No such file or directory");
  // The missing folders are not created on the way.
  EXPECT_EQ(entries(), 0u);
}

}  // namespace
