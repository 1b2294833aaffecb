// Streams the loader must refuse at run time: the exact messages of each outcome, a halt,
// no start message, no cache pass over the kernel and no emulator violation (a write into
// the image area after the relocation would be one).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/e2e/boot_image.h"
#include "tests/support/lzma_streams.h"

namespace {

std::vector<uint8_t> demo_stream(lzma_streams::HeaderForm form = lzma_streams::HeaderForm::KNOWN_SIZE) {
  return lzma_streams::encode(read_bytes(sim_image("demo-kernel.bin")), lzma_streams::kImageProps, form);
}

// Overwrites the size field of the 13-byte LZMA header: one properties byte, four bytes of
// dictionary size, then eight bytes of size, lowest byte first. For 24772609 (0x017A0001) bytes 5
// to 12 become 01 00 7A 01 00 00 00 00. The stream must already hold a whole header.
void declare(std::vector<uint8_t>& stream, uint64_t size) {
  for (int i = 0; i < 8; ++i) stream[5 + i] = static_cast<uint8_t>(size >> (8 * i));
}

TEST(BadStream, HaltsWithTheMessagesOfItsOutcome) {
  const std::string properties = std::string(kLoaderHead) + "Incorrect LZMA stream properties!\n\r" + kHaltLine;
  const std::string data_error = std::string(kLoaderHead) + kProgress + "failed, data error!\n\r" + kHaltLine;
  const std::string too_large =
      std::string(kLoaderHead) + "Declared kernel size exceeds the load area!\n\r" + kHaltLine;
  const struct {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* mkimage_options;
    const std::string& console;
  } cases[] = {
      {"properties 225", [](std::vector<uint8_t>& s) { s[0] = 225; }, "", properties},
      {"properties 255", [](std::vector<uint8_t>& s) { s[0] = 255; }, "", properties},
      {"body cut short", [](std::vector<uint8_t>& s) { s.resize(s.size() - 40); }, "", data_error},
      {"corrupted body", [](std::vector<uint8_t>& s) { std::fill(s.begin() + 13, s.begin() + 33, 0xFF); }, "",
       data_error},
      {"one byte above the load area", [](std::vector<uint8_t>& s) { declare(s, 24772609); }, "--force", too_large},
      {"unknown size", [](std::vector<uint8_t>& s) { declare(s, ~uint64_t{0}); }, "--force", too_large},
      // Shorter than its header: refused before a byte past the stream is read, where the
      // 13th would otherwise come from beyond it and the body end before its start.
      {"cut to 12 bytes", [](std::vector<uint8_t>& s) { s.resize(12); }, "--force", properties},
      {"cut to 1 byte", [](std::vector<uint8_t>& s) { s.resize(1); }, "--force", properties},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> stream = demo_stream();
    c.damage(stream);
    const SimRun run = run_sim(image_from_stream(stream, c.mkimage_options), {});
    EXPECT_EQ(run.out, c.console);
    EXPECT_EQ(run.report["outcome"], "halted");
    EXPECT_FALSE(run.report["kernel_entered"]);
    EXPECT_EQ(run.report["cache"]["kernel"]["writeback_inv_d"]["count"].get<uint32_t>(), 0u);
    EXPECT_TRUE(run.report["violations"].empty()) << run.report["violations"];
  }
}

TEST(BadStream, EndMarkerBeforeTheDeclaredSizeStillStartsTheKernel) {
  std::vector<uint8_t> stream = demo_stream(lzma_streams::HeaderForm::KNOWN_SIZE_WITH_END_MARKER);
  // The end marker now comes 5000 bytes before the declared size is reached.
  const uint32_t declared = static_cast<uint32_t>(read_file(sim_image("demo-kernel.bin")).size()) + 5000;
  declare(stream, declared);
  const SimRun run = run_sim(image_from_stream(stream), {"--args", "1,2,3,4"});
  const std::string head = std::string(kLoaderHead) + kProgress + kStartLine;
  // Only the head is compared exactly, as the demo's own lines follow it.
  EXPECT_EQ(run.out.substr(0, head.size()), head);
  EXPECT_NE(run.out.find("demo: a0=00000001 a1=00000002 a2=00000003 a3=00000004\r\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("demo: idle\r\n"), std::string::npos);
  // The kernel pass covers the declared size, not only the bytes the stream held.
  const nlohmann::json& kernel = run.report["cache"]["kernel"]["invalidate_i"];
  // With 5100 bytes declared, for example, the last byte is at 0x800613EB and its line at
  // 0x800613E0.
  EXPECT_EQ(kernel["last"].get<uint32_t>(), (0x80060000u + declared - 1) & ~31u);
  EXPECT_TRUE(run.report["violations"].empty()) << run.report["violations"];
}

// A stream that declares 0 bytes (only --force embeds it): nothing is decoded over the loaded
// image, so the jump to the kernel entry starts the loader's own loaded copy, which boots
// again, and so on for ever. A legitimate endless run: --max-insns ends it.
TEST(BadStream, DeclaringNoBytesRestartsTheLoaderUntilTheLimit) {
  const std::vector<uint8_t> stream = lzma_streams::encode({}, {}, lzma_streams::HeaderForm::KNOWN_SIZE);
  const SimRun run = run_sim(image_from_stream(stream, "--force"), {"--max-insns", "5000000"});
  EXPECT_EQ(run.exit_status, 1) << run.err;
  EXPECT_EQ(run.report["outcome"], "limit");
  EXPECT_TRUE(run.report["kernel_entered"]);
  const std::string boot = std::string(kLoaderHead) + kProgress + kStartLine;
  ASSERT_GT(run.out.size(), 10 * boot.size());
  for (size_t at = 0; at + boot.size() <= run.out.size(); at += boot.size())
    ASSERT_EQ(run.out.substr(at, boot.size()), boot) << "at " << at;
}

}  // namespace
