#pragma once
// The emulated board's state: RAM with its per-line cache model, the UART, the run's phase,
// counters and traces. One record, shared by the hook routines through Unicorn's user data.
#include <unicorn/mips.h>
#include <unicorn/unicorn.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "board/memory_map.h"
#include "tools/sim/address_space.h"
#include "tools/sim/sim_options.h"

constexpr uint32_t kUartPhysical = memory_map::kUartBase & kSegmentMask;
constexpr uint32_t kUartPageSize = 0x1000;
constexpr uint32_t kUartThrOffset = memory_map::kUartTransmitHolding - memory_map::kUartBase;
constexpr uint32_t kUartLsrOffset = memory_map::kUartLineStatus - memory_map::kUartBase;
constexpr uint32_t kLsrEmpty = 0x60;  // THRE | TEMT
constexpr uint32_t kLineShift = 5;
static_assert((1u << kLineShift) == memory_map::kCacheLine);
static_assert(kUartPhysical == 0x18020000u && kUartLsrOffset == 0x14);
constexpr size_t kMaxListedViolations = 10000;
// Unicorn never reuses the room of a translation that a store made stale, and once its 1 GiB
// translation cache is full it crashes while flushing it in the middle of a block. Code that
// is rewritten and run again and again (a loader that starts its own loaded copy once more)
// gets there in a minute or less, so the emulator flushes the cache itself, between blocks,
// once blocks of this many bytes of guest code have been translated again: 20 to 40 times as
// much host code, far below the cache's size.
constexpr uint32_t kRetranslatedBytesPerFlush = 8u << 20;

// Per 32-byte line of RAM.
enum LineFlag : uint8_t {
  SCANNED_KSEG0 = 1 << 0,   // its words were searched for traced instructions, fetched via kseg0
  SCANNED_KSEG1 = 1 << 1,   // the same, via kseg1 (Unicorn's code hooks go by virtual address)
  DATA_DIRTY = 1 << 2,      // written through kseg0 since its last Hit_Writeback_Inv_D
  INSTR_STALE = 1 << 3,     // changed since its last Hit_Invalidate_I that followed a write-back
  PHASE_D_PENDING = 1 << 4, // Hit_Writeback_Inv_D in this phase, no Hit_Invalidate_I after it yet
  REPORTED = 1 << 5,        // its incoherence has been reported; quiet until clean again
  MOVES_SP = 1 << 6,        // holds an instruction that may write sp
  RAN_BEFORE = 1 << 7,      // scanned before: a new scan means a store made its code stale
};

enum Phase { PHASE_RELOCATION, PHASE_LOADER, PHASE_KERNEL, PHASE_COUNT };
enum class Outcome { RUNNING, KERNEL, HALTED, FAULT, LIMIT };

struct CacheOpSummary {
  uint64_t count = 0;
  uint32_t first = 0;
  uint32_t last = 0;
};

struct PhaseCacheTrace {
  CacheOpSummary writeback_inv_d;
  CacheOpSummary invalidate_i;
  bool d_before_i = true;
  uint64_t sync_count = 0;
};

struct Violation {
  std::string kind;
  uint32_t address;
  uint32_t pc;
  std::string detail;
};

// The status line a run shows on a terminal (tools/sim/progress_line.h).
struct ProgressLine {
  uint64_t next_check = ~uint64_t{0};  // instruction count of the next look at the clock
  std::chrono::steady_clock::time_point due{};
  bool shared_terminal = false;  // stdout is the same terminal: the console shares the line
  bool shown = false;
  uint32_t decoded_bytes = 0;  // the load area's bytes up to the highest the loader phase wrote
};

struct Board {
  uc_engine* uc = nullptr;
  SimOptions options;
  uint8_t* ram = nullptr;
  std::vector<uint8_t> lines;

  // The image area checked for writes once the loader runs at its link base.
  uint32_t image_area_phys_begin = 0;
  uint32_t image_area_phys_end = 0;

  Phase phase = PHASE_RELOCATION;
  Outcome outcome = Outcome::RUNNING;
  bool kernel_entered = false;
  bool restart_pending = false;  // new code hooks were placed; run the stopped block again
  bool flush_pending = false;    // the translation cache is to be flushed before the restart
  uint32_t retranslated_bytes = 0;  // since the last flush
  uint32_t stop_pc = 0;
  uint32_t fault_address = 0;

  uint32_t block_start = 0;  // the translation block running now
  uint32_t block_size = 0;

  // A block that runs again with no store in between needs no new look at its lines.
  uint64_t write_epoch = 0;
  uint64_t checked_epoch = ~0ull;
  uint32_t checked_block = 0;
  bool checked_block_moves_sp = false;

  std::array<uint64_t, PHASE_COUNT> instructions_by_phase{};
  uint64_t instructions = 0;
  std::array<PhaseCacheTrace, PHASE_COUNT> cache;
  uint64_t sync_count = 0;

  bool sp_sample_pending = false;
  uint32_t min_sp = 0xFFFFFFFFu;
  uint32_t loader_sp = 0;  // at the first instruction of the loader phase

  // CP0 Count and Compare as last written: Unicorn's CPU keeps neither.
  uint32_t cp0_count = 0;
  uint32_t cp0_compare = 0;

  uint32_t uart_busy_reads_left = 0;
  std::string console;
  ProgressLine progress;

  std::unordered_set<uint32_t> hooked_addresses;
  std::vector<Violation> violations;
  uint64_t violations_total = 0;
};

inline bool ram_address(const Board& board, uint32_t address, uint32_t& phys) {
  return ram_range(address, 1, board.options.ram_size, phys);
}

inline uint32_t ram_word(const Board& board, uint32_t phys) {
  const uint8_t* p = board.ram + phys;
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

inline uint32_t read_reg(uc_engine* uc, int reg) {
  uint32_t value = 0;
  uc_reg_read(uc, reg, &value);
  return value;
}

// General-purpose register `number` (0 to 31) as an instruction names it.
inline uint32_t read_gpr(uc_engine* uc, uint32_t number) {
  return number == 0 ? 0 : read_reg(uc, UC_MIPS_REG_0 + static_cast<int>(number));
}

void add_violation(Board& board, const char* kind, uint32_t address, uint32_t pc, std::string detail);
