#pragma once
// The 13-byte LZMA-alone header, read through the system's one StreamCursor
// (zeroed_area.cursor), and the split of its properties byte.
#include <stdint.h>

#include "board/stream_records.h"

// Every LZMA-alone stream starts with these: the properties byte, the dictionary size and
// the 64-bit uncompressed size.
constexpr uint32_t kStreamHeaderBytes = 13;

// The next stream byte, zero-extended. Does not test bytes_left: the caller reads no
// more bytes than the cursor holds.
uint32_t stream_next_byte();

// Reads all 13 header bytes (the cursor must hold them), stores the low word of the uncompressed size in
// zeroed_area.kernel_image_size and returns the properties byte, untested.
uint32_t stream_read_header();

// False, writing nothing, for a properties byte of 225 or more; otherwise fills props.
bool stream_split_props(uint32_t props_byte, StreamProps& props);
