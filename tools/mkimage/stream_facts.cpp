/*
 * Judges a compressed stream before it is embedded: its header is split into fields, the fields
 * are held against the load area's limits, and the decoder can be run over the whole stream as a
 * trial. The first two steps work on plain values, while the trial goes through the decoder's
 * global state.
 */
#include "tools/mkimage/stream_facts.h"

#include "board/memory_map.h"
#include "board/zeroed_area.h"
#include "decode/stream_decode.h"
#include "decode/stream_header.h"
#include "hal/host/memory_seams.h"

namespace {
// The size field of a stream that only its end marker ends.
constexpr uint64_t kUnknownSize = ~uint64_t{0};
}  // namespace

StreamFacts read_stream_facts(const std::vector<uint8_t>& stream) {
  StreamFacts facts;
  // Returning here keeps the reads below, up to byte 12, inside the vector; the other fields keep
  // their defaults.
  if (stream.size() < kStreamHeaderBytes) return facts;
  facts.has_header = true;
  facts.props_byte = stream[0];
  facts.props_valid = stream_split_props(facts.props_byte, facts.props);
  // The field is little-endian, so the loop starts at its highest byte: 00 00 80 00 builds up as
  // 0, 0x80, 0x8000, 0x800000.
  for (int i = 3; i >= 0; --i) facts.dict_size = (facts.dict_size << 8) | stream[1 + i];
  for (int i = 7; i >= 0; --i) facts.declared_size = (facts.declared_size << 8) | stream[5 + i];
  return facts;
}

std::vector<std::string> stream_limit_breaks(const StreamFacts& facts, size_t stream_bytes) {
  std::vector<std::string> breaks;
  if (!facts.has_header) {
    breaks.push_back("the stream is " + std::to_string(stream_bytes) +
                     " bytes long, shorter than its 13-byte header");
    return breaks;
  }
  // All ones also exceeds the load area, so this case must be tested first to get its own message.
  if (facts.declared_size == kUnknownSize) {
    breaks.push_back("the stream's header gives no size (all ones, as general-purpose LZMA tools write a "
                     "stream that an end marker ends): the loader needs the kernel's true size in the header, "
                     "and --kernel compresses the raw kernel with it");
  } else if (facts.declared_size > memory_map::kLoadAreaSize) {
    breaks.push_back("the stream declares " + std::to_string(facts.declared_size) +
                     " bytes, more than the load area's " + std::to_string(memory_map::kLoadAreaSize) +
                     " bytes (0x80060000 up to the link base 0x81800000)");
  } else if (facts.declared_size == 0) {
    breaks.push_back("the stream declares a kernel of 0 bytes: the boot would jump back into the "
                     "loader's own loaded copy");
  }
  return breaks;
}

bool stream_decodes(const std::vector<uint8_t>& stream) {
  // The decoder works on the one global zeroed_area, so it is reset before each trial and two
  // trials must not overlap. The cursor has to be set before the header is read, and the header
  // read before the body.
  host_hal::reset_memory();
  zeroed_area.cursor.next_ptr = stream.data();
  zeroed_area.cursor.bytes_left = static_cast<uint32_t>(stream.size());
  const uint32_t props_byte = stream_read_header();
  if (!stream_split_props(props_byte, zeroed_area.setup.props)) return false;
  return stream_decode(zeroed_area.setup, zeroed_area.cursor, zeroed_area.kernel_image_size) == DECODE_OK;
}
