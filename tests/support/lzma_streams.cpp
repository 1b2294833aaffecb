/*
 * Builds and decodes LZMA-alone streams with liblzma's raw coders, which handle only the body, so
 * the 13-byte header is written and parsed here by hand. Encoding starts the output with the
 * header and lets the coder append after it. Decoding takes the properties, dictionary size and
 * declared size back out of the header and hands them to liblzma as filter options. Both
 * directions get their options from a preset whose stream parameters are then overridden.
 */
#include "tests/support/lzma_streams.h"

#include <lzma.h>

#include <stdexcept>
#include <string>

namespace lzma_streams {
namespace {

constexpr size_t kHeaderBytes = 13;

// The preset is loaded first because it fills the whole structure; the stream's own parameters
// must be set after it or they would be overwritten.
lzma_options_lzma options(StreamProps props, uint32_t preset, uint32_t dict_size) {
  lzma_options_lzma opt{};
  if (lzma_lzma_preset(&opt, preset)) throw std::runtime_error("liblzma: unsupported preset");
  opt.lc = props.lc;
  opt.lp = props.lp;
  opt.pb = props.pb;
  opt.dict_size = dict_size;
  return opt;
}

// Runs a raw coder over all of `in` in one go; the output grows as needed.
void run_coder(lzma_stream& strm, const uint8_t* in, size_t in_size, std::vector<uint8_t>& out,
               size_t out_start) {
  strm.next_in = in;
  strm.avail_in = in_size;
  size_t used = out_start;
  for (;;) {
    // Growing may move the buffer, so next_out is worked out again from `used` on each round. The
    // added constant gives even a header-only vector real room: 13 bytes become 13 * 2 + 65536 =
    // 65562.
    if (out.size() - used < 4096) out.resize(out.size() * 2 + 65536);
    strm.next_out = out.data() + used;
    strm.avail_out = out.size() - used;
    lzma_ret ret = lzma_code(&strm, LZMA_FINISH);
    used = out.size() - strm.avail_out;
    if (ret == LZMA_STREAM_END) break;
    if (ret != LZMA_OK) {
      // lzma_stream is a plain C struct with no destructor, so its memory has to be released
      // before the throw.
      lzma_end(&strm);
      throw std::runtime_error("liblzma: coder failed with code " + std::to_string(ret));
    }
  }
  out.resize(used);
  lzma_end(&strm);
}

// The 64-bit uncompressed size of a stream's header (at least 13 bytes long).
uint64_t declared_size(const std::vector<uint8_t>& stream) {
  uint64_t size = 0;
  // The size is little-endian at bytes 5 to 12, so the loop starts from the highest byte.
  for (int i = 7; i >= 0; --i) size = (size << 8) | stream[5 + i];
  return size;
}

}  // namespace

std::vector<uint8_t> header(StreamProps props, uint32_t dict_size, uint64_t size) {
  std::vector<uint8_t> h;
  // For lc 1, lp 2, pb 2 this is (2 * 5 + 2) * 9 + 1 = 109.
  h.push_back(static_cast<uint8_t>((props.pb * 5 + props.lp) * 9 + props.lc));
  for (int i = 0; i < 4; ++i) h.push_back(static_cast<uint8_t>(dict_size >> (8 * i)));
  for (int i = 0; i < 8; ++i) h.push_back(static_cast<uint8_t>(size >> (8 * i)));
  return h;
}

std::vector<uint8_t> encode(const std::vector<uint8_t>& data, StreamProps props, HeaderForm form,
                            uint32_t preset, uint32_t dict_size) {
  lzma_options_lzma opt = options(props, preset, dict_size);
  // LZMA1EXT without ALLOW_EOPM writes no end marker; LZMA1 always writes one.
  lzma_filter filters[2] = {
      {form == HeaderForm::KNOWN_SIZE ? LZMA_FILTER_LZMA1EXT : LZMA_FILTER_LZMA1, &opt},
      {LZMA_VLI_UNKNOWN, nullptr}};
  lzma_stream strm = LZMA_STREAM_INIT;
  lzma_ret ret = lzma_raw_encoder(&strm, filters);
  if (ret != LZMA_OK) throw std::runtime_error("liblzma: encoder refused the properties");
  uint64_t size = form == HeaderForm::UNKNOWN_SIZE_WITH_END_MARKER ? UINT64_MAX : data.size();
  std::vector<uint8_t> out = header(props, dict_size, size);
  run_coder(strm, data.data(), data.size(), out, kHeaderBytes);
  return out;
}

bool reference_decode(const std::vector<uint8_t>& stream, uint8_t* out, size_t out_size) {
  if (stream.size() < kHeaderBytes) return false;
  uint8_t p = stream[0];
  // Undoes the packing in header(): 109 gives lc 109 % 9 = 1, lp 12 % 5 = 2 and pb 109 / 45 = 2.
  StreamProps props{p % 9u, p / 9u % 5u, p / 45u};
  uint64_t size = declared_size(stream);
  if (size != out_size) return false;
  uint32_t dict_size = 0;
  for (int i = 3; i >= 0; --i) dict_size = (dict_size << 8) | stream[1 + i];
  // liblzma takes no dictionary below 4096 bytes; a larger window than the header names decodes
  // the same data.
  lzma_options_lzma opt = options(props, 6, dict_size < 4096 ? 4096 : dict_size);
  // Without an end marker the body does not say where it stops, so the decoder is told the size
  // here.
  lzma_set_ext_size(opt, size);
  lzma_filter filters[2] = {{LZMA_FILTER_LZMA1EXT, &opt}, {LZMA_VLI_UNKNOWN, nullptr}};
  lzma_stream strm = LZMA_STREAM_INIT;
  if (lzma_raw_decoder(&strm, filters) != LZMA_OK) return false;
  // One call over the whole body into an output buffer of the declared size.
  strm.next_in = stream.data() + kHeaderBytes;
  strm.avail_in = stream.size() - kHeaderBytes;
  strm.next_out = out;
  strm.avail_out = out_size;
  lzma_ret ret = lzma_code(&strm, LZMA_FINISH);
  size_t produced = out_size - strm.avail_out;
  lzma_end(&strm);
  return ret == LZMA_STREAM_END && produced == out_size;
}

bool reference_decode(const std::vector<uint8_t>& stream, std::vector<uint8_t>& out) {
  if (stream.size() < kHeaderBytes) return false;
  uint64_t size = declared_size(stream);
  // All ones means the size is unknown, which leaves nothing to size the buffer by.
  if (size == UINT64_MAX) return false;
  out.assign(size, 0);
  return reference_decode(stream, out.data(), out.size());
}

}  // namespace lzma_streams
