#pragma once
#include <stdint.h>

// The four words the firmware leaves in a0..a3; opaque, handed to the kernel unchanged.
struct BootArgs {
  uint32_t word[4];
};
