// Decoding throughput of this decoder against liblzma's on one kernel-sized stream of real
// MIPS code and data (the large demo kernel: the demo code and the cross toolchain's
// libraries, 16 MiB), compressed at the image's lc 1, lp 2, pb 2.
// One run each, side by side; prints `key: value` lines.
// Usage: tavrune_decode_bench KERNEL
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "board/memory_map.h"
#include "board/zeroed_area.h"
#include "decode/stream_decode.h"
#include "decode/stream_header.h"
#include "hal/host/memory_seams.h"
#include "tests/support/lzma_streams.h"

namespace {

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: tavrune_decode_bench KERNEL\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<uint8_t> payload((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (payload.empty()) {
    fprintf(stderr, "decode_bench: cannot read %s\n", argv[1]);
    return 2;
  }
  std::vector<uint8_t> stream =
      lzma_streams::encode(payload, {1, 2, 2}, lzma_streams::HeaderForm::KNOWN_SIZE, 6);

  // Both outputs are touched once before timing so that neither run pays for page faults.
  std::unique_ptr<uint8_t[]> ours(new uint8_t[memory_map::kLoadAreaSize]);
  for (size_t i = 0; i < memory_map::kLoadAreaSize; i += 4096) ours[i] = 0;
  std::vector<uint8_t> reference(payload.size());

  host_hal::reset_memory();
  host_hal::load_area = ours.get();
  zeroed_area.cursor.next_ptr = stream.data();
  zeroed_area.cursor.bytes_left = static_cast<uint32_t>(stream.size());
  auto start = std::chrono::steady_clock::now();
  bool props_ok = stream_split_props(stream_read_header(), zeroed_area.setup.props);
  DecodeResult result = stream_decode(zeroed_area.setup, zeroed_area.cursor, zeroed_area.kernel_image_size);
  double ours_s = seconds_since(start);
  if (!props_ok || result != DECODE_OK || memcmp(ours.get(), payload.data(), payload.size()) != 0) {
    fprintf(stderr, "decode_bench: our decoder did not reproduce the payload\n");
    return 1;
  }

  start = std::chrono::steady_clock::now();
  bool reference_ok = lzma_streams::reference_decode(stream, reference);
  double liblzma_s = seconds_since(start);
  if (!reference_ok || reference != payload) {
    fprintf(stderr, "decode_bench: liblzma did not reproduce the payload\n");
    return 1;
  }

  double mb = payload.size() / 1e6;
  printf("decode_payload_bytes: %zu\n", payload.size());
  printf("decode_stream_bytes: %zu\n", stream.size());
  printf("decode_host_mb_s: %.1f\n", mb / ours_s);
  printf("decode_liblzma_mb_s: %.1f\n", mb / liblzma_s);
  printf("decode_ratio_vs_liblzma: %.2f\n", liblzma_s / ours_s);
  return 0;
}
