#pragma once
// A small LZMA encoder driven symbol by symbol, so tests can build exactly the streams they
// need: any lc/lp/pb (also beyond liblzma's lc + lp <= 4), first-symbol repeats, end markers
// anywhere, chosen slots and lengths. It keeps its own copy of the model (cells, state, back
// offsets, the output) and writes the range coder's bytes; it checks nothing about validity.
#include <stdint.h>

#include <vector>

class SymbolEncoder {
 public:
  SymbolEncoder(uint32_t lc, uint32_t lp, uint32_t pb);

  void literal(uint8_t byte);
  // A new match: distance (back offset - 1) and length 2..273.
  void match(uint32_t distance, uint32_t length);
  void short_repeat();
  // A long repeat of back offset `index` (0..3), length 2..273.
  void long_repeat(uint32_t index, uint32_t length);
  // The end marker, coded with a length that picks the slot tree.
  void end_marker(uint32_t length = 2);

  // The body: the range coder flushed (five bytes after the last bit).
  std::vector<uint8_t> finish();
  // The whole stream: header with `declared_size` (the model's output length when absent).
  std::vector<uint8_t> stream(uint64_t declared_size);
  std::vector<uint8_t> stream();

  // What a decoder should have produced so far (matches copy from the model's output, so a
  // distance beyond it is coded but produces nothing here).
  const std::vector<uint8_t>& output() const { return out_; }
  // The model's back offsets, newest first (index 0..3).
  uint32_t back_offset(uint32_t index) const { return reps_[index]; }

 private:
  void bit(uint32_t& cell, uint32_t b);
  void direct(uint32_t value, uint32_t n);
  void tree(uint32_t* cells, uint32_t n, uint32_t value);
  void reverse_tree(uint32_t* cells, uint32_t n, uint32_t value);
  void length(uint32_t* coder, uint32_t length_value, uint32_t pos_state);
  void distance(uint32_t distance, uint32_t length_value);
  void copy(uint32_t length);
  void shift_low();
  uint32_t pos_state() const { return static_cast<uint32_t>(out_.size()) & ((1u << pb_) - 1); }

  uint32_t lc_, lp_, pb_;
  std::vector<uint32_t> cells_;
  uint32_t state_ = 0;
  uint32_t reps_[4] = {1, 1, 1, 1};
  std::vector<uint8_t> out_;
  // Range coder.
  uint64_t low_ = 0;
  uint32_t range_ = 0xFFFFFFFFu;
  uint8_t cache_ = 0;
  uint64_t cache_size_ = 1;
  std::vector<uint8_t> body_;
};
