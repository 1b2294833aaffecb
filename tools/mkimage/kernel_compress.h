#pragma once
// A raw kernel made into an LZMA-alone stream with liblzma: the 13-byte header (properties
// byte, dictionary size, the true 64-bit size) written here, then the LZMA1 body without
// an end marker.
#include <stdint.h>

#include <string>
#include <vector>

#include "board/stream_records.h"

struct CompressResult {
  std::vector<uint8_t> stream;
  std::string error;  // empty on success
};

// Shows a percentage on stderr while it works when stderr is a terminal and the kernel is
// large enough for the wait to be noticed.
CompressResult compress_kernel(const std::vector<uint8_t>& kernel, StreamProps props);
