#include "decode/stream_header.h"

#include "board/zeroed_area.h"

namespace {
constexpr uint32_t kSizeHighWordBytes = 4;  // bytes 9..12, the uncompressed size's high word
constexpr uint32_t kPropsLimit = 9 * 5 * 5;  // lc < 9, lp < 5, pb < 5
static_assert(kPropsLimit == 225);
}  // namespace

uint32_t stream_next_byte() {
  StreamCursor& cursor = zeroed_area.cursor;
  cursor.bytes_left -= 1;
  return *cursor.next_ptr++;
}

uint32_t stream_read_header() {
  const uint32_t props_byte = stream_next_byte();
  // One loop for the other twelve bytes, counted down; each of the first eight enters
  // the size at its top, so once the dictionary size has passed through, the size field's
  // four bytes stand in their places. The last four (the size's high word) are dropped.
  uint32_t size = 0;
  for (uint32_t left = kStreamHeaderBytes - 1; left != 0; --left) {
    const uint32_t byte = stream_next_byte();
    if (left > kSizeHighWordBytes) size = (size >> 8) | (byte << 24);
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
