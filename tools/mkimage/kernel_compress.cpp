#include "tools/mkimage/kernel_compress.h"

#include <lzma.h>
#include <unistd.h>

#include <cstdio>

namespace {

constexpr size_t kChunk = 1u << 20;
constexpr size_t kProgressFrom = 4u << 20;  // smaller kernels are done before a reader looks
constexpr uint32_t kMinDictionary = 4096;
constexpr uint32_t kMaxDictionary = 32u << 20;  // covers the whole load area

// The loader keeps the whole output as its history, so a dictionary as large as the kernel
// costs the board nothing and only helps the ratio.
uint32_t dictionary_for(size_t size) {
  // Doubles from the minimum until the kernel fits or the cap is reached: 5000000 bytes give
  // 8388608.
  uint32_t dict = kMinDictionary;
  while (dict < size && dict < kMaxDictionary) dict <<= 1;
  return dict;
}

// Lowest byte first, as the header needs: 4096 in four bytes is 00 10 00 00.
void append_le(std::vector<uint8_t>& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

CompressResult compress_kernel(const std::vector<uint8_t>& kernel, StreamProps props) {
  CompressResult result;
  lzma_options_lzma opt{};
  lzma_lzma_preset(&opt, LZMA_PRESET_DEFAULT);
  opt.lc = props.lc;
  opt.lp = props.lp;
  opt.pb = props.pb;
  opt.dict_size = dictionary_for(kernel.size());
  // LZMA1EXT without LZMA_LZMA1EXT_ALLOW_EOPM: the size goes in our header, no end marker.
  lzma_filter filters[2] = {{LZMA_FILTER_LZMA1EXT, &opt}, {LZMA_VLI_UNKNOWN, nullptr}};
  lzma_stream strm = LZMA_STREAM_INIT;
  if (lzma_raw_encoder(&strm, filters) != LZMA_OK) {
    result.error = "liblzma refuses lc " + std::to_string(props.lc) + " lp " + std::to_string(props.lp) +
                   " pb " + std::to_string(props.pb) + " (it accepts lc + lp <= 4 only)";
    return result;
  }

  std::vector<uint8_t>& out = result.stream;
  out.push_back(static_cast<uint8_t>((props.pb * 5 + props.lp) * 9 + props.lc));
  append_le(out, opt.dict_size, 4);
  append_le(out, kernel.size(), 8);
  const size_t header = out.size();
  out.resize(header + kernel.size() + kernel.size() / 16 + 65536);
  strm.next_out = out.data() + header;
  strm.avail_out = out.size() - header;

  const bool show = kernel.size() >= kProgressFrom && isatty(STDERR_FILENO);
  size_t fed = 0;
  lzma_ret ret = LZMA_OK;
  while (ret == LZMA_OK) {
    if (strm.avail_in == 0 && fed < kernel.size()) {
      const size_t n = kernel.size() - fed < kChunk ? kernel.size() - fed : kChunk;
      strm.next_in = kernel.data() + fed;
      strm.avail_in = n;
      fed += n;
      if (show) std::fprintf(stderr, "\rcompressing the kernel: %3zu%%", fed * 100 / kernel.size());
    }
    if (strm.avail_out == 0) {
      const size_t used = out.size();
      out.resize(used * 2);
      strm.next_out = out.data() + used;
      strm.avail_out = out.size() - used;
    }
    ret = lzma_code(&strm, fed == kernel.size() ? LZMA_FINISH : LZMA_RUN);
  }
  if (show) std::fprintf(stderr, "\r%*s\r", 30, "");
  out.resize(out.size() - strm.avail_out);
  lzma_end(&strm);
  if (ret != LZMA_STREAM_END) {
    result.stream.clear();
    result.error = "liblzma failed while compressing (code " + std::to_string(ret) + ")";
  }
  return result;
}
