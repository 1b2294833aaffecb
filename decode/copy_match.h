#pragma once
// The match copy: forward, one byte at a time, each read after the one before it was
// stored, so a back offset below the length repeats the last bytes (1 repeats one byte).
// A match that would pass out_size stops there.
#include <stdint.h>

#include "decode/decoder_run.h"

TAVRUNE_ALWAYS_INLINE void copy_match(DecoderRun& run, uint32_t length) {
  uint32_t room = static_cast<uint32_t>(run.out_end - run.out);  // at least 1: the loop head saw to it
  uint32_t count = length < room ? length : room;
  uint8_t* dst = run.out;
  const uint8_t* src = dst - run.back_offsets[0];
  uint8_t* end = dst + count;
  run.out += count;
  // Two bytes a turn after an odd one, still each read after the store before it (the
  // pointers may overlap, so the compiler keeps that order): half the loop's counting.
  if (count & 1) *dst++ = *src++;
  if (dst != end) {
    do {
      dst[0] = src[0];
      dst[1] = src[1];
      src += 2;
      dst += 2;
    } while (dst != end);
  }
}
