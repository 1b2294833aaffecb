// Writes the fuzzer's seed corpus: small valid streams from liblzma over a few kinds of data,
// properties and header forms. Usage: tavrune_fuzz_seeds DIR
#include <stdio.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/lzma_streams.h"
#include "tests/support/sysroot_payload.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  using lzma_streams::HeaderForm;
  std::filesystem::create_directories(argv[1]);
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
      HeaderForm form = forms[(i + p) % 3];
      std::vector<uint8_t> stream = lzma_streams::encode(inputs[i], props[p], form, 6, 1u << 16);
      std::string name = std::string(argv[1]) + "/seed-" + std::to_string(i) + "-" + std::to_string(p);
      std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(stream.data()), stream.size());
      ++count;
    }
  }
  printf("fuzz seeds: %d streams in %s\n", count, argv[1]);
  return 0;
}
