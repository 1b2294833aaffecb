/*
 * Encodes LZMA symbols one by one with an adaptive binary range coder. A symbol method codes its
 * flags with cells picked by state_ and the output position, then its payload, and updates state_,
 * reps_ and out_ last, because these pick the cells a decoder will use for the same bits. All
 * coded bits end in bit() or direct(), which narrow the range and let shift_low() move settled
 * bytes to body_. finish() flushes a copy of the encoder, and stream() puts a header in front of
 * the result.
 */
#include "tests/support/symbol_encoder.h"

#include "decode/workspace_layout.h"
#include "tests/support/lzma_streams.h"

using namespace workspace_layout;

SymbolEncoder::SymbolEncoder(uint32_t lc, uint32_t lp, uint32_t pb)
    : lc_(lc), lp_(lp), pb_(pb), cells_(kLiteralCells + (kLiteralContextCells << (lc + lp)), kProbInit) {}

// Bits 24 to 31 of low_ are the next byte and bit 32 is a carry into bytes already held back. A
// 0xFF without a carry cannot be settled, since a later carry would ripple through it, so it is
// only counted in cache_size_. With 0x12 held and two 0xFF behind it, a carry writes 0x13 0x00
// 0x00.
void SymbolEncoder::shift_low() {
  if (static_cast<uint32_t>(low_) < 0xFF000000u || (low_ >> 32) != 0) {
    uint8_t carry = static_cast<uint8_t>(low_ >> 32);
    uint8_t pending = cache_;
    do {
      body_.push_back(static_cast<uint8_t>(pending + carry));
      pending = 0xFF;
    } while (--cache_size_ != 0);
    cache_ = static_cast<uint8_t>(low_ >> 24);
  }
  ++cache_size_;
  low_ = (low_ & 0x00FFFFFFu) << 8;
}

// The cell is the probability of a 0 bit in units of 1/2048, and it moves 1/32 of the way towards
// the bit coded: 1024 becomes 1056 after a 0 and 992 after a 1.
void SymbolEncoder::bit(uint32_t& cell, uint32_t b) {
  uint32_t bound = (range_ >> 11) * cell;
  if (b == 0) {
    range_ = bound;
    cell += (0x800 - cell) >> 5;
  } else {
    low_ += bound;
    range_ -= bound;
    cell -= cell >> 5;
  }
  while (range_ < 0x01000000u) {
    range_ <<= 8;
    shift_low();
  }
}

// Codes the bits highest first at even odds, halving the range each time and using no cell.
void SymbolEncoder::direct(uint32_t value, uint32_t n) {
  for (uint32_t i = n; i-- > 0;) {
    range_ >>= 1;
    if ((value >> i) & 1) low_ += range_;
    while (range_ < 0x01000000u) {
      range_ <<= 8;
      shift_low();
    }
  }
}

// m is a 1 followed by the bits coded so far, so cells[0] is never used. The 3-bit value 5 uses
// cells 1, 3 and 6.
void SymbolEncoder::tree(uint32_t* cells, uint32_t n, uint32_t value) {
  uint32_t m = 1;
  for (uint32_t i = n; i-- > 0;) {
    uint32_t b = (value >> i) & 1;
    bit(cells[m], b);
    m = 2 * m + b;
  }
}

// As tree(), but lowest bit first: the 3-bit value 6 uses cells 1, 2 and 5.
void SymbolEncoder::reverse_tree(uint32_t* cells, uint32_t n, uint32_t value) {
  uint32_t m = 1;
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t b = (value >> i) & 1;
    bit(cells[m], b);
    m = 2 * m + b;
  }
}

void SymbolEncoder::literal(uint8_t byte) {
  uint32_t written = static_cast<uint32_t>(out_.size());
  uint32_t prev = out_.empty() ? 0 : out_.back();
  // Low lp_ bits of the position above the top lc_ bits of the previous byte: with lc 1, lp 2,
  // position 5 and previous byte 0x80 this is (1 << 1) + 1 = 3.
  uint32_t context = ((written & ((1u << lp_) - 1)) << lc_) + (prev >> (8 - lc_));
  bit(cells_[kMatchFlags + (state_ << kPosStateBits) + pos_state()], 0);
  uint32_t* lit = &cells_[kLiteralCells + kLiteralContextCells * context];
  uint32_t m = 1;
  int i = 7;
  // States from 7 up mean that the last symbol was a copy. The byte at the newest back offset then
  // guides the coding, unless that offset reaches before the output.
  if (state_ >= 7 && reps_[0] <= written) {
    uint32_t match_byte = out_[written - reps_[0]];
    for (; i >= 0; --i) {
      uint32_t match_bit = (match_byte >> i) & 1;
      uint32_t b = (byte >> i) & 1;
      bit(lit[0x100 + (match_bit << 8) + m], b);
      m = 2 * m + b;
      // From the first differing bit on, the match byte no longer helps and the plain cells take
      // over. The break skips the loop's own decrement, hence the one here.
      if (b != match_bit) {
        --i;
        break;
      }
    }
  }
  for (; i >= 0; --i) {
    uint32_t b = (byte >> i) & 1;
    bit(lit[m], b);
    m = 2 * m + b;
  }
  out_.push_back(byte);
  state_ = state_ < 4 ? 0 : (state_ < 10 ? state_ - 3 : state_ - 6);
}

