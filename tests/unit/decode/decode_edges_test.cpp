// Streams built symbol by symbol with the test encoder, each aimed at one rule of the
// decoding loop, the repeats and lengths, and the distances and copy.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "board/memory_map.h"
#include "decode/workspace_layout.h"
#include "tests/support/decode_harness.h"
#include "tests/support/symbol_encoder.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes repeat_byte(uint8_t b, size_t n) { return Bytes(n, b); }

struct ScriptCase {
  std::string name;
  uint32_t lc, lp, pb;
  std::function<void(SymbolEncoder&)> script;
  uint32_t declared_size;  // kernel_image_size of the header
  DecodeResult result;
  Bytes output;            // the bytes written; everything behind them must keep the fill
};

// The case's name is all a failure report needs, not a dump of the record.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

// Literals of a given list.
void literals(SymbolEncoder& e, const Bytes& bytes) {
  for (uint8_t b : bytes) e.literal(b);
}

// 0x5A, then each byte the one before with one more bit flipped, from the top bit down.
Bytes one_bit_mismatches() {
  Bytes bytes = {0x5A};
  for (int bit = 7; bit >= 0; --bit) bytes.push_back(static_cast<uint8_t>(bytes.back() ^ (1u << bit)));
  return bytes;
}

// Each of those bytes twice: the literal, then its short repeat.
Bytes one_bit_mismatches_output() {
  Bytes out;
  for (uint8_t b : one_bit_mismatches()) out.insert(out.end(), {b, b});
  return out;
}

