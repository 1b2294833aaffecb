// libFuzzer target: arbitrary bytes as a whole embedded stream, read and decoded as the boot
// does. The output area is exactly the declared size (capped) with guard bytes behind it,
// the workspace exactly the size the properties ask for, so ASan or the guard check catches
// any access outside them.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "board/memory_map.h"
#include "board/zeroed_area.h"
#include "decode/stream_decode.h"
#include "decode/stream_header.h"
#include "hal/hal.h"

namespace {
constexpr uint32_t kOutputCap = 1u << 16;
constexpr uint32_t kGuardBytes = 64;
constexpr uint8_t kGuardFill = 0xC3;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 13) return 0;  // the boot never reads a header from fewer bytes
  host_hal::reset();
  zeroed_area.cursor.next_ptr = data;
  zeroed_area.cursor.bytes_left = static_cast<uint32_t>(size);
  uint32_t props_byte = stream_read_header();
  if (!stream_split_props(props_byte, zeroed_area.setup.props)) return 0;
  const StreamProps& props = zeroed_area.setup.props;

  uint32_t out_size = zeroed_area.kernel_image_size;
  if (out_size > kOutputCap) out_size = kOutputCap;
  std::vector<uint8_t> out(out_size + kGuardBytes, kGuardFill);
  // One workspace per lc + lp, each exactly sized, kept across runs: allocating up to 12.6 MB
  // on every run would dominate the fuzzer's time.
  static std::vector<uint32_t> workspaces[13];
  std::vector<uint32_t>& workspace = workspaces[props.lc + props.lp];
  if (workspace.empty()) workspace.resize(memory_map::workspace_cells(props.lc, props.lp));
  host_hal::load_area = out.data();
  host_hal::workspace = workspace.data();

  StreamCursor cursor_before = zeroed_area.cursor;
  stream_decode(zeroed_area.setup, zeroed_area.cursor, out_size);

  for (uint32_t i = out_size; i < out.size(); ++i) {
    if (out[i] != kGuardFill) abort();  // a write at or past out_size
  }
  if (zeroed_area.cursor.next_ptr != cursor_before.next_ptr ||
      zeroed_area.cursor.bytes_left != cursor_before.bytes_left ||
      zeroed_area.setup.workspace != workspace.data()) {
    abort();
  }
  return 0;
}
