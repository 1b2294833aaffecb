// Truncated and corrupted streams: the decode may fail or may produce other bytes, but it
// never writes at or past the declared size and never reads past the body's end (the
// harness puts an inaccessible page right behind the output, the body and the workspace).
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/support/lzma_streams.h"
#include "tests/support/symbol_encoder.h"
#include "tests/support/sysroot_payload.h"
#include "tests/unit/decode/decode_harness.h"

namespace {

using Bytes = std::vector<uint8_t>;
using lzma_streams::HeaderForm;

Bytes small_stream(HeaderForm form) {
  const Bytes& libs = sysroot_payload::libraries();
  Bytes data(libs.begin() + 300000, libs.begin() + 303000);
  return lzma_streams::encode(data, {1, 2, 2}, form, 6, 1u << 20);
}

TEST(DamagedStream, TruncatedAtEveryByte) {
  for (HeaderForm form : {HeaderForm::KNOWN_SIZE, HeaderForm::KNOWN_SIZE_WITH_END_MARKER}) {
    Bytes stream = small_stream(form);
    for (size_t n = 13; n < stream.size(); ++n) {
      Decoded d = decode_stream(Bytes(stream.begin(), stream.begin() + n));
      // Only the last few bytes can go without the output changing: the final range bytes.
      if (n + 5 < stream.size()) {
        EXPECT_EQ(d.result, DECODE_DATA_ERROR) << n;
      }
    }
  }
}

TEST(DamagedStream, SeededCorruptions) {
  std::mt19937 gen(20240601);
  for (HeaderForm form : {HeaderForm::KNOWN_SIZE, HeaderForm::UNKNOWN_SIZE_WITH_END_MARKER}) {
    Bytes original = small_stream(form);
    for (int round = 0; round < 1500; ++round) {
      Bytes stream = original;
      int flips = 1 + static_cast<int>(gen() % 4);
      for (int i = 0; i < flips; ++i) {
        // Keep the properties byte valid most of the time, so the body is what gets damaged.
        size_t at = 13 + gen() % (stream.size() - 13);
        if (gen() % 8 == 0) at = 5 + gen() % 8;  // sometimes the declared size
        stream[at] ^= static_cast<uint8_t>(1u << (gen() % 8));
      }
      if (gen() % 4 == 0) stream.resize(13 + gen() % (stream.size() - 13));
      // The output area is exactly the declared size with a guard page behind it, so the
      // check is that this returns at all; the result may be either.
      Decoded d = decode_stream(stream, 1u << 16);
      EXPECT_TRUE(d.result == DECODE_OK || d.result == DECODE_DATA_ERROR || !d.props_valid);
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
    Decoded d = decode_stream(e.stream(gen() % 400));
    ASSERT_TRUE(d.props_valid);
    if (d.result == DECODE_OK) {
      // What the model produced up to the first refused symbol is what the decoder wrote.
      size_t n = std::min<size_t>(d.out_size, e.output().size());
      EXPECT_EQ(d.bytes(n), Bytes(e.output().begin(), e.output().begin() + n));
    }
  }
}

}  // namespace
