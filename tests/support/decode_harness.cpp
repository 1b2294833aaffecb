/*
 * Decodes one stream between guard pages and hands back the buffers with the result. decode_stream
 * sets up the globals in a fixed order: the cursor feeds the header read, whose properties size
 * the workspace and whose length sizes the output, and then the decoder runs. Because zeroed_area
 * and host_hal are shared, one decode must finish before the next starts.
 */
#include "tests/support/decode_harness.h"

#include <gtest/gtest.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

#include "board/memory_map.h"
#include "board/zeroed_area.h"
#include "decode/stream_decode.h"
#include "decode/stream_header.h"
#include "hal/hal.h"

GuardedRegion::GuardedRegion(size_t size, ExactEdge exact) : size_(size) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  // Rounds up: 5000 bytes with 4096-byte pages take 2 pages, 4 with the guards. A size of 0 leaves
  // just the guards, so mprotect is skipped and data_ must not be accessed.
  const size_t pages = (size + page - 1) / page;
  map_size_ = (pages + 2) * page;
  void* map = mmap(nullptr, map_size_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (map == MAP_FAILED) throw std::runtime_error("mmap failed");
  map_ = static_cast<uint8_t*>(map);
  usable_ = map_ + page;
  usable_size_ = pages * page;
  if (pages != 0 && mprotect(usable_, usable_size_, PROT_READ | PROT_WRITE) != 0) {
    throw std::runtime_error("mprotect failed");
  }
  // END puts those 5000 bytes 3192 into the usable pages, so the first byte past them lies in the
  // guard page.
  data_ = exact == ExactEdge::START ? usable_ : usable_ + usable_size_ - size;
  memset(usable_, kSlackFill, static_cast<size_t>(data_ - usable_));
  memset(data_ + size_, kSlackFill, static_cast<size_t>(usable_ + usable_size_ - (data_ + size_)));
}

GuardedRegion::~GuardedRegion() { munmap(map_, map_size_); }

bool GuardedRegion::slack_intact() const {
  auto holds_fill = [](const uint8_t* from, const uint8_t* to) {
    return std::all_of(from, to, [](uint8_t b) { return b == kSlackFill; });
  };
  return holds_fill(usable_, data_) && holds_fill(data_ + size_, usable_ + usable_size_);
}

std::vector<uint8_t> Decoded::bytes(size_t n) const {
  return std::vector<uint8_t>(out->data(), out->data() + std::min(n, out->size()));
}

// Needs valid properties, since out is null otherwise. A from at or past the end gives true.
bool Decoded::untouched_from(size_t from) const {
  for (size_t i = from; i < out->size(); ++i) {
    if (out->data()[i] != kOutputFill) return false;
  }
  return true;
}

Decoded decode_stream(const std::vector<uint8_t>& stream, const DecodeOptions& options) {
  host_hal::reset_memory();
  GuardedRegion body(stream.size(), ExactEdge::END);
  memcpy(body.data(), stream.data(), stream.size());
  zeroed_area.cursor.next_ptr = body.data();
  zeroed_area.cursor.bytes_left = static_cast<uint32_t>(stream.size());

  Decoded d;
  uint32_t props_byte = stream_read_header();
  d.out_size = zeroed_area.kernel_image_size;
  d.props_valid = stream_split_props(props_byte, zeroed_area.setup.props);
  // Leaves out and workspace null and result at DECODE_DATA_ERROR.
  if (!d.props_valid) return d;
  const StreamProps& props = zeroed_area.setup.props;
  d.workspace = std::make_unique<GuardedRegion>(memory_map::workspace_bytes(props.lc, props.lp),
                                                options.workspace_edge);
  d.out = std::make_unique<GuardedRegion>(std::min(d.out_size, memory_map::kLoadAreaSize), options.output_edge);
  const size_t given = std::min(d.out->size(), options.output_start.size());
  std::copy_n(options.output_start.begin(), given, d.out->data());
  // Without this test, an output_start longer than fill_limit could make the unsigned length below
  // wrap around.
  if (given < options.fill_limit) {
    memset(d.out->data() + given, kOutputFill, std::min(d.out->size(), options.fill_limit) - given);
  }
  host_hal::load_area = d.out->data();
  host_hal::workspace = reinterpret_cast<uint32_t*>(d.workspace->data());
  // The declared size goes in uncapped although out stops at kLoadAreaSize, so the decoder has to
  // keep to that limit itself.
  d.result = stream_decode(zeroed_area.setup, zeroed_area.cursor, zeroed_area.kernel_image_size);
  EXPECT_TRUE(d.out->slack_intact()) << "a write beside the output area";
  EXPECT_TRUE(d.workspace->slack_intact()) << "a write beside the workspace";
  return d;
}