std::vector<ScriptCase> script_cases() {
  const Bytes ab = {0x41, 0x42};
  return {
      {"LiteralsThenEndMarkerBeforeTheSize", 3, 0, 2,
       [](SymbolEncoder& e) { literals(e, {1, 2, 3}); e.end_marker(); }, 100, DECODE_OK, {1, 2, 3}},
      {"SizeReachedBeforeTheEndMarker", 3, 0, 2,
       [](SymbolEncoder& e) { literals(e, {1, 2, 3}); e.end_marker(); }, 3, DECODE_OK, {1, 2, 3}},
      {"EndMarkerAsTheFirstSymbol", 3, 0, 2, [](SymbolEncoder& e) { e.end_marker(); }, 50, DECODE_OK, {}},
      {"EndMarkerWithALongLengthUsesSlotTreeThree", 3, 0, 2,
       [](SymbolEncoder& e) { e.literal(7); e.end_marker(7); }, 50, DECODE_OK, {7}},
      {"MatchOfDistanceZeroRepeatsOneByte", 3, 0, 2,
       [](SymbolEncoder& e) { e.literal(0x41); e.match(0, 5); e.literal(0x41); e.literal(0x43); }, 8,
       DECODE_OK, {0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x43}},
      {"MatchReachingBackToByteZero", 3, 0, 2,
       [](SymbolEncoder& e) { e.literal(0x41); e.literal(0x42); e.match(1, 5); }, 7, DECODE_OK,
       {0x41, 0x42, 0x41, 0x42, 0x41, 0x42, 0x41}},
      {"MatchBeyondWrittenIsRefused", 3, 0, 2, [](SymbolEncoder& e) { e.literal(0x41); e.match(1, 5); }, 6,
       DECODE_DATA_ERROR, {0x41}},
      {"NewMatchAsTheFirstSymbolIsRefused", 3, 0, 2, [](SymbolEncoder& e) { e.match(0, 2); }, 2,
       DECODE_DATA_ERROR, {}},
      {"LongRepeatAsTheFirstSymbolIsRefused", 3, 0, 2, [](SymbolEncoder& e) { e.long_repeat(0, 2); }, 2,
       DECODE_DATA_ERROR, {}},
      {"ShortRepeatAsTheFirstSymbolIsRefused", 3, 0, 2, [](SymbolEncoder& e) { e.short_repeat(); }, 2,
       DECODE_DATA_ERROR, {}},
      {"MatchCutAtTheDeclaredSize", 3, 0, 2, [](SymbolEncoder& e) { e.literal(0x41); e.match(0, 10); }, 6,
       DECODE_OK, repeat_byte(0x41, 6)},
      // The copy moves one byte, then two, then four a turn: an even count cut by the size, and
      // an even match whose last byte (0x42, with lc 8 the whole context) the next literal reads.
      {"EvenCountCutAtTheDeclaredSize", 3, 0, 2,
       [ab](SymbolEncoder& e) { literals(e, ab); e.match(1, 10); }, 6, DECODE_OK,
       {0x41, 0x42, 0x41, 0x42, 0x41, 0x42}},
      {"EvenMatchSetsThePreviousByte", 8, 0, 0,
       [ab](SymbolEncoder& e) { literals(e, ab); e.match(1, 4); e.literal(0xC7); }, 7, DECODE_OK,
       {0x41, 0x42, 0x41, 0x42, 0x41, 0x42, 0xC7}},
      // A short repeat leaves state 9, so the next literal is matched against byte 0x41.
      {"ShortRepeatThenMatchedLiteral", 3, 0, 2,
       [](SymbolEncoder& e) { e.literal(0x41); e.short_repeat(); e.literal(0x41); e.literal(0xBE); }, 4,
       DECODE_OK, {0x41, 0x41, 0x41, 0xBE}},
      {"ShortRepeatWritesTheLastByte", 3, 0, 2, [](SymbolEncoder& e) { e.literal(0x41); e.short_repeat(); },
       2, DECODE_OK, {0x41, 0x41}},
      {"LongRepeatOfBackOffsetZero", 3, 0, 2,
       [](SymbolEncoder& e) { e.literal(0x41); e.literal(0x42); e.long_repeat(0, 2); }, 4, DECODE_OK,
       {0x41, 0x42, 0x42, 0x42}},
      // The back offsets start as four ones, so every repeat index first repeats the last byte.
      {"StartBackOffsetsAreAllOne", 3, 0, 2,
       [](SymbolEncoder& e) { e.literal(9); e.long_repeat(3, 2); e.long_repeat(2, 2); e.long_repeat(1, 2); },
       7, DECODE_OK, repeat_byte(9, 7)},
      {"LongestLongRepeat", 3, 0, 2, [](SymbolEncoder& e) { e.literal(0x5A); e.long_repeat(0, 273); }, 274,
       DECODE_OK, repeat_byte(0x5A, 274)},
      // A mismatch in the first matched bit (0x80 against 0x00) sends the rest to the plain cells.
      {"MatchedLiteralMismatchAtTheTopBit", 0, 0, 0,
       [](SymbolEncoder& e) { literals(e, {0x00, 0x00}); e.match(0, 2); e.literal(0x80); e.literal(0x00); },
       6, DECODE_OK, {0, 0, 0, 0, 0x80, 0}},
      // Each literal after a short repeat differs from its match byte in one bit, the top one
      // first: the plain tree takes over after every count of matched bits, odd and even.
      {"MatchedLiteralMismatchAtEveryBit", 0, 0, 0,
       [](SymbolEncoder& e) {
         for (uint8_t b : one_bit_mismatches()) {
           e.literal(b);
           e.short_repeat();
         }
       },
       18, DECODE_OK, one_bit_mismatches_output()},
      {"WholeMatchedLiteralEqualToTheMatchByte", 0, 0, 0,
       [](SymbolEncoder& e) { literals(e, {0x6C, 0x01}); e.match(1, 2); e.literal(0x6C); }, 5, DECODE_OK,
       {0x6C, 0x01, 0x6C, 0x01, 0x6C}},
  };
}

class ScriptedStream : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptedStream, DecodesAsScripted) {
  const ScriptCase& c = GetParam();
  SymbolEncoder e(c.lc, c.lp, c.pb);
  c.script(e);
  Decoded d = decode_stream(e.stream(c.declared_size));
  ASSERT_TRUE(d.props_valid);
  EXPECT_EQ(d.result, c.result);
  EXPECT_EQ(d.bytes(c.output.size()), c.output);
  EXPECT_TRUE(d.untouched_from(c.output.size()));
}

INSTANTIATE_TEST_SUITE_P(Edges, ScriptedStream, ::testing::ValuesIn(script_cases()),
                         [](const auto& info) { return info.param.name; });

