#pragma once
// Runs a whole stream through the decoder as the boot does: the header through the cursor,
// the properties split, then the body into an output area of exactly the declared size.
// The output, the body and the workspace each lie between two inaccessible pages, so an
// access outside them crashes the test instead of passing unseen.
#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <vector>

#include "decode/decode_result.h"

// Page protection has page granularity: only one edge of a region whose size is not a whole
// number of pages can touch its guard page. The other edge keeps up to a page of slack,
// which holds kSlackFill, so a write into it is still seen (slack_intact), a read is not.
enum class ExactEdge { START, END };

constexpr uint8_t kSlackFill = 0x5C;

class GuardedRegion {
 public:
  GuardedRegion(size_t size, ExactEdge exact);
  ~GuardedRegion();
  GuardedRegion(const GuardedRegion&) = delete;
  GuardedRegion& operator=(const GuardedRegion&) = delete;
  uint8_t* data() const { return data_; }
  size_t size() const { return size_; }
  // True when the slack beside the region still holds kSlackFill throughout.
  bool slack_intact() const;

 private:
  uint8_t* map_ = nullptr;
  size_t map_size_ = 0;
  uint8_t* usable_ = nullptr;  // the accessible pages between the two guard pages
  size_t usable_size_ = 0;
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

constexpr uint8_t kOutputFill = 0xA5;  // what the output area holds before decoding

struct DecodeOptions {
  // What the output area holds before decoding, from its first byte: these bytes (as many
  // as fit), then kOutputFill. A large area (an all-ones size) past `fill_limit` bytes
  // stays zero pages.
  std::vector<uint8_t> output_start;
  size_t fill_limit = 1u << 20;
  // The start of the output catches a read from before the first byte (a back offset beyond
  // what was written), its end a write past the declared size; the workspace can fail at
  // either edge. The body always ends at its guard page: its reads run forward only, and
  // the header lies right before it.
  ExactEdge output_edge = ExactEdge::START;
  ExactEdge workspace_edge = ExactEdge::END;
};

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

// A write into the slack beside the output or the workspace fails the calling test.
Decoded decode_stream(const std::vector<uint8_t>& stream, const DecodeOptions& options = {});
