/*
 * Runs the emulator in a child process and gathers its exit status, output and report once it is
 * gone. run_sim adds the image and the report option around run_sim_raw and parses the report
 * afterwards. Output goes to files named after the running test, or stderr goes to a
 * pseudo-terminal that the parent opens before the fork and drains before it waits. The files are
 * read only after waitpid, when they are complete.
 */
#include "tests/support/sim_runner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

std::string sim_image(const std::string& name) { return std::string(SIM_IMAGES) + "/" + name; }

std::string temp_path(const std::string& name) {
  // Needs a running test, whose names keep the files of different tests apart. Parameterized tests
  // have slashes in their names, which would otherwise be taken for directories.
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string unique = std::string(info->test_suite_name()) + "_" + info->name() + "_" + name;
  for (char& c : unique)
    if (c == '/') c = '_';
  return testing::TempDir() + unique;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

SimRun run_sim_raw(const std::vector<std::string>& args, SimStderr stderr_to) {
  const std::string out_path = temp_path("stdout");
  const std::string err_path = temp_path("stderr");
  std::vector<char*> argv;
  std::string program = TAVRUNE_SIM;
  argv.push_back(program.data());
  // execv wants mutable char pointers, so argv points into these copies, which must stay unchanged
  // until the fork.
  std::vector<std::string> copies = args;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);

  SimRun run;
  int terminal = -1;
  if (stderr_to == SimStderr::TERMINAL) {
    terminal = posix_openpt(O_RDWR | O_NOCTTY);
    if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) {
      ADD_FAILURE() << "no pseudo-terminal";
      return run;
    }
  }
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = terminal < 0 ? open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)
                                 : open(ptsname(terminal), O_RDWR | O_NOCTTY);
    if (terminal >= 0) {
      // Without raw mode the terminal would rewrite the output, for example turning a line feed
      // into carriage return and line feed.
      termios raw{};
      tcgetattr(err, &raw);
      cfmakeraw(&raw);
      tcsetattr(err, TCSANOW, &raw);
      close(terminal);
    }
    dup2(out, 1);
    dup2(err, 2);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and stream buffers inherited
    // from the test process.
    _exit(127);
  }
  if (terminal >= 0) {
    // Read as it comes, so that a full terminal buffer never holds the emulator up; the read
    // fails once the emulator, the terminal's last user, is gone.
    char chunk[4096];
    for (ssize_t got; (got = read(terminal, chunk, sizeof chunk)) != 0;) {
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) break;
      run.err.append(chunk, static_cast<size_t>(got));
    }
    close(terminal);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal has no exit code and is reported as -1.
  run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = read_file(out_path);
  if (terminal < 0) run.err = read_file(err_path);
  return run;
}

SimRun run_sim(const std::string& image, const std::vector<std::string>& args, SimStderr stderr_to) {
  const std::string report_path = temp_path("report.json");
  // The path is the same for each run within one test, so an earlier run's report would otherwise
  // be read as this one's.
  std::remove(report_path.c_str());
  std::vector<std::string> all = {image};
  all.insert(all.end(), args.begin(), args.end());
  all.push_back("--report");
  all.push_back(report_path);
  SimRun run = run_sim_raw(all, stderr_to);
  const std::string text = read_file(report_path);
  if (!text.empty()) run.report = nlohmann::json::parse(text);
  return run;
}
