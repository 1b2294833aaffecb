// Round trips through liblzma: streams it encodes, from several kinds of data, under every
// lc/lp/pb it accepts and in all three header forms, decoded here and compared with the input.
#include <gtest/gtest.h>

#include <string.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/decode_harness.h"
#include "tests/support/lzma_streams.h"
#include "tests/support/sysroot_payload.h"

namespace {

using Bytes = std::vector<uint8_t>;
using lzma_streams::HeaderForm;

// The fixed seed makes a failing case repeatable; the cast keeps the low 8 bits of each number.
Bytes random_bytes(size_t n, uint32_t seed) {
  std::mt19937 gen(seed);
  Bytes b(n);
  for (uint8_t& x : b) x = static_cast<uint8_t>(gen());
  return b;
}

Bytes repetitive(size_t n) {
  Bytes b;
  const std::string unit = "abcabcabd";
  while (b.size() < n) {
    b.insert(b.end(), unit.begin(), unit.end());
    // The run length follows the current size, so the runs vary: 9 bytes are followed by 9 z's,
    // then 27 by 27, 63 by 63, and 135 by 135 % 97 = 38.
    b.insert(b.end(), b.size() % 97, 'z');
  }
  // The loop stops at or beyond n, perhaps in mid-run, so the excess is cut here.
  b.resize(n);
  return b;
}

Bytes text(size_t n) {
  const char* words[] = {"the ",  "kernel ", "loader ", "decodes ", "stream ", "into ", "memory ",
                         "and ",  "then ",   "jumps ",  "to ",      "its ",    "entry\n", "board "};
  std::mt19937 gen(7);
  Bytes b;
  while (b.size() < n) {
    // 14 is the number of entries in words and must change with it.
    const char* w = words[gen() % 14];
    b.insert(b.end(), w, w + strlen(w));
  }
  b.resize(n);
  return b;
}

// A slice of the sysroot's libraries: real big-endian MIPS code and data.
const Bytes& mips_code() {
  // Loaded on first use and then shared by all the parameterized cases.
  static const Bytes libs = sysroot_payload::libraries();
  return libs;
}

Bytes mips_slice(size_t offset, size_t n) {
  const Bytes& libs = mips_code();
  // Wrapping the offset keeps offset + n inside the data, so callers may pass large offsets. The
  // libraries must be longer than n, or the modulus would be zero or wrap around.
  offset %= libs.size() - n;
  return Bytes(libs.begin() + offset, libs.begin() + offset + n);
}

// A failed ASSERT leaves this helper but not its caller, so the remaining shapes still run.
void expect_round_trip(const Bytes& data, StreamProps props, HeaderForm form,
                       uint32_t preset = 1) {
  Bytes stream = lzma_streams::encode(data, props, form, preset, 1u << 20);
  Decoded d = decode_stream(stream);
  ASSERT_TRUE(d.props_valid);
  ASSERT_EQ(d.result, DECODE_OK);
  ASSERT_TRUE(d.bytes(data.size()) == data);
  if (form == HeaderForm::KNOWN_SIZE_WITH_END_MARKER) {
    EXPECT_EQ(d.out->size(), data.size());
  }
  // decode_stream fills at most 1 << 20 bytes by default. Beyond that a larger area holds zeros,
  // which untouched_from would take for written bytes.
  if (d.out->size() <= (1u << 20)) {
    EXPECT_TRUE(d.untouched_from(data.size()));
  }
}

const char* form_name(HeaderForm f) {
  switch (f) {
    case HeaderForm::KNOWN_SIZE: return "KnownSize";
    case HeaderForm::KNOWN_SIZE_WITH_END_MARKER: return "KnownSizeEndMarker";
    default: return "UnknownSize";
  }
}

class EveryProperty : public ::testing::TestWithParam<std::tuple<uint32_t, uint32_t, uint32_t, HeaderForm>> {};

TEST_P(EveryProperty, AllDataShapesRoundTrip) {
  auto [lc, lp, pb, form] = GetParam();
  StreamProps props{lc, lp, pb};
  // lp and pb stay below 5, so each triple gets its own seed: lc 1, lp 2, pb 2 gives 25 + 10 + 2 =
  // 37. The seed also moves the code slice, here to 37 * 40961 = 1515557 before wrapping.
  uint32_t seed = lc * 25 + lp * 5 + pb;
  struct Shape {
    const char* name;
    Bytes data;
  } shapes[] = {
      {"empty", {}},
      {"one byte", {0xA7}},
      {"random", random_bytes(3000, seed)},
      {"repetitive", repetitive(20000)},
      {"text", text(12000)},
      {"mips code", mips_slice(seed * 40961, 24000)},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.name);
    expect_round_trip(s.data, props, form);
  }
}

std::vector<std::tuple<uint32_t, uint32_t, uint32_t, HeaderForm>> every_property() {
  std::vector<std::tuple<uint32_t, uint32_t, uint32_t, HeaderForm>> all;
  // liblzma refuses lc + lp above 4, which leaves 15 pairs; with 5 values of pb and 3 header forms
  // that makes 225 cases.
  for (uint32_t lc = 0; lc <= 4; ++lc)
    for (uint32_t lp = 0; lc + lp <= 4; ++lp)
      for (uint32_t pb = 0; pb <= 4; ++pb)
        for (HeaderForm f : {HeaderForm::KNOWN_SIZE, HeaderForm::KNOWN_SIZE_WITH_END_MARKER,
                             HeaderForm::UNKNOWN_SIZE_WITH_END_MARKER})
          all.emplace_back(lc, lp, pb, f);
  return all;
}

// Test names must be unique and free of spaces and punctuation, hence forms like
// lc1lp2pb2KnownSize.
INSTANTIATE_TEST_SUITE_P(Liblzma, EveryProperty, ::testing::ValuesIn(every_property()), [](const auto& info) {
  return "lc" + std::to_string(std::get<0>(info.param)) + "lp" + std::to_string(std::get<1>(info.param)) +
         "pb" + std::to_string(std::get<2>(info.param)) + form_name(std::get<3>(info.param));
});

// A larger piece of real code at mkimage's default properties (lc 1, lp 2, pb 2) and liblzma's
// default preset: long distances, every slot class, the align tree.
TEST(Liblzma, LargeMipsCodeAtTheDefaultProperties) {
  Bytes data = mips_slice(1234567, 600000);
  for (HeaderForm f : {HeaderForm::KNOWN_SIZE, HeaderForm::UNKNOWN_SIZE_WITH_END_MARKER}) {
    SCOPED_TRACE(form_name(f));
    Bytes stream = lzma_streams::encode(data, {1, 2, 2}, f, 6);
    Decoded d = decode_stream(stream);
    ASSERT_EQ(d.result, DECODE_OK);
    // Compares just the data's length, because with an unknown size the output area can be longer
    // than the data.
    ASSERT_TRUE(d.bytes(data.size()) == data);
  }
}

}  // namespace
