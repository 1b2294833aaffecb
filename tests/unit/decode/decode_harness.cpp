/*
 * Feeds one stream from memory to the decoder. decode_stream places the bytes in a GuardedRegion,
 * aims the global cursor at them, reads the header and splits the properties. The workspace and
 * output regions come after that, because their sizes depend on the header. The host_hal pointers
 * must be set before stream_decode runs, and as this state is global, calls must not overlap.
 */
#include "tests/unit/decode/decode_harness.h"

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

// The map has one inaccessible page on each side, and data_ is placed so that its end meets the
// upper one. With 4096-byte pages, size 5000 takes 2 pages and data_ starts at 4096 + 8192 - 5000
// = 7288. Size 0 leaves no page accessible.
GuardedRegion::GuardedRegion(size_t size) : size_(size) {
  size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  size_t pages = (size + page - 1) / page;
  map_size_ = (pages + 2) * page;
  void* map = mmap(nullptr, map_size_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (map == MAP_FAILED) throw std::runtime_error("mmap failed");
  map_ = static_cast<uint8_t*>(map);
  if (pages != 0 && mprotect(map_ + page, pages * page, PROT_READ | PROT_WRITE) != 0) {
    throw std::runtime_error("mprotect failed");
  }
  data_ = map_ + page + pages * page - size;
}

GuardedRegion::~GuardedRegion() { munmap(map_, map_size_); }

std::vector<uint8_t> Decoded::bytes(size_t n) const {
  return std::vector<uint8_t>(out->data(), out->data() + std::min(n, out->size()));
}

bool Decoded::untouched_from(size_t from) const {
  for (size_t i = from; i < out->size(); ++i) {
    if (out->data()[i] != kOutputFill) return false;
  }
  return true;
}

Decoded decode_stream(const std::vector<uint8_t>& stream, size_t fill_limit) {
  host_hal::reset();
  GuardedRegion body(stream.size());
  memcpy(body.data(), stream.data(), stream.size());
  zeroed_area.cursor.next_ptr = body.data();
  zeroed_area.cursor.bytes_left = static_cast<uint32_t>(stream.size());

  Decoded d;
  uint32_t props_byte = stream_read_header();
  d.out_size = zeroed_area.kernel_image_size;
  d.props_valid = stream_split_props(props_byte, zeroed_area.setup.props);
  // out and workspace are still null here, so callers must check props_valid before bytes() or
  // untouched_from().
  if (!d.props_valid) return d;
  const StreamProps& props = zeroed_area.setup.props;
  d.workspace = std::make_unique<GuardedRegion>(memory_map::workspace_bytes(props.lc, props.lp));
  d.out = std::make_unique<GuardedRegion>(std::min(d.out_size, memory_map::kLoadAreaSize));
  memset(d.out->data(), kOutputFill, std::min(d.out->size(), fill_limit));
  host_hal::load_area = d.out->data();
  host_hal::workspace = reinterpret_cast<uint32_t*>(d.workspace->data());
  d.result = stream_decode(zeroed_area.setup, zeroed_area.cursor, zeroed_area.kernel_image_size);
  return d;
}
