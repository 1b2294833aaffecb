// Writes the fuzzers' seed corpora. STREAM_DIR: small valid streams from liblzma over a few
// kinds of data, properties and header forms, for the decode targets. PAYLOAD_DIR: the same
// data as round-trip inputs (four choice bytes, then the payload).
// Usage: tavrune_fuzz_seeds STREAM_DIR PAYLOAD_DIR
#include <stdio.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/lzma_streams.h"
#include "tests/support/sysroot_payload.h"

namespace {

void write_seed(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s STREAM_DIR PAYLOAD_DIR\n", argv[0]);
    return 2;
  }
  using lzma_streams::HeaderForm;
  const std::string stream_dir = argv[1];
  const std::string payload_dir = argv[2];
  std::filesystem::create_directories(stream_dir);
  std::filesystem::create_directories(payload_dir);
  std::vector<uint8_t> libs = sysroot_payload::libraries();
  std::vector<std::vector<uint8_t>> inputs = {
      {},
      {'A'},
      std::vector<uint8_t>(300, 'z'),
      std::vector<uint8_t>(libs.begin() + 4096, libs.begin() + 4096 + 1500),
      std::vector<uint8_t>(libs.begin() + 200000, libs.begin() + 200000 + 6000),
  };
  const StreamProps props[] = {{1, 2, 2}, {3, 0, 2}, {0, 4, 4}, {4, 0, 0}};
  const HeaderForm forms[] = {HeaderForm::KNOWN_SIZE, HeaderForm::KNOWN_SIZE_WITH_END_MARKER,
                              HeaderForm::UNKNOWN_SIZE_WITH_END_MARKER};
  int count = 0;
  for (size_t i = 0; i < inputs.size(); ++i) {
    for (size_t p = 0; p < 4; ++p) {
      const size_t form = (i + p) % 3;
      const std::string name = "/seed-" + std::to_string(i) + "-" + std::to_string(p);
      write_seed(stream_dir + name, lzma_streams::encode(inputs[i], props[p], forms[form], 6, 1u << 16));
      // The round-trip target reads lc, lp and pb modulo their ranges; preset 6 is 18 / 3.
      std::vector<uint8_t> choices = {static_cast<uint8_t>(props[p].lc), static_cast<uint8_t>(props[p].lp),
                                      static_cast<uint8_t>(props[p].pb), static_cast<uint8_t>(18 + form)};
      choices.insert(choices.end(), inputs[i].begin(), inputs[i].end());
      write_seed(payload_dir + name, choices);
      ++count;
    }
  }
  printf("fuzz seeds: %d streams in %s, %d payloads in %s\n", count, argv[1], count, argv[2]);
  return 0;
}
