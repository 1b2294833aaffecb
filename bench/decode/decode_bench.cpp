// Decoding throughput of this decoder against liblzma's on one kernel-sized stream of real
// MIPS code and data (the large demo kernel: the demo code and the cross toolchain's
// libraries, 16 MiB), compressed at the image's lc 1, lp 2, pb 2.
//
// The machine is shared, and its load changes from one second to the next: a single run of
// each decoder tells more about the neighbours than about the decoders. So the two take turns
// over the same stream, round after round, the one that goes first alternating; each run is
// timed in the CPU time of this thread (time spent waiting for a core does not count), into
// an output buffer that was written just before, and each decoder's best run counts: the
// run that the neighbours disturbed least.
//
// Prints `key: value` lines. Usage: tavrune_decode_bench KERNEL [ROUNDS]
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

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

constexpr int kDefaultRounds = 15;

double thread_seconds() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// One run of our decoder over the whole stream, header included, as the boot reads it.
bool decode_ours(const std::vector<uint8_t>& stream) {
  zeroed_area.cursor.next_ptr = stream.data();
  zeroed_area.cursor.bytes_left = static_cast<uint32_t>(stream.size());
  if (!stream_split_props(stream_read_header(), zeroed_area.setup.props)) return false;
  return stream_decode(zeroed_area.setup, zeroed_area.cursor, zeroed_area.kernel_image_size) == DECODE_OK;
}

// Clears `out`, then times one decode into it and checks that it gave back the payload.
// Returns the seconds taken, or a negative value when the decode failed.
template <typename Decode>
double timed_run(uint8_t* out, const std::vector<uint8_t>& payload, Decode decode) {
  memset(out, 0, payload.size());
  double start = thread_seconds();
  bool ok = decode();
  double seconds = thread_seconds() - start;
  if (!ok || memcmp(out, payload.data(), payload.size()) != 0) return -1;
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc == 3 ? atoi(argv[2]) : kDefaultRounds;
  if ((argc != 2 && argc != 3) || rounds < 1) {
    fprintf(stderr, "usage: tavrune_decode_bench KERNEL [ROUNDS]   (ROUNDS at least 1, default %d)\n",
            kDefaultRounds);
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

  host_hal::reset_memory();
  std::unique_ptr<uint8_t[]> ours(new uint8_t[memory_map::kLoadAreaSize]);
  host_hal::load_area = ours.get();
  std::unique_ptr<uint8_t[]> reference(new uint8_t[payload.size()]);

  double best_ours = 0;
  double best_liblzma = 0;
  for (int round = 0; round < rounds; ++round) {
    for (int turn = 0; turn < 2; ++turn) {
      if ((turn + round) % 2 == 1) {
        double seconds = timed_run(reference.get(), payload, [&] {
          return lzma_streams::reference_decode(stream, reference.get(), payload.size());
        });
        if (seconds < 0) {
          fprintf(stderr, "decode_bench: liblzma did not reproduce the payload\n");
          return 1;
        }
        if (round == 0 || seconds < best_liblzma) best_liblzma = seconds;
      } else {
        double seconds = timed_run(ours.get(), payload, [&] { return decode_ours(stream); });
        if (seconds < 0) {
          fprintf(stderr, "decode_bench: our decoder did not reproduce the payload\n");
          return 1;
        }
        if (round == 0 || seconds < best_ours) best_ours = seconds;
      }
    }
  }

  double mb = payload.size() / 1e6;
  printf("decode_payload_bytes: %zu\n", payload.size());
  printf("decode_stream_bytes: %zu\n", stream.size());
  printf("decode_timing: best of %d interleaved rounds, thread CPU time\n", rounds);
  printf("decode_host_mb_s: %.1f\n", mb / best_ours);
  printf("decode_liblzma_mb_s: %.1f\n", mb / best_liblzma);
  printf("decode_ratio_vs_liblzma: %.2f\n", best_liblzma / best_ours);
  return 0;
}