// length_value is the length minus 2. The coder holds two choice cells, two groups of 16 trees
// with 8 cells each (from 2 and from 130), and one 8-bit tree from 258. Length 20 arrives as 18
// and is coded as 2 in the last tree.
void SymbolEncoder::length(uint32_t* coder, uint32_t length_value, uint32_t pos_state) {
  if (length_value < 8) {
    bit(coder[0], 0);
    tree(coder + 2 + 8 * pos_state, 3, length_value);
  } else if (length_value < 16) {
    bit(coder[0], 1);
    bit(coder[1], 0);
    tree(coder + 130 + 8 * pos_state, 3, length_value - 8);
  } else {
    bit(coder[0], 1);
    bit(coder[1], 1);
    tree(coder + 258, 8, length_value - 16);
  }
}

void SymbolEncoder::distance(uint32_t dist, uint32_t length_value) {
  uint32_t length_class = length_value < 3 ? length_value : 3;
  uint32_t slot = dist;
  // The slot is made of the top bit's position and the bit below it. Distance 100 has top bit 6
  // and a 1 below, giving slot 13, n 5, base 96 and rest 4.
  if (dist >= 4) {
    uint32_t top = 31 - __builtin_clz(dist);
    slot = 2 * top + ((dist >> (top - 1)) & 1);
  }
  tree(&cells_[kSlotTrees + 64 * length_class], 6, slot);
  if (slot < 4) return;
  uint32_t n = (slot >> 1) - 1;
  uint32_t base = (2 | (slot & 1)) << n;
  uint32_t rest = dist - base;
  if (slot < 14) {
    // The -1 makes up for tree indexes starting at 1: slot 4 has base 4, so its first cell is
    // kMidDistanceTrees itself.
    reverse_tree(&cells_[kMidDistanceTrees - 1 + base - slot], n, rest);
  } else {
    direct(rest >> 4, n - 4);
    reverse_tree(&cells_[kAlignTree], 4, rest & 15);
  }
}

void SymbolEncoder::copy(uint32_t len) {
  // Goes byte by byte so that a copy may read what it has just written: back offset 1 repeats the
  // last byte.
  for (uint32_t i = 0; i < len && reps_[0] <= out_.size(); ++i) out_.push_back(out_[out_.size() - reps_[0]]);
}

void SymbolEncoder::match(uint32_t dist, uint32_t len) {
  uint32_t ps = pos_state();
  bit(cells_[kMatchFlags + (state_ << kPosStateBits) + ps], 1);
  bit(cells_[kRepeatFlags + state_], 0);
  length(&cells_[kMatchLengthCells], len - 2, ps);
  distance(dist, len - 2);
  reps_[3] = reps_[2];
  reps_[2] = reps_[1];
  reps_[1] = reps_[0];
  reps_[0] = dist + 1;
  state_ = state_ < 7 ? 7 : 10;
  copy(len);
}

void SymbolEncoder::end_marker(uint32_t len) {
  uint32_t ps = pos_state();
  bit(cells_[kMatchFlags + (state_ << kPosStateBits) + ps], 1);
  bit(cells_[kRepeatFlags + state_], 0);
  length(&cells_[kMatchLengthCells], len - 2, ps);
  // The all-ones distance is the marker. State, back offsets and output stay as they were, so
  // symbols added later carry on from the same model.
  distance(0xFFFFFFFFu, len - 2);
}

void SymbolEncoder::short_repeat() {
  uint32_t ps = pos_state();
  bit(cells_[kMatchFlags + (state_ << kPosStateBits) + ps], 1);
  bit(cells_[kRepeatFlags + state_], 1);
  bit(cells_[kRepeat0Flags + state_], 0);
  bit(cells_[kShortRepeatFlags + (state_ << kPosStateBits) + ps], 0);
  state_ = state_ < 7 ? 9 : 11;
  copy(1);
}

void SymbolEncoder::long_repeat(uint32_t index, uint32_t len) {
  uint32_t ps = pos_state();
  bit(cells_[kMatchFlags + (state_ << kPosStateBits) + ps], 1);
  bit(cells_[kRepeatFlags + state_], 1);
  if (index == 0) {
    bit(cells_[kRepeat0Flags + state_], 0);
    bit(cells_[kShortRepeatFlags + (state_ << kPosStateBits) + ps], 1);
  } else {
    bit(cells_[kRepeat0Flags + state_], 1);
    if (index == 1) {
      bit(cells_[kRepeat1Flags + state_], 0);
    } else {
      bit(cells_[kRepeat1Flags + state_], 1);
      bit(cells_[kRepeat2Flags + state_], index == 2 ? 0 : 1);
    }
    uint32_t chosen = reps_[index];
    // Moves the chosen offset to the front and keeps the order of the others: index 2 turns A B C
    // D into C A B D.
    for (uint32_t i = index; i > 0; --i) reps_[i] = reps_[i - 1];
    reps_[0] = chosen;
  }
  state_ = state_ < 7 ? 8 : 11;
  length(&cells_[kRepeatLengthCells], len - 2, ps);
  copy(len);
}

std::vector<uint8_t> SymbolEncoder::finish() {
  // Flush a copy so that finish() can be called again after more symbols.
  SymbolEncoder copy_of = *this;
  // One shift for the held byte and four for the 32 bits of low_.
  for (int i = 0; i < 5; ++i) copy_of.shift_low();
  return copy_of.body_;
}

std::vector<uint8_t> SymbolEncoder::stream(uint64_t declared_size) {
  std::vector<uint8_t> s = lzma_streams::header({lc_, lp_, pb_}, 1u << 16, declared_size);
  std::vector<uint8_t> body = finish();
  s.insert(s.end(), body.begin(), body.end());
  return s;
}

std::vector<uint8_t> SymbolEncoder::stream() { return stream(out_.size()); }
