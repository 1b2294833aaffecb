#pragma once
// LZMA-alone streams made by liblzma, used as a black box: the test corpus of the decoder,
// the fuzzer's seeds and the benchmark's stream.
#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "board/stream_records.h"

namespace lzma_streams {

enum class HeaderForm {
  KNOWN_SIZE,                   // the true size, no end marker
  KNOWN_SIZE_WITH_END_MARKER,   // the true size, and an end marker after the data
  UNKNOWN_SIZE_WITH_END_MARKER, // size all ones, end marker
};

// The properties tavrune-mkimage compresses a kernel with unless told otherwise.
constexpr StreamProps kImageProps{1, 2, 2};

// The 13-byte header: properties byte, dictionary size, 64-bit uncompressed size.
std::vector<uint8_t> header(StreamProps props, uint32_t dict_size, uint64_t size);

// Compresses `data` into a whole LZMA-alone stream. Throws std::runtime_error when liblzma
// refuses (it accepts lc + lp <= 4 only). A preset below 6 and a small dictionary keep
// encoder start-up cheap for the many small streams of the tests.
std::vector<uint8_t> encode(const std::vector<uint8_t>& data, StreamProps props, HeaderForm form,
                            uint32_t preset = 6, uint32_t dict_size = 8u << 20);

// liblzma's own decoding of the body of a stream of known size without end marker, for the
// benchmark's side-by-side run. Returns false when liblzma reports an error.
bool reference_decode(const std::vector<uint8_t>& stream, std::vector<uint8_t>& out);
// The same into `out_size` bytes at `out`, which must be the declared size: the benchmark
// times the decode alone, into a buffer it has touched beforehand.
bool reference_decode(const std::vector<uint8_t>& stream, uint8_t* out, size_t out_size);

}  // namespace lzma_streams
