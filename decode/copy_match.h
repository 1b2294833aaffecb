#pragma once
// The match copy: forward, one byte at a time, each read after the one before it was
// stored, so a back offset below the length repeats the last bytes (1 repeats one byte).
// A match that would pass out_size stops there.
#include <stdint.h>

#include "decode/always_inline.h"
#include "decode/decoder_run.h"

TAVRUNE_ALWAYS_INLINE void copy_match(DecoderRun& run, uint32_t length) {
  uint32_t room = static_cast<uint32_t>(run.out_end - run.out);  // at least 1: the loop head saw to it
  uint32_t count = length < room ? length : room;
  uint8_t* dst = run.out;
  const uint8_t* src = dst - run.back_offsets[0];
  uint8_t* end = dst + count;
  run.out += count;
  // Four bytes a turn after the odd one and pair, still each read after the store before it
  // (the pointers may overlap, so the compiler keeps that order): a quarter of the counting.
  if (count & 1) *dst++ = *src++;
  if (count & 2) {
    dst[0] = src[0];
    dst[1] = src[1];
    src += 2;
    dst += 2;
  }
  if (dst != end) {
    do {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
      dst[3] = src[3];
      src += 4;
      dst += 4;
    } while (dst != end);
  }
}
