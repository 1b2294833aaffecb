// Truncated and corrupted streams. Whatever their outcome, the decoder stays inside its
// areas (the harness guards both edges of each), and what it writes before it first reads
// a damaged byte is what the intact stream decodes to: a decoder that writes after a data
// error, or that reads ahead of the bits it decodes, breaks that.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "tests/support/decode_harness.h"
#include "tests/support/lzma_streams.h"
#include "tests/support/symbol_encoder.h"
#include "tests/support/sysroot_payload.h"

namespace {

using Bytes = std::vector<uint8_t>;
using lzma_streams::HeaderForm;

constexpr size_t kHeaderBytes = 13;

const Bytes& small_data() {
  static const Bytes data = [] {
    const Bytes& libs = sysroot_payload::libraries();
    return Bytes(libs.begin() + 300000, libs.begin() + 303000);
  }();
  return data;
}

Bytes small_stream(HeaderForm form) { return lzma_streams::encode(small_data(), {1, 2, 2}, form, 6, 1u << 20); }

// An output area that starts as the complement of the data: every byte the decoder writes
// correctly differs from what was there.
DecodeOptions against(const Bytes& data) {
  DecodeOptions options;
  options.output_start = data;
  for (uint8_t& b : options.output_start) b = static_cast<uint8_t>(~b);
  options.fill_limit = 1u << 16;
  return options;
}

// The output's edge and the workspace's opposite one meet their guard pages exactly.
DecodeOptions placed(ExactEdge output_edge, DecodeOptions options) {
  options.output_edge = output_edge;
  options.workspace_edge = output_edge == ExactEdge::START ? ExactEdge::END : ExactEdge::START;
  return options;
}

// The count of leading output bytes that equal the data.
size_t agreeing_prefix(const Decoded& d, const Bytes& data) {
  const size_t n = std::min(d.out->size(), data.size());
  return static_cast<size_t>(std::mismatch(d.out->data(), d.out->data() + n, data.begin()).first - d.out->data());
}

// The stream cut right before body byte k: the decoder stops at the first bit that needs
// that byte, and writes only correct bytes before it; everything behind them is untouched.
TEST(DamagedStream, TruncatedAtEveryByte) {
  const Bytes& data = small_data();
  for (HeaderForm form : {HeaderForm::KNOWN_SIZE, HeaderForm::KNOWN_SIZE_WITH_END_MARKER}) {
    const Bytes stream = small_stream(form);
    size_t previous = 0;
    for (size_t n = kHeaderBytes; n <= stream.size(); ++n) {
      SCOPED_TRACE(n);
      const DecodeOptions options = against(data);
      const Decoded d = decode_stream(Bytes(stream.begin(), stream.begin() + n), options);
      // Only the last few bytes can go without the output changing: the final range bytes.
      if (n + 5 < stream.size()) {
        EXPECT_EQ(d.result, DECODE_DATA_ERROR);
      }
      const size_t written = agreeing_prefix(d, data);
      EXPECT_TRUE(std::equal(d.out->data() + written, d.out->data() + data.size(),
                             options.output_start.begin() + written));
      EXPECT_GE(written, previous);  // one byte more never decodes less
      previous = written;
    }
    EXPECT_EQ(previous, data.size());
  }
}

TEST(DamagedStream, SeededCorruptions) {
  const Bytes& data = small_data();
  std::mt19937 gen(20240601);
  for (HeaderForm form : {HeaderForm::KNOWN_SIZE, HeaderForm::UNKNOWN_SIZE_WITH_END_MARKER}) {
    const Bytes original = small_stream(form);
    // What the intact stream writes before it needs body byte k, by k.
    std::map<size_t, size_t> written_before;
    for (int round = 0; round < 1500; ++round) {
      Bytes stream = original;
      size_t first_damaged = stream.size();
      const int flips = 1 + static_cast<int>(gen() % 4);
      for (int i = 0; i < flips; ++i) {
        // Keep the properties byte valid, so the body is what gets damaged.
        size_t at = kHeaderBytes + gen() % (stream.size() - kHeaderBytes);
        if (gen() % 8 == 0) {
          at = 5 + gen() % 8;  // sometimes the declared size
        } else {
          first_damaged = std::min(first_damaged, at);
        }
        stream[at] ^= static_cast<uint8_t>(1u << (gen() % 8));
      }
      if (gen() % 4 == 0) {
        stream.resize(kHeaderBytes + gen() % (stream.size() - kHeaderBytes));
        first_damaged = std::min(first_damaged, stream.size());
      }
      SCOPED_TRACE(testing::Message() << "round " << round << ", first damaged byte " << first_damaged);
      auto known = written_before.find(first_damaged);
      if (known == written_before.end()) {
        const Bytes cut(original.begin(), original.begin() + first_damaged);
        const Decoded reference = decode_stream(cut, against(data));
        known = written_before.emplace(first_damaged, agreeing_prefix(reference, data)).first;
      }
      for (ExactEdge edge : {ExactEdge::START, ExactEdge::END}) {
        const Decoded d = decode_stream(stream, placed(edge, against(data)));
        ASSERT_TRUE(d.props_valid);
        // A damaged declared size changes only where the loop stops.
        const size_t same = std::min<size_t>(known->second, d.out->size());
        EXPECT_TRUE(std::equal(data.begin(), data.begin() + same, d.out->data())) << "bytes before the damage";
      }
    }
  }
}

// Streams of symbols the encoder does not check: random matches and repeats whose back
// offsets may run past what was written.
TEST(DamagedStream, RandomSymbolsStayInsideTheOutput) {
  std::mt19937 gen(99);
  for (int round = 0; round < 300; ++round) {
    SymbolEncoder e(gen() % 9, gen() % 5, gen() % 5);
    int symbols = 1 + static_cast<int>(gen() % 60);
    for (int i = 0; i < symbols; ++i) {
      switch (gen() % 5) {
        case 0: e.literal(static_cast<uint8_t>(gen())); break;
        case 1: e.match(gen() % 64, 2 + gen() % 272); break;
        case 2: e.short_repeat(); break;
        case 3: e.long_repeat(gen() % 4, 2 + gen() % 272); break;
        default: e.literal(0); break;
      }
    }
    if (gen() % 3 == 0) e.end_marker();
    const Bytes stream = e.stream(gen() % 400);
    for (ExactEdge edge : {ExactEdge::START, ExactEdge::END}) {
      const Decoded d = decode_stream(stream, placed(edge, {}));
      ASSERT_TRUE(d.props_valid);
      if (d.result == DECODE_OK) {
        // What the model produced up to the first refused symbol is what the decoder wrote.
        size_t n = std::min<size_t>(d.out_size, e.output().size());
        EXPECT_EQ(d.bytes(n), Bytes(e.output().begin(), e.output().begin() + n));
      }
    }
  }
}

}  // namespace
