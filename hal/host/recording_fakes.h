#pragma once
// Recording fakes of the hardware seam, so console/ and boot/ logic runs in host tests.
// Test doubles: no shipped tool links them. Every UART access is logged in order;
// line-status reads take their answers from a script (0x20, "empty", once it runs out);
// cache operations and syncs are logged; the halt and the kernel entry throw, so a test
// observes them and the call never returns.
#include <stdint.h>

#include <deque>
#include <string>
#include <vector>

#include "board/boot_args.h"

struct UartAccess {
  enum Kind { READ_LINE_STATUS, WRITE_TRANSMIT } kind;
  uint32_t value;  // the word read or written
  bool operator==(const UartAccess&) const = default;
};

struct CacheAccess {
  enum Kind { WRITEBACK_INVALIDATE_D, INVALIDATE_I, SYNC } kind;
  uint32_t line;  // 0 for SYNC
  bool operator==(const CacheAccess&) const = default;
};

struct HostHalted {};
struct HostKernelEntered {
  uint32_t entry;
  BootArgs args;
};

namespace host_hal {
extern std::vector<UartAccess> uart_log;
extern std::deque<uint32_t> line_status_script;
extern std::vector<CacheAccess> cache_log;
extern int halt_count;

// Clears the logs and the script, and resets the memory seams (reset_memory()).
void reset();
// The low 8 bits of every transmit write, in order: what the wire carried.
std::string uart_bytes();
}  // namespace host_hal

uint32_t hal_uart_read_line_status();
void hal_uart_write_transmit(uint32_t word);
void hal_cache_writeback_invalidate_d(uint32_t line);
void hal_cache_invalidate_i(uint32_t line);
void hal_sync();
[[noreturn]] void hal_halt();
[[noreturn]] void hal_enter_kernel(uint32_t entry, const BootArgs& args);
