// Where the firmware may enter the image: the load address, the link base itself (no copy,
// no cache pass, no sync), and other addresses that keep the overlap limit, kseg1 among them.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/e2e/boot_image.h"
#include "tests/support/lzma_streams.h"

namespace {

std::string hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", value);
  return text;
}

TEST(Entry, BootsFromEveryAllowedAddress) {
  const std::string elf = sim_image("demo-kernel.elf");
  const ImageFacts facts = image_facts(elf);
  const uint32_t area = facts.image_area_end() - 0x81800000u;
  const struct {
    uint32_t address;
    bool relocates;
  } cases[] = {
      {0x80060000u, true},
      {0x81800000u, false},
      {0x80A00010u, true},           // not on a line boundary
      {0x81800000u - area, true},    // the loaded image area ends right at its copy
      {0xA0060000u, true},           // the load address through kseg1
      {0x82000000u, true},           // above the image area
  };
  const std::string expected_start = std::string(kLoaderHead) + kProgress + kStartLine;
  for (const auto& c : cases) {
    SCOPED_TRACE(hex(c.address));
    const SimRun run = run_sim(elf, {"--enter-at", hex(c.address)});
    EXPECT_EQ(run.out.substr(0, expected_start.size()), expected_start);
    EXPECT_NE(run.out.find("demo: idle\r\n"), std::string::npos) << run.out;
    EXPECT_TRUE(run.report["violations"].empty()) << run.report["violations"];
    const nlohmann::json& relocation = run.report["cache"]["relocation"];
    EXPECT_EQ(relocation["writeback_inv_d"]["count"].get<uint32_t>(), c.relocates ? area / 32 : 0);
    EXPECT_EQ(relocation["invalidate_i"]["count"].get<uint32_t>(), c.relocates ? area / 32 : 0);
    EXPECT_EQ(relocation["sync_count"].get<uint32_t>(), c.relocates ? 1u : 0u);
    EXPECT_EQ(run.report["sync_count"].get<uint32_t>(), c.relocates ? 1u : 0u);
    EXPECT_EQ(run.report["instructions_by_phase"]["relocation"].get<uint64_t>() == 0, !c.relocates);
    if (c.relocates) {  // else the loader phase begins at startup, with the firmware's sp
      EXPECT_EQ(run.report["loader_sp"].get<uint32_t>(), facts.first_stack_pointer());
    }
  }
}

TEST(Entry, ZeroedAreaIsClearedOverTheFirmwaresFill) {
  // A stream that stops at its properties byte leaves the decoder's words as startup left
  // them, while RAM outside the loaded segment starts filled with a non-zero pattern.
  std::vector<uint8_t> stream = lzma_streams::encode(read_bytes(sim_image("demo-kernel.bin")),
                                                     lzma_streams::kImageProps, lzma_streams::HeaderForm::KNOWN_SIZE);
  stream[0] = 225;
  const std::string elf = image_from_stream(stream);
  const ImageFacts facts = image_facts(elf);
  const uint32_t zeroed = facts.image_area_end();
  for (uint32_t entry : {0x80060000u, 0x81800000u}) {
    SCOPED_TRACE(hex(entry));
    const std::string dump = temp_path("zeroed.bin");
    const SimRun run = run_sim(elf, {"--enter-at", hex(entry), "--dump", hex(zeroed) + ":32:" + dump});
    ASSERT_EQ(run.report["outcome"], "halted");
    const std::string words = read_file(dump);
    ASSERT_EQ(words.size(), 32u);
    const uint32_t stream_start = facts.stream_start();
    EXPECT_EQ(demo_be32(words, 0), stream.size() - 13);  // bytes_left after the header
    EXPECT_EQ(demo_be32(words, 4), stream_start + 13);   // next_ptr
    for (size_t word = 2; word < 6; ++word) EXPECT_EQ(demo_be32(words, 4 * word), 0u) << "word " << word + 1;
    EXPECT_EQ(demo_be32(words, 24), read_file(sim_image("demo-kernel.bin")).size());  // kernel_image_size
    EXPECT_EQ(demo_be32(words, 28), 0x80060000u);                                   // kernel_load_addr
  }
}

}  // namespace