// Back offsets (5, 9, 2, 7) and then long repeats of 3, 2, 1 and a new match: each repeat
// copies from the back offset the reordering has brought to the front.
TEST(BackOffsets, ReorderedByEveryRepeat) {
  SymbolEncoder e(3, 0, 2);
  for (int i = 0; i < 40; ++i) e.literal(static_cast<uint8_t>(i * 37 + 1));
  e.match(6, 2);  // back offsets, newest first, become (7, 1, 1, 1)
  e.match(1, 2);  // (2, 7, 1, 1)
  e.match(8, 2);  // (9, 2, 7, 1)
  e.match(4, 2);  // (5, 9, 2, 7)
  e.long_repeat(3, 3);
  e.long_repeat(2, 4);
  e.long_repeat(1, 5);
  e.match(20, 6);
  e.literal(0xEE);
  Decoded d = decode_stream(e.stream());
  EXPECT_EQ(d.result, DECODE_OK);
  EXPECT_EQ(d.bytes(d.out_size), e.output());
}

// Every length boundary (low, mid and high trees) and every distance slot class, under
// every position-state width.
TEST(LengthsAndDistances, EveryBoundaryRoundTrips) {
  const uint32_t lengths[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 17, 18, 100, 273};
  const uint32_t distances[] = {0, 1, 2, 3, 4, 5, 6, 7, 95, 96, 127, 128, 191, 192, 255, 256, 383, 5000, 70000};
  for (uint32_t pb = 0; pb <= 4; ++pb) {
    SymbolEncoder e(0, 2, pb);
    for (int i = 0; i < 80000; ++i) e.literal(static_cast<uint8_t>((i * 2654435761u) >> 13));
    for (uint32_t len : lengths) {
      for (uint32_t dist : distances) {
        e.match(dist, len);
        e.long_repeat(0, len);
        e.short_repeat();
        e.literal(static_cast<uint8_t>(len + dist));
      }
    }
    Decoded d = decode_stream(e.stream());
    EXPECT_EQ(d.result, DECODE_OK) << "pb " << pb;
    EXPECT_TRUE(d.bytes(d.out_size) == e.output()) << "pb " << pb;
  }
}

// Slot 62 with all following bits 1 is distance 0xBFFFFFFF: beyond any output, refused.
TEST(LengthsAndDistances, HugeDistanceIsRefused) {
  SymbolEncoder e(3, 0, 2);
  e.literal(1);
  e.match(0xBFFFFFFFu, 2);
  Decoded d = decode_stream(e.stream(10));
  EXPECT_EQ(d.result, DECODE_DATA_ERROR);
  EXPECT_EQ(d.bytes(1), Bytes{1});
  EXPECT_TRUE(d.untouched_from(1));
}

// lc + lp beyond liblzma's range, up to 12: the literal context picks cells far into the
// workspace, which is sized exactly (a guard page follows it).
TEST(WideProperties, LiteralContextsUpToTwelveBits) {
  const uint32_t props[][3] = {{8, 4, 4}, {8, 0, 0}, {4, 4, 2}, {0, 4, 1}, {5, 3, 3}, {8, 2, 2}};
  for (const auto& p : props) {
    SymbolEncoder e(p[0], p[1], p[2]);
    for (int i = 0; i < 3000; ++i) {
      e.literal(static_cast<uint8_t>((i * 7919u) >> 3));
      if (i % 5 == 4) e.match(i % 3, 2 + i % 7);
      if (i % 11 == 10) e.short_repeat();
    }
    Decoded d = decode_stream(e.stream());
    EXPECT_EQ(d.result, DECODE_OK) << p[0] << " " << p[1];
    EXPECT_TRUE(d.bytes(d.out_size) == e.output()) << p[0] << " " << p[1];
  }
}

TEST(WideProperties, WorkspaceInitSetsEveryCellAndRecordsTheBase) {
  SymbolEncoder e(8, 4, 4);
  Decoded d = decode_stream(e.stream(0));
  EXPECT_EQ(d.result, DECODE_OK);
  const uint32_t* cells = reinterpret_cast<const uint32_t*>(d.workspace->data());
  size_t count = d.workspace->size() / 4;
  ASSERT_EQ(count, 3147574u);
  for (size_t i = 0; i < count; ++i) ASSERT_EQ(cells[i], workspace_layout::kProbInit) << i;
}

