// The MIPS-built decoder on the emulated board, held case by case to the host decoder:
// every pb, every lc and lp (liblzma's up to lc + lp = 4, the test encoder's beyond), each
// header form, short and long payloads, every kind of symbol, the edges of the decoder's
// rules, streams cut at many points and seeded corruptions, and a kernel that fills the
// load area to its last byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "board/memory_map.h"
#include "tests/e2e/board_decode.h"
#include "tests/support/decode_harness.h"
#include "tests/support/lzma_streams.h"
#include "tests/support/symbol_encoder.h"
#include "tests/support/symbol_mix.h"
#include "tests/support/sysroot_payload.h"

namespace {

using Bytes = std::vector<uint8_t>;
using lzma_streams::HeaderForm;

constexpr size_t kHeaderBytes = 13;
constexpr uint32_t kBehind = 4096;  // compared behind the data when the declared size is far larger

// Real big-endian MIPS code and data from the cross toolchain's sysroot.
Bytes mips_code(size_t offset, size_t n) {
  static const Bytes libs = sysroot_payload::libraries();
  offset %= libs.size() - n;
  return Bytes(libs.begin() + static_cast<ptrdiff_t>(offset), libs.begin() + static_cast<ptrdiff_t>(offset + n));
}

Bytes text(size_t n, uint32_t seed) {
  static const char* const words[] = {"the ", "kernel ", "loader ", "decodes ", "into ", "memory ", "and ",
                                      "jumps ", "to ", "its ", "entry\n", "board ", "0x80060000 "};
  std::mt19937 gen(seed);
  Bytes b;
  while (b.size() < n) {
    const std::string w = words[gen() % 13];
    b.insert(b.end(), w.begin(), w.end());
  }
  b.resize(n);
  return b;
}

void declare(Bytes& stream, uint64_t size) {
  for (int i = 0; i < 8; ++i) stream[5 + i] = static_cast<uint8_t>(size >> (8 * i));
}

std::string props_name(uint32_t lc, uint32_t lp, uint32_t pb) {
  return "lc" + std::to_string(lc) + " lp" + std::to_string(lp) + " pb" + std::to_string(pb);
}

// An intact liblzma stream in one of the header forms. The all-ones size is refused by the
// boot before decoding, so that form goes in declaring exactly the load area: the end
// marker ends the decode long before the clamp.
BoardCase liblzma_case(const std::string& name, const Bytes& data, StreamProps props, HeaderForm form,
                       uint32_t preset = 6) {
  BoardCase c{name, lzma_streams::encode(data, props, form, preset, 1u << 20), data, true, 0};
  if (form == HeaderForm::UNKNOWN_SIZE_WITH_END_MARKER) {
    declare(c.stream, memory_map::kLoadAreaSize);
    c.name += ", all-ones size body declaring the load area";
    c.compared_bytes = static_cast<uint32_t>(data.size()) + kBehind;
  }
  return c;
}

// An intact stream from the test encoder, declaring `declared` bytes (its output when 0):
// what the model wrote, up to the declared size.
BoardCase encoder_case(const std::string& name, SymbolEncoder& e, uint32_t declared = 0) {
  const Bytes& out = e.output();
  const uint32_t size = declared != 0 ? declared : static_cast<uint32_t>(out.size());
  return BoardCase{name, e.stream(size), Bytes(out.begin(), out.begin() + std::min<size_t>(size, out.size())), true, 0};
}

// A stream whose outcome is whatever the host decoder's is.
BoardCase damaged_case(const std::string& name, Bytes stream) { return BoardCase{name, std::move(stream), {}, false, 0}; }

const HeaderForm kForms[] = {HeaderForm::KNOWN_SIZE, HeaderForm::KNOWN_SIZE_WITH_END_MARKER,
                             HeaderForm::UNKNOWN_SIZE_WITH_END_MARKER};
const char* const kFormNames[] = {"known size", "known size and end marker", "all-ones size"};

// liblzma accepts lc + lp <= 4: all 75 of those with every pb, over real code and text.
TEST(BoardDecodeTable, LiblzmaStreamsAtEveryPbAndNarrowContext) {
  std::vector<BoardCase> cases;
  int i = 0;
  for (uint32_t lc = 0; lc <= 4; ++lc) {
    for (uint32_t lp = 0; lc + lp <= 4; ++lp) {
      for (uint32_t pb = 0; pb <= 4; ++pb, ++i) {
        const size_t size = 2000 + 1500 * (i % 5);
        const Bytes data = i % 4 == 3 ? text(size, i) : mips_code(40961u * i, size);
        const int form = i % 3;
        cases.push_back(liblzma_case(props_name(lc, lp, pb) + ", " + kFormNames[form], data, {lc, lp, pb},
                                     kForms[form], i % 2 == 0 ? 6 : 1));
      }
    }
  }
  expect_board_matches_host(cases);
}

// Every lc 0..8 with every lp 0..4, up to lc + lp = 12 and its 12.6 MB workspace: seeded
// mixes of every kind of symbol, some ending in an end marker before the declared size.
TEST(BoardDecodeTable, SymbolMixesAtEveryLcAndLp) {
  std::vector<BoardCase> cases;
  for (uint32_t lc = 0; lc <= 8; ++lc) {
    for (uint32_t lp = 0; lp <= 4; ++lp) {
      const uint32_t pb = (lc + 3 * lp) % 5;
      SymbolEncoder e(lc, lp, pb);
      std::mt19937 gen(100 * lc + lp);
      add_symbol_mix(e, gen, 1200);
      uint32_t declared = 0;
      if ((lc + lp) % 3 == 0) {
        e.end_marker(2 + gen() % 272);
        declared = static_cast<uint32_t>(e.output().size()) + 1 + gen() % 3000;
      }
      cases.push_back(encoder_case(props_name(lc, lp, pb) + (declared ? ", end marker" : ""), e, declared));
    }
  }
  expect_board_matches_host(cases);
}

// Payloads from nothing to a mebibyte in each header form, the all-ones size as it stands
// (the boot refuses it before decoding), an end marker before the declared size, and an
// invalid properties byte.
TEST(BoardDecodeTable, PayloadSizesInEachHeaderForm) {
  std::vector<BoardCase> cases;
  for (size_t size : {size_t{0}, size_t{1}, size_t{2}, size_t{5}, size_t{64}, size_t{200000}, size_t{1} << 20}) {
    const Bytes data = mips_code(size * 7 + 1234567, size);
    const StreamProps props = size < 1000 ? StreamProps{3, 0, 2} : lzma_streams::kImageProps;
    for (int form = 0; form < 3; ++form) {
      cases.push_back(liblzma_case(std::to_string(size) + " bytes, " + kFormNames[form], data, props, kForms[form]));
    }
  }
  const Bytes data = text(3000, 5);
  for (uint64_t declared : {~uint64_t{0}, uint64_t{memory_map::kLoadAreaSize} + 1}) {
    cases.push_back(damaged_case("declares " + std::to_string(declared) + " bytes",
                                 lzma_streams::encode(data, lzma_streams::kImageProps, HeaderForm::UNKNOWN_SIZE_WITH_END_MARKER)));
    declare(cases.back().stream, declared);
    cases.back().compared_bytes = 1u << 16;  // nothing is decoded: the image and the fill
  }
  BoardCase early = liblzma_case("end marker 5000 bytes before the declared size", data, lzma_streams::kImageProps,
                                 HeaderForm::KNOWN_SIZE_WITH_END_MARKER);
  declare(early.stream, data.size() + 5000);
  cases.push_back(early);
  cases.push_back(damaged_case("properties byte 225", lzma_streams::encode(data, lzma_streams::kImageProps, HeaderForm::KNOWN_SIZE)));
  cases.back().stream[0] = 225;
  expect_board_matches_host(cases);
}

// Varied history first: a random start, then copies of it from all over.
void history(SymbolEncoder& e, std::mt19937& gen, size_t literals, size_t total) {
  for (size_t i = 0; i < literals; ++i) e.literal(static_cast<uint8_t>(gen()));
  while (e.output().size() < total) e.match(gen() % e.output().size(), 273);
}

// The distance at each end of every slot that the output reaches, for every length class.
void slot_edges(SymbolEncoder& e) {
  const uint32_t written = static_cast<uint32_t>(e.output().size());
  for (uint32_t slot = 0; slot < 64; ++slot) {
    const uint32_t n = slot < 4 ? 0 : (slot >> 1) - 1;
    const uint32_t first = slot < 4 ? slot : (2 | (slot & 1)) << n;
    const uint32_t last = slot < 4 ? slot : first + ((1u << n) - 1);
    if (first >= written) break;
    for (uint32_t length : {2u, 3u, 4u, 5u, 273u}) {
      e.match(first, length);
      if (last < e.output().size()) e.match(last, length);
    }
  }
}

// Aimed at one rule each: the edges of the back-offset check, the end marker, the copy cut
// at the declared size, overlapping copies, every length and repeat kind, every distance
// slot the output reaches, and the final range check.
TEST(BoardDecodeTable, AimedSymbols) {
  std::vector<BoardCase> cases;
  auto add = [&](const std::string& name, uint32_t declared, auto script, bool intact = true) {
    SymbolEncoder e(3, 0, 2);
    script(e);
    BoardCase c = encoder_case(name, e, declared);
    c.intact = intact;
    if (!intact) c.data.clear();
    cases.push_back(c);
  };
  const bool refused = false;
  add("end marker first", 100, [](SymbolEncoder& e) { e.end_marker(); });
  add("short repeat first", 10, [](SymbolEncoder& e) { e.short_repeat(); }, refused);
  for (uint32_t index = 0; index < 4; ++index) {
    add("long repeat " + std::to_string(index) + " first", 10, [=](SymbolEncoder& e) { e.long_repeat(index, 2); },
        refused);
  }
  add("new match first", 10, [](SymbolEncoder& e) { e.match(0, 2); }, refused);
  add("back offset one beyond written", 10, [](SymbolEncoder& e) {
    e.literal(0x41);
    e.match(1, 5);
  }, refused);
  add("back offset equal to written", 0, [](SymbolEncoder& e) {
    e.literal(0x41);
    e.literal(0x42);
    e.match(1, 5);
  });
  add("slot 62 with all bits set", 10, [](SymbolEncoder& e) {
    e.literal(1);
    e.match(0xBFFFFFFFu, 2);
  }, refused);
  for (uint32_t length : {2u, 3u, 4u, 7u, 273u}) {
    add("end marker of length " + std::to_string(length), 1u << 16, [=](SymbolEncoder& e) {
      std::mt19937 gen(length);
      add_symbol_mix(e, gen, 40);
      e.end_marker(length);
    });
  }
  add("a match cut at the declared size", 100, [](SymbolEncoder& e) {
    e.literal(0x41);
    while (e.output().size() < 100) e.match(0, 273);
  });
  add("a long repeat cut at the declared size", 99, [](SymbolEncoder& e) {
    e.literal(0x41);
    e.literal(0x42);
    e.match(1, 60);
    e.long_repeat(0, 273);
  });
  add("a short repeat writes the last byte", 3, [](SymbolEncoder& e) {
    e.literal(0x41);
    e.literal(0x42);
    e.short_repeat();
    e.literal(0x43);  // never reached
  });
  add("overlapping copies", 0, [](SymbolEncoder& e) {
    for (uint8_t b : {0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87}) e.literal(b);
    for (uint32_t distance : {0u, 1u, 2u, 3u, 4u, 6u, 7u}) e.match(distance, 273);
  });
  add("every short length from back offsets 1 to 8", 0, [](SymbolEncoder& e) {
    for (uint8_t b : {0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87}) e.literal(b);
    for (uint32_t length = 2; length <= 20; ++length) {
      for (uint32_t distance = 0; distance < 8; ++distance) e.match(distance, length);
    }
  });
  add("every length of every repeat kind", 0, [](SymbolEncoder& e) {
    std::mt19937 gen(7);
    history(e, gen, 64, 64);
    for (uint32_t length = 2; length <= 273; ++length) {
      e.match(gen() % 64, length);
      e.long_repeat(length % 4, length);
      e.short_repeat();
    }
  });
  add("matched literals parting at each bit", 0, [](SymbolEncoder& e) {
    std::mt19937 gen(11);
    history(e, gen, 256, 256);
    for (uint32_t bit = 0; bit <= 8; ++bit) {
      e.match(gen() % 200, 2);
      const uint8_t match_byte = e.output()[e.output().size() - e.back_offset(0)];
      e.literal(bit == 8 ? match_byte : static_cast<uint8_t>(match_byte ^ (0x80u >> bit)));
    }
  });
  add("every distance slot up to 2 MiB of output", 0, [](SymbolEncoder& e) {
    std::mt19937 gen(13);
    history(e, gen, 20000, 2u << 20);
    slot_edges(e);
  });
  add("trailing bytes behind the stream", 0, [](SymbolEncoder& e) {
    std::mt19937 gen(17);
    add_symbol_mix(e, gen, 100);
  });
  Bytes& trailing = cases.back().stream;
  trailing.insert(trailing.end(), {0xDE, 0xAD, 0xBE, 0xEF});

  // The final check: the shortest body that decodes, and the same one byte shorter, which
  // writes every byte and still fails (range below 2^24 with no byte left). Not every stream
  // ends that way: the seeds are tried until one does.
  bool found = false;
  for (uint32_t seed = 0; seed < 50 && !found; ++seed) {
    SymbolEncoder e(1, 2, 2);
    std::mt19937 gen(seed);
    add_symbol_mix(e, gen, 300);
    Bytes stream = e.stream();
    while (stream.size() > kHeaderBytes && decode_stream(Bytes(stream.begin(), stream.end() - 1)).result == DECODE_OK) {
      stream.pop_back();
    }
    const Bytes short_by_one(stream.begin(), stream.end() - 1);
    const Decoded d = decode_stream(short_by_one);
    if (d.result != DECODE_DATA_ERROR || d.bytes(d.out_size) != e.output()) continue;
    cases.push_back(BoardCase{"the shortest body that passes the final check", stream, e.output(), true, 0});
    cases.push_back(damaged_case("one byte shorter than that", short_by_one));
    found = true;
  }
  ASSERT_TRUE(found) << "no seed ended with every byte written and the final check failing";
  expect_board_matches_host(cases);
}

// Two streams: real code from liblzma at the image's properties, and a mix of every symbol
// at wider ones that ends in an end marker well before its declared size.
std::vector<BoardCase> damage_bases() {
  std::vector<BoardCase> bases;
  bases.push_back(liblzma_case("liblzma lc1 lp2 pb2", mips_code(300000, 3000), {1, 2, 2}, HeaderForm::KNOWN_SIZE));
  SymbolEncoder e(5, 2, 3);
  std::mt19937 gen(23);
  add_symbol_mix(e, gen, 400);
  e.end_marker(40);
  bases.push_back(encoder_case("symbol mix lc5 lp2 pb3, end marker", e, static_cast<uint32_t>(e.output().size()) + 500));
  return bases;
}

BoardCase cut_case(const BoardCase& base, size_t cut) {
  return damaged_case(base.name + ", cut to " + std::to_string(cut) + " of " + std::to_string(base.stream.size()) +
                          " bytes",
                      Bytes(base.stream.begin(), base.stream.begin() + static_cast<ptrdiff_t>(cut)));
}

// Cut before the first byte, inside the range start, at even steps through the body and
// at each of the last bytes (the end marker's direct and align bits, the final check).
TEST(BoardDecodeTable, StreamsCutAtManyPoints) {
  std::vector<BoardCase> cases;
  for (const BoardCase& base : damage_bases()) {
    const size_t size = base.stream.size();
    std::vector<size_t> cuts = {kHeaderBytes, kHeaderBytes + 1, kHeaderBytes + 4, kHeaderBytes + 5};
    for (size_t step = 1; step < 24; ++step) cuts.push_back(kHeaderBytes + (size - kHeaderBytes) * step / 24);
    for (size_t short_by = 8; short_by >= 1; --short_by) cuts.push_back(size - short_by);
    for (size_t cut : cuts) cases.push_back(cut_case(base, cut));
  }
  expect_board_matches_host(cases);
}

// A short stream dense with every kind of bit, cut at every byte: each cut ends the decode
// at the normalisation of whichever bit needs the missing byte, so the end-of-body test is
// met in literals, matched literals, every flag, the length, slot and reverse trees, the
// direct bits and the align bits.
TEST(BoardDecodeTable, ShortStreamCutAtEveryByte) {
  SymbolEncoder e(2, 1, 2);
  std::mt19937 gen(31);
  for (int i = 0; i < 24; ++i) e.literal(static_cast<uint8_t>(gen()));
  e.match(3, 273);   // room for long distances
  e.match(200, 5);   // direct bits and align bits
  e.match(40, 12);   // the mid length tree
  e.long_repeat(1, 30);
  e.long_repeat(3, 2);
  e.short_repeat();
  e.literal(0x5A);   // matched
  add_symbol_mix(e, gen, 80);
  e.end_marker(9);   // 26 direct bits
  const BoardCase base = encoder_case("short mix lc2 lp1 pb2", e, static_cast<uint32_t>(e.output().size()) + 100);
  std::vector<BoardCase> cases;
  for (size_t cut = kHeaderBytes; cut < base.stream.size(); ++cut) cases.push_back(cut_case(base, cut));
  cases.push_back(base);
  expect_board_matches_host(cases);
}

// Flipped bits, bytes set to 0x00 or 0xFF, sometimes a cut as well or a damaged declared
// size: the board must fail or succeed exactly where the host does, with the same bytes.
TEST(BoardDecodeTable, SeededCorruptions) {
  std::vector<BoardCase> cases;
  std::mt19937 gen(20240601);
  for (const BoardCase& base : damage_bases()) {
    for (int round = 0; round < 40; ++round) {
      Bytes stream = base.stream;
      const size_t body = stream.size() - kHeaderBytes;
      for (int damage = 1 + static_cast<int>(gen() % 3); damage > 0; --damage) {
        const size_t at = kHeaderBytes + gen() % body;
        switch (gen() % 4) {
          case 0: stream[at] = 0x00; break;
          case 1: stream[at] = 0xFF; break;
          default: stream[at] ^= static_cast<uint8_t>(1u << (gen() % 8)); break;
        }
      }
      if (gen() % 8 == 0) stream[5 + gen() % 2] ^= static_cast<uint8_t>(1u << (gen() % 8));
      if (gen() % 6 == 0) stream.resize(kHeaderBytes + gen() % body);
      cases.push_back(damaged_case(base.name + ", corruption " + std::to_string(round), stream));
    }
  }
  expect_board_matches_host(cases);
}

// A kernel declared exactly as large as the load area, whose last match runs past it: the
// decode stops at the load area's last byte, and nothing is written into the image area
// behind it (the emulator reports any such write).
TEST(BoardDecodeTable, KernelFillingTheLoadArea) {
  SymbolEncoder e(3, 0, 2);
  std::mt19937 gen(29);
  history(e, gen, 4096, memory_map::kLoadAreaSize - 100);
  e.match(4000, 273);
  ASSERT_GT(e.output().size(), memory_map::kLoadAreaSize);
  BoardCase c{"declares the load area, the last match runs past it", e.stream(memory_map::kLoadAreaSize), {}, false,
              memory_map::kLoadAreaSize};
  c.data.assign(e.output().begin(), e.output().begin() + memory_map::kLoadAreaSize);
  c.intact = true;
  expect_board_matches_host({c});
}

}  // namespace
