#pragma once
// The records the decoder shares with the boot sequence through the zeroed area.
#include <stdint.h>

struct StreamCursor {
  uint32_t bytes_left;      // stream bytes not yet read through the cursor
  const uint8_t* next_ptr;  // the next unread stream byte
};

struct StreamProps {
  uint32_t lc;  // 0..8: high bits of the previous byte in the literal context
  uint32_t lp;  // 0..4: low bits of the position in the literal context
  uint32_t pb;  // 0..4: low bits of the position in the position state
};

struct DecoderSetup {
  StreamProps props;
  uint32_t* workspace;  // written with the workspace base when decoding starts
};
