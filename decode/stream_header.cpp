#include "decode/stream_header.h"

#include "board/zeroed_area.h"

namespace {
constexpr uint32_t kHeaderBytes = 13;
constexpr uint32_t kSizeFirstByte = 5;  // the low word of the uncompressed size: bytes 5..8
constexpr uint32_t kSizeLastByte = 8;
constexpr uint32_t kPropsLimit = 9 * 5 * 5;  // lc < 9, lp < 5, pb < 5
static_assert(kPropsLimit == 225);
}  // namespace

uint32_t stream_next_byte() {
  StreamCursor& cursor = zeroed_area.cursor;
  cursor.bytes_left -= 1;
  return *cursor.next_ptr++;
}

uint32_t stream_read_header() {
  uint32_t props_byte = stream_next_byte();
  uint32_t size = 0;
  // One loop for the other twelve bytes keeps this small; only bytes 5..8 are kept.
  for (uint32_t offset = 1; offset < kHeaderBytes; ++offset) {
    uint32_t byte = stream_next_byte();
    if (offset >= kSizeFirstByte && offset <= kSizeLastByte) {
      size |= byte << (8 * (offset - kSizeFirstByte));
    }
  }
  zeroed_area.kernel_image_size = size;
  return props_byte;
}

bool stream_split_props(uint32_t props_byte, StreamProps& props) {
  if (props_byte >= kPropsLimit) return false;
  // Repeated subtraction: no divide instruction, and each loop runs at most four times.
  uint32_t p = props_byte;
  uint32_t pb = 0;
  while (p >= 45) {
    p -= 45;
    ++pb;
  }
  uint32_t lp = 0;
  while (p >= 9) {
    p -= 9;
    ++lp;
  }
  props.lc = p;
  props.lp = lp;
  props.pb = pb;
  return true;
}