TEST(StreamDecode, BodiesOfFiveBytesAndFewer) {
  for (size_t body = 0; body <= 5; ++body) {
    for (uint32_t size : {0u, 1u}) {
      Bytes stream = {0x5D, 0, 0, 1, 0, static_cast<uint8_t>(size), 0, 0, 0, 0, 0, 0, 0};
      for (size_t i = 0; i < body; ++i) stream.push_back(static_cast<uint8_t>(0x33 * i + 0x80));
      Decoded d = decode_stream(stream);
      // Five bytes with nothing to write pass: range is still 0xFFFFFFFF.
      DecodeResult expected = body == 5 && size == 0 ? DECODE_OK : DECODE_DATA_ERROR;
      EXPECT_EQ(d.result, expected) << body << " " << size;
      EXPECT_TRUE(d.untouched_from(0));
    }
  }
}

TEST(StreamDecode, FirstBodyByteNeverMatters) {
  SymbolEncoder e(1, 2, 2);
  for (int i = 0; i < 500; ++i) e.literal(static_cast<uint8_t>(i));
  Bytes stream = e.stream();
  for (int first : {0x00, 0x01, 0x80, 0xFF}) {
    stream[13] = static_cast<uint8_t>(first);
    Decoded d = decode_stream(stream);
    EXPECT_EQ(d.result, DECODE_OK);
    EXPECT_EQ(d.bytes(500), e.output());
  }
}

// The final check: the shortest body that decodes is accepted; one byte less still writes
// every byte, but leaves range below 2^24 with no byte left, and is refused.
TEST(StreamDecode, FinalCheckAtTheShortestBody) {
  int checked = 0;
  for (int seed = 0; seed < 20; ++seed) {
    SymbolEncoder e(1, 2, 2);
    for (int i = 0; i < 200 + seed; ++i) e.literal(static_cast<uint8_t>(i * (seed + 3)));
    Bytes stream = e.stream();
    size_t shortest = stream.size();
    while (shortest > 13 && decode_stream(Bytes(stream.begin(), stream.begin() + shortest - 1)).result == DECODE_OK) {
      --shortest;
    }
    Decoded ok = decode_stream(Bytes(stream.begin(), stream.begin() + shortest));
    ASSERT_EQ(ok.result, DECODE_OK);
    ASSERT_EQ(ok.bytes(ok.out_size), e.output());
    Decoded short_by_one = decode_stream(Bytes(stream.begin(), stream.begin() + shortest - 1));
    EXPECT_EQ(short_by_one.result, DECODE_DATA_ERROR);
    if (short_by_one.bytes(short_by_one.out_size) == e.output()) ++checked;
  }
  EXPECT_GT(checked, 0) << "no seed ended with every byte written and the final check failing";
}

TEST(StreamDecode, TrailingBytesAreIgnored) {
  SymbolEncoder e(3, 0, 2);
  literals(e, {5, 6, 7});
  e.end_marker();  // never reached: the size comes first
  Bytes stream = e.stream(3);
  stream.insert(stream.end(), {0xDE, 0xAD, 0xBE, 0xEF});
  Decoded d = decode_stream(stream);
  EXPECT_EQ(d.result, DECODE_OK);
  EXPECT_EQ(d.bytes(3), (Bytes{5, 6, 7}));
}

// A declared size beyond the load area (an all-ones size among them) decodes while the
// output fits, and fails when the load area is full: nothing is written past it.
TEST(StreamDecode, OutputStopsAtTheEndOfTheLoadArea) {
  SymbolEncoder fits(3, 0, 2);
  literals(fits, {1, 2, 3});
  fits.end_marker();
  Decoded ok = decode_stream(fits.stream(0xFFFFFFFFu));
  EXPECT_EQ(ok.result, DECODE_OK);
  EXPECT_EQ(ok.bytes(3), (Bytes{1, 2, 3}));

  SymbolEncoder overflows(3, 0, 2);
  overflows.literal(0x77);
  while (overflows.output().size() <= memory_map::kLoadAreaSize) overflows.long_repeat(0, 273);
  Decoded d = decode_stream(overflows.stream(uint64_t{memory_map::kLoadAreaSize} + 1), {.output_start = {}, .fill_limit = 0});
  EXPECT_EQ(d.result, DECODE_DATA_ERROR);
  ASSERT_EQ(d.out->size(), memory_map::kLoadAreaSize);  // the guard page follows the last byte
  EXPECT_EQ(d.out->data()[memory_map::kLoadAreaSize - 1], 0x77);
}

}  // namespace
