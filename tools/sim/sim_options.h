#pragma once
// The command line of tavrune-sim.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct DumpRequest {
  uint32_t address;
  uint32_t length;
  std::string file;
  std::string text;  // as given, ADDR:LEN:FILE
};

struct SimOptions {
  std::string image;
  std::array<uint32_t, 4> args{0xA0A0A0A0u, 0xA1A1A1A1u, 0xA2A2A2A2u, 0xA3A3A3A3u};
  uint32_t ram_size = 64u << 20;
  bool enter_at_given = false;
  uint32_t enter_at = 0;
  bool stop_at_kernel = false;
  std::vector<DumpRequest> dumps;
  uint64_t max_insns = 10'000'000'000ull;  // 0: no limit
  std::string report;
  uint32_t status = 0x00400006u;           // BEV | ERL | EXL, as after a reset and a firmware's own exception
  uint32_t config = 0x00000002u;           // only the writable bits take; K0 = 2, uncached
  uint32_t uart_busy = 3;
  bool fill = true;
};

constexpr uint32_t kRamFillWord = 0xDEADBEEFu;
constexpr uint32_t kMaxRamSize = 0x18000000u;  // the UART sits at physical 0x18020000
constexpr uint32_t kMinRamSize = 1u << 20;

// Parses argv into `options`. Returns 0 to run, 1 when --help was printed, 2 on a bad
// command line (the message is already on stderr).
int parse_sim_options(int argc, char** argv, SimOptions& options);
