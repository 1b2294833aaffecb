#pragma once
// What the loader will make of a stream, read from its 13-byte header the way the loader
// reads it, and the memory map's limits that mkimage holds a stream to.
#include <stdint.h>

#include <string>
#include <vector>

#include "board/stream_records.h"

struct StreamFacts {
  bool has_header = false;     // at least the 13 header bytes
  uint32_t props_byte = 0;
  bool props_valid = false;    // below 225
  StreamProps props{};         // split from props_byte when it is valid
  uint32_t dict_size = 0;
  uint64_t declared_size = 0;  // the header's 64-bit size; the loader keeps its low word
};

StreamFacts read_stream_facts(const std::vector<uint8_t>& stream);

// The limits a stream breaks by itself: too short for its header, no declared size (all
// ones), a declared size above the load area or of 0 bytes. One message per limit, each naming it; empty when none.
std::vector<std::string> stream_limit_breaks(const StreamFacts& facts, size_t stream_bytes);

// Runs the loader's own decoder (its host build) over the stream, as the board would.
// False when it ends in a data error. Only for a stream with a valid header and a
// declared size within the load area.
bool stream_decodes(const std::vector<uint8_t>& stream);
