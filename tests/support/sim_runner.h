#pragma once
// Runs tavrune-sim as a subprocess and collects what it left: exit status, stdout, stderr
// and the --report JSON.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct SimRun {
  int exit_status = -1;
  std::string out;
  std::string err;
  nlohmann::json report;  // null when no report was written
};

std::string sim_image(const std::string& name);  // path of a test image built for these tests
std::string temp_path(const std::string& name);  // a fresh path in the test's temporary directory

// Where the emulator's stderr goes: a file, or a pseudo-terminal (in raw mode, so that
// SimRun::err holds exactly the bytes written to it).
enum class SimStderr { PLAIN_FILE, TERMINAL };

// Runs tavrune-sim IMAGE ARGS... --report FILE (the report is read back when it exists).
SimRun run_sim(const std::string& image, const std::vector<std::string>& args,
               SimStderr stderr_to = SimStderr::PLAIN_FILE);
// Runs tavrune-sim with exactly ARGS (no image and no report added).
SimRun run_sim_raw(const std::vector<std::string>& args, SimStderr stderr_to = SimStderr::PLAIN_FILE);

std::string read_file(const std::string& path);
