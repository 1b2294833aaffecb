#pragma once
// What stream_decode tells the boot sequence.
#include <stdint.h>

enum DecodeResult : uint32_t {
  DECODE_OK = 0,
  DECODE_DATA_ERROR = 1,
};
