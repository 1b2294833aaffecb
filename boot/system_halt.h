#pragma once
// Inline: boot_sequence's failures all end here, and a call would cost it more than the
// two calls that this holds.
#include "boot/boot_strings.h"
#include "console/console_printf.h"
#include "hal/hal.h"

// Prints the halt message and stops for good: interrupts are off, so nothing ends the loop.
[[noreturn]] __attribute__((always_inline)) inline void system_halt() {
  console_printf(boot_halt_message);
  hal_halt();
}
