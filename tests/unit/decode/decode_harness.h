#pragma once
// Runs a whole stream through the decoder as the boot does: the header through the cursor,
// the properties split, then the body into an output area of exactly the declared size.
// The output, the body and the workspace each end at an inaccessible page, so a write or
// read past them crashes the test instead of passing unseen.
#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <vector>

#include "decode/decode_result.h"

class GuardedRegion {
 public:
  explicit GuardedRegion(size_t size);  // `size` usable bytes right below a guard page
  ~GuardedRegion();
  GuardedRegion(const GuardedRegion&) = delete;
  GuardedRegion& operator=(const GuardedRegion&) = delete;
  uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  uint8_t* map_ = nullptr;
  size_t map_size_ = 0;
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

constexpr uint8_t kOutputFill = 0xA5;  // what the output area holds before decoding

struct Decoded {
  bool props_valid = false;
  DecodeResult result = DECODE_DATA_ERROR;
  uint32_t out_size = 0;  // the declared size (the low word)
  std::unique_ptr<GuardedRegion> out;        // min(out_size, load area) bytes
  std::unique_ptr<GuardedRegion> workspace;  // exactly the workspace of the stream's lc, lp

  // The first n output bytes.
  std::vector<uint8_t> bytes(size_t n) const;
  // True when every output byte from `from` up to the end of the area still holds the fill.
  bool untouched_from(size_t from) const;
};

// The output area is filled with kOutputFill when it is small; a large one (an all-ones
// size) starts as zero pages and only its first `fill_limit` bytes are filled.
Decoded decode_stream(const std::vector<uint8_t>& stream, size_t fill_limit = 1u << 20);
