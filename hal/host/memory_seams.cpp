/*
 * Owns the host's memory pointers and two lazily allocated default buffers, which reset_memory()
 * puts back in place after a caller has pointed elsewhere.
 */
#include "hal/host/memory_seams.h"

#include <memory>

#include "board/memory_map.h"
#include "board/zeroed_area.h"

ZeroedArea zeroed_area;

namespace host_hal {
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
  static std::unique_ptr<uint32_t[]> cells(new uint32_t[memory_map::workspace_cells(8, 4)]);
  return cells.get();
}
}  // namespace

// The buffers come back with their old contents; only zeroed_area is overwritten, so a run must
// not expect a blank load area.
void reset_memory() {
  load_area = default_load_area();
  workspace = default_workspace();
  stream_start = nullptr;
  stream_end = nullptr;
  zeroed_area = ZeroedArea{};
}
}  // namespace host_hal
