// libFuzzer target: arbitrary bytes as a whole embedded stream, read and decoded as the boot
// does. The output area is exactly the declared size (capped) with guard bytes behind it,
// the workspace exactly the size the properties ask for, so ASan or the guard check catches
// any access outside them. Built twice, in the host's branch-free bit form and in the
// target's branching one (TAVRUNE_BRANCHING_BITS).
#include <stdint.h>
#include <stdlib.h>

#include <vector>

#include "decode/stream_decode.h"
#include "tests/fuzz/boot_header.h"

namespace {
constexpr uint32_t kOutputCap = 1u << 16;
constexpr uint32_t kGuardBytes = 64;
constexpr uint8_t kGuardFill = 0xC3;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 13) return 0;  // the boot never reads a header from fewer bytes
  if (!read_boot_header(data, size)) return 0;

  uint32_t out_size = zeroed_area.kernel_image_size;
  if (out_size > kOutputCap) out_size = kOutputCap;
  std::vector<uint8_t> out(out_size + kGuardBytes, kGuardFill);
  host_hal::load_area = out.data();

  StreamCursor cursor_before = zeroed_area.cursor;
  stream_decode(zeroed_area.setup, zeroed_area.cursor, out_size);

  for (uint32_t i = out_size; i < out.size(); ++i) {
    if (out[i] != kGuardFill) abort();  // a write at or past out_size
  }
  if (zeroed_area.cursor.next_ptr != cursor_before.next_ptr ||
      zeroed_area.cursor.bytes_left != cursor_before.bytes_left ||
      zeroed_area.setup.workspace != host_hal::workspace) {
    abort();
  }
  return 0;
}
