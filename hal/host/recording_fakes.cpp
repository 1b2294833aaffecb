/*
 * Keeps the logs and the line-status script behind the hardware calls that loader code makes on
 * the host. A test queues status answers, runs the code, then inspects the logs or catches the
 * thrown type. Call reset() first, since logs and unused answers carry over from one run to the
 * next.
 */
#include "hal/host/recording_fakes.h"

#include "board/memory_map.h"
#include "hal/host/memory_seams.h"

namespace host_hal {
std::vector<UartAccess> uart_log;
std::deque<uint32_t> line_status_script;
std::vector<CacheAccess> cache_log;
int halt_count = 0;

void reset() {
  uart_log.clear();
  line_status_script.clear();
  cache_log.clear();
  halt_count = 0;
  reset_memory();
}

std::string uart_bytes() {
  std::string bytes;
  for (const UartAccess& access : uart_log) {
    // Status reads are in the same log and are skipped; a written word 0x141 gives the byte 0x41.
    if (access.kind == UartAccess::WRITE_TRANSMIT) bytes.push_back(static_cast<char>(access.value & 0xFF));
  }
  return bytes;
}
}  // namespace host_hal

uint32_t hal_uart_read_line_status() {
  uint32_t value = memory_map::kUartTransmitEmpty;
  if (!host_hal::line_status_script.empty()) {
    value = host_hal::line_status_script.front();
    host_hal::line_status_script.pop_front();
  }
  host_hal::uart_log.push_back({UartAccess::READ_LINE_STATUS, value});
  return value;
}

void hal_uart_write_transmit(uint32_t word) {
  host_hal::uart_log.push_back({UartAccess::WRITE_TRANSMIT, word});
}

void hal_cache_writeback_invalidate_d(uint32_t line) {
  host_hal::cache_log.push_back({CacheAccess::WRITEBACK_INVALIDATE_D, line});
}

void hal_cache_invalidate_i(uint32_t line) {
  host_hal::cache_log.push_back({CacheAccess::INVALIDATE_I, line});
}

// Logged among the cache operations, so a test can check where the sync falls between them.
void hal_sync() { host_hal::cache_log.push_back({CacheAccess::SYNC, 0}); }

void hal_halt() {
  ++host_hal::halt_count;
  throw HostHalted{};
}

void hal_enter_kernel(uint32_t entry, const BootArgs& args) { throw HostKernelEntered{entry, args}; }
