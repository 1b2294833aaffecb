// libFuzzer target: a payload and properties of the fuzzer's choosing, compressed by liblzma
// (which accepts lc + lp <= 4) in one of the three header forms, must decode to DECODE_OK
// with exactly that payload and nothing written behind it. The input: byte 0 picks lc,
// byte 1 lp, byte 2 pb, byte 3 the header form and liblzma's preset; the rest is the
// payload. The decode runs in the target's branching bit form.
#include <stdint.h>
#include <stdlib.h>

#include <algorithm>
#include <vector>

#include "decode/stream_decode.h"
#include "tests/fuzz/boot_header.h"
#include "tests/support/lzma_streams.h"

namespace {
constexpr size_t kChoiceBytes = 4;
constexpr uint32_t kGuardBytes = 64;
constexpr uint8_t kGuardFill = 0xC3;
constexpr uint32_t kDictSize = 1u << 16;  // small: liblzma's set-up stays cheap on every run
constexpr lzma_streams::HeaderForm kForms[] = {lzma_streams::HeaderForm::KNOWN_SIZE,
                                               lzma_streams::HeaderForm::KNOWN_SIZE_WITH_END_MARKER,
                                               lzma_streams::HeaderForm::UNKNOWN_SIZE_WITH_END_MARKER};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kChoiceBytes) return 0;
  StreamProps props;
  props.lc = data[0] % 5;
  props.lp = data[1] % (5 - props.lc);
  props.pb = data[2] % 5;
  const std::vector<uint8_t> payload(data + kChoiceBytes, data + size);
  const std::vector<uint8_t> stream = lzma_streams::encode(payload, props, kForms[data[3] % 3], data[3] / 3 % 10, kDictSize);

  if (!read_boot_header(stream.data(), stream.size())) abort();
  // The all-ones size lets the decoder run up to the load area's size: only the end marker
  // keeps it inside this area, and ASan watches the rest.
  std::vector<uint8_t> out(payload.size() + kGuardBytes, kGuardFill);
  host_hal::load_area = out.data();
  if (stream_decode(zeroed_area.setup, zeroed_area.cursor, zeroed_area.kernel_image_size) != DECODE_OK) abort();
  if (!std::equal(payload.begin(), payload.end(), out.begin())) abort();
  for (size_t i = payload.size(); i < out.size(); ++i) {
    if (out[i] != kGuardFill) abort();
  }
  return 0;
}
