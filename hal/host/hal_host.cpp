/*
 * Host side of the hardware seam: hardware calls are recorded instead of carried out, and loader
 * code works on ordinary buffers. UART accesses and cache operations go to two separate logs, so
 * order is kept within each log but not between them. The buffer pointers stay null until reset()
 * or a caller sets them, so one of the two must come before loader code uses that memory.
 */
#include "hal/host/hal_host.h"

#include <memory>

#include "board/memory_map.h"
#include "board/zeroed_area.h"

ZeroedArea zeroed_area;

namespace host_hal {
std::vector<UartAccess> uart_log;
std::deque<uint32_t> line_status_script;
std::vector<CacheAccess> cache_log;
int halt_count = 0;
uint8_t* load_area = nullptr;
uint32_t* workspace = nullptr;
const uint8_t* stream_start = nullptr;
const uint8_t* stream_end = nullptr;

namespace {
// Allocated on first use and kept: untouched pages cost nothing.
uint8_t* default_load_area() {
  static std::unique_ptr<uint8_t[]> area(new uint8_t[memory_map::kLoadAreaSize]);
  return area.get();
}
uint32_t* default_workspace() {
  // Sized for lc 8 and lp 4, where workspace_init fills 1846 + (0x300 << 12) = 3147574 cells.
  static std::unique_ptr<uint32_t[]> cells(new uint32_t[memory_map::workspace_cells(8, 4)]);
  return cells.get();
}
}  // namespace

// Repoints the buffers without clearing them, so bytes of an earlier run remain.
void reset() {
  uart_log.clear();
  line_status_script.clear();
  cache_log.clear();
  halt_count = 0;
  load_area = default_load_area();
  workspace = default_workspace();
  stream_start = nullptr;
  stream_end = nullptr;
  zeroed_area = ZeroedArea{};
}

std::string uart_bytes() {
  std::string bytes;
  for (const UartAccess& access : uart_log) {
    if (access.kind == UartAccess::WRITE_TRANSMIT) bytes.push_back(static_cast<char>(access.value & 0xFF));
  }
  return bytes;
}
}  // namespace host_hal

uint32_t hal_uart_read_line_status() {
  uint32_t value = memory_map::kUartTransmitEmpty;
  // Each read uses up one scripted answer, and the log keeps the value handed out.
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

void hal_sync() { host_hal::cache_log.push_back({CacheAccess::SYNC, 0}); }

void hal_halt() {
  // Counted before the throw, because nothing after it runs.
  ++host_hal::halt_count;
  throw HostHalted{};
}

void hal_enter_kernel(uint32_t entry, const BootArgs& args) { throw HostKernelEntered{entry, args}; }
