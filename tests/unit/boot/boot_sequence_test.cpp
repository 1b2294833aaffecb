/*
 * Runs the loader's boot sequence on the host over intact, shortened, corrupted and relabelled
 * LZMA streams, and checks the console bytes, the way the boot ended, the cache operations and the
 * load area. boot() is the common path: it resets the host HAL, points it at a stream, catches the
 * exception that stands for halting or entering the kernel, and copies the results out. load_area
 * and zeroed_area are globals that hold the latest boot's values, so tests look at them before
 * booting again.
 */
#include "boot/boot_sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "board/memory_map.h"
#include "board/zeroed_area.h"
#include "hal/hal.h"
#include "tests/support/lzma_streams.h"

namespace {

const std::string kBanner = "\n\nTavrune kernel loader for AR7XXX/AR9XXX\n";
const std::string kNotice = "Copyright (C) 2026 the Tavrune developers. No warranty.\n";
const std::string kProgress = "Decompressing kernel... ";
const std::string kHalt = "\nSystem halted!\n";
const std::string kStart = "Starting kernel at 80060000...\n\n";

// What the wire carries: a carriage return after every line feed.
std::string wire(const std::string& text) {
  std::string out;
  for (char c : text) {
    out.push_back(c);
    if (c == '\n') out.push_back('\r');
  }
  return out;
}

// A repeatable pattern; mixing in i >> 5 keeps it from repeating every 256 bytes.
std::vector<uint8_t> kernel_bytes(size_t size) {
  std::vector<uint8_t> data(size);
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>((i * 7) ^ (i >> 5));
  return data;
}

// Overwrites header bytes 5 to 12, little-endian, and leaves the body alone, so the header can
// claim a size the data does not have.
void set_declared_size(std::vector<uint8_t>& stream, uint64_t size) {
  for (int i = 0; i < 8; ++i) stream[5 + i] = static_cast<uint8_t>(size >> (8 * i));
}

// The results of one boot, copied so that the next reset cannot change them. If halted is false
// and entered is empty, boot_sequence simply returned.
struct Boot {
  std::string wire;
  bool halted = false;
  std::optional<HostKernelEntered> entered;
  std::vector<CacheAccess> cache_log;
  uint32_t cursor_moved = 0;
};

// Differs from the test kernel's first byte, which is 0, so finding it at the start of the load
// area shows that no kernel byte was written there.
constexpr uint8_t kLoadAreaFill = 0x5A;

Boot boot(const std::vector<uint8_t>& stream, BootArgs args = {{1, 2, 3, 4}}) {
  host_hal::reset();
  // The first 64 KiB are enough to cover the 5000-byte test kernel.
  std::memset(host_hal::load_area, kLoadAreaFill, 1 << 16);
  host_hal::stream_start = stream.data();
  host_hal::stream_end = stream.data() + stream.size();
  Boot result;
  try {
    boot_sequence(args.word[0], args.word[1], args.word[2], args.word[3]);
  } catch (const HostHalted&) {
    result.halted = true;
  } catch (const HostKernelEntered& entered) {
    result.entered = entered;
  }
  result.wire = host_hal::uart_bytes();
  result.cache_log = host_hal::cache_log;
  // How far into the stream the loader has read, counted from the first header byte.
  result.cursor_moved = static_cast<uint32_t>(zeroed_area.cursor.next_ptr - stream.data());
  return result;
}

const std::vector<uint8_t>& kernel() {
  // 5000 is not a multiple of 32: the kernel fills 156 cache lines and 8 bytes of another, so the
  // cache checks also cover a partial last line.
  static const std::vector<uint8_t> data = kernel_bytes(5000);
  return data;
}

const std::vector<uint8_t>& good_stream() {
  static const std::vector<uint8_t> stream =
      lzma_streams::encode(kernel(), lzma_streams::kImageProps, lzma_streams::HeaderForm::KNOWN_SIZE);
  return stream;
}

TEST(BootSequence, SuccessDecodesSyncsTheKernelAndEntersItWithTheArguments) {
  // The last set gives each argument a different value, so that swapped arguments would show.
  const BootArgs arg_sets[] = {
      {{0, 0, 0, 0}},
      {{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}},
      {{3, 0x80F00000, 0x80F00100, 0x81CCCAA0}},
  };
  for (const BootArgs& args : arg_sets) {
    Boot b = boot(good_stream(), args);
    EXPECT_EQ(b.wire, wire(kBanner + kNotice + kProgress + "done!\n" + kStart));
    ASSERT_TRUE(b.entered);
    EXPECT_EQ(b.entered->entry, memory_map::kLoadAddress);
    EXPECT_EQ(0, std::memcmp(b.entered->args.word, args.word, sizeof args.word));
    EXPECT_EQ(0, std::memcmp(host_hal::load_area, kernel().data(), kernel().size()));
    EXPECT_EQ(zeroed_area.kernel_load_addr, memory_map::kLoadAddress);
    // The cache pass: every line of the kernel, data before instruction, no sync.
    const size_t lines = (kernel().size() + 31) / 32;
    // Two operations for each of the (5000 + 31) / 32 = 157 lines make 314, and the last line is
    // at 0x80060000 + 32 * 156 = 0x80061380.
    ASSERT_EQ(b.cache_log.size(), 2 * lines);
    EXPECT_EQ(b.cache_log.front(), (CacheAccess{CacheAccess::WRITEBACK_INVALIDATE_D, 0x80060000}));
    EXPECT_EQ(b.cache_log.back(), (CacheAccess{CacheAccess::INVALIDATE_I, static_cast<uint32_t>(0x80060000 + 32 * (lines - 1))}));
  }
}

TEST(BootSequence, InvalidPropertiesHaltBeforeTheProgressMessage) {
  // The highest valid byte is (4 * 5 + 4) * 9 + 8 = 224, so 225 is the first one past the range.
  for (uint8_t props : {225, 255}) {
    std::vector<uint8_t> stream = good_stream();
    stream[0] = props;
    Boot b = boot(stream);
    EXPECT_TRUE(b.halted);
    EXPECT_EQ(b.wire, wire(kBanner + kNotice + "Incorrect LZMA stream properties!\n" + kHalt)) << int{props};
    // The whole 13-byte header has been consumed by the time the properties are refused.
    EXPECT_EQ(b.cursor_moved, 13u);
    EXPECT_EQ(host_hal::load_area[0], kLoadAreaFill);
  }
}

TEST(BootSequence, PropertiesByte224PassesTheCheck) {
  // lc 8 lp 4 pb 4 on a body that runs out: the progress message shows decoding started.
  std::vector<uint8_t> stream = lzma_streams::header({8, 4, 4}, 1 << 16, 100);
  // Five bytes are what an LZMA range decoder loads at its start, so the input is used up long
  // before the 100 declared bytes.
  stream.insert(stream.end(), {0, 0, 0, 0, 0});
  EXPECT_EQ(stream[0], 224);
  Boot b = boot(stream);
  EXPECT_TRUE(b.halted);
  EXPECT_EQ(b.wire, wire(kBanner + kNotice + kProgress + "failed, data error!\n" + kHalt));
}

TEST(BootSequence, DataErrorsReportFailureAndHalt) {
  std::vector<uint8_t> cut = good_stream();
  cut.resize(cut.size() / 2);
  std::vector<uint8_t> corrupted = good_stream();
  // A code of all ones: the first match flag decodes as 1, a match before any byte exists.
  std::fill(corrupted.begin() + 13, corrupted.begin() + 33, 0xFF);
  // With no body at all, even the range decoder's first bytes are absent.
  std::vector<uint8_t> header_only(good_stream().begin(), good_stream().begin() + 13);
  for (const std::vector<uint8_t>* stream : {&cut, &corrupted, &header_only}) {
    Boot b = boot(*stream);
    EXPECT_TRUE(b.halted);
    EXPECT_FALSE(b.entered);
    EXPECT_EQ(b.wire, wire(kBanner + kNotice + kProgress + "failed, data error!\n" + kHalt));
    // After a failed decode no cache line is touched, as the kernel will not be entered.
    EXPECT_TRUE(b.cache_log.empty());
  }
}

TEST(BootSequence, DeclaredSizeBeyondTheLoadAreaIsRefusedBeforeDecoding) {
  // One byte past the limit, the largest 32-bit size, and all ones, which marks an unknown size: a
  // stream that does not declare its size is refused in the same way.
  for (uint64_t declared : {uint64_t{memory_map::kLoadAreaSize} + 1, uint64_t{0xFFFFFFFF}, ~uint64_t{0}}) {
    std::vector<uint8_t> stream = good_stream();
    set_declared_size(stream, declared);
    Boot b = boot(stream);
    EXPECT_TRUE(b.halted);
    EXPECT_EQ(b.wire, wire(kBanner + kNotice + "Declared kernel size exceeds the load area!\n" + kHalt))
        << declared;
    EXPECT_EQ(host_hal::load_area[0], kLoadAreaFill);
    EXPECT_TRUE(b.cache_log.empty());
  }
}

TEST(BootSequence, DeclaredSizeOfExactlyTheLoadAreaIsDecoded) {
  std::vector<uint8_t> stream = good_stream();
  // The limit itself is accepted; only a larger size is refused.
  set_declared_size(stream, memory_map::kLoadAreaSize);
  Boot b = boot(stream);
  // The body holds far fewer bytes than declared: decoding starts and then runs out.
  EXPECT_EQ(b.wire, wire(kBanner + kNotice + kProgress + "failed, data error!\n" + kHalt));
  // The real 5000 bytes are in place before the input runs out, so a failed boot still leaves
  // decoded data in the load area.
  EXPECT_EQ(0, std::memcmp(host_hal::load_area, kernel().data(), kernel().size()));
}

TEST(BootSequence, EndMarkerBeforeTheDeclaredSizeStillSyncsTheDeclaredSize) {
  std::vector<uint8_t> stream =
      lzma_streams::encode(kernel(), lzma_streams::kImageProps, lzma_streams::HeaderForm::KNOWN_SIZE_WITH_END_MARKER);
  // The marker ends decoding after 5000 bytes, but the header says 6000. The cache pass follows
  // the header, so its last line holds byte 5999: 0x8006176f rounds down to 0x80061760.
  const uint32_t declared = static_cast<uint32_t>(kernel().size()) + 1000;
  set_declared_size(stream, declared);
  Boot b = boot(stream);
  ASSERT_TRUE(b.entered);
  EXPECT_EQ(b.wire, wire(kBanner + kNotice + kProgress + "done!\n" + kStart));
  const uint32_t last_line = (memory_map::kLoadAddress + declared - 1) & ~31u;
  EXPECT_EQ(b.cache_log.back(), (CacheAccess{CacheAccess::INVALIDATE_I, last_line}));
}

TEST(BootSequence, DeclaredSizeZeroTouchesNoLineAndStillStarts) {
  std::vector<uint8_t> stream = lzma_streams::header(lzma_streams::kImageProps, 1 << 16, 0);
  // A body with no symbols still has the five bytes that start the range coder.
  stream.insert(stream.end(), {0, 0, 0, 0, 0});
  Boot b = boot(stream);
  ASSERT_TRUE(b.entered);
  EXPECT_EQ(b.wire, wire(kBanner + kNotice + kProgress + "done!\n" + kStart));
  EXPECT_TRUE(b.cache_log.empty());
}

TEST(BootSequence, CursorCoversTheWholeStreamFromItsFirstByte) {
  std::vector<uint8_t> stream = good_stream();
  stream[0] = 225;  // stops right after the header, leaving the cursor where it stood
  boot(stream);
  // Only the header has been taken, so the remainder shows that the cursor was set up with the
  // full length of the stream.
  EXPECT_EQ(zeroed_area.cursor.bytes_left, stream.size() - 13);
}

}  // namespace
