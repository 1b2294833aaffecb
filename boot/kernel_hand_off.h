#pragma once
// Inline: boot_sequence is its one caller, and taken in whole it costs neither a frame of
// its own nor the boot arguments' copy through a pointer.
#include "board/boot_args.h"
#include "board/zeroed_area.h"
#include "boot/boot_strings.h"
#include "boot/cache_sync_range.h"
#include "console/console_printf.h"
#include "hal/hal.h"

// Makes the caches coherent over the decoded kernel, prints the start message and enters
// the kernel at kernel_load_addr with `args` in a0..a3.
[[noreturn]] __attribute__((always_inline)) inline void kernel_hand_off(const BootArgs& args) {
  const uint32_t entry = zeroed_area.kernel_load_addr;
  const uint32_t size = zeroed_area.kernel_image_size;
  // The declared size, even when an end marker stopped decoding short of it.
  cache_sync_range(entry, size);
  // Printing touches only the stack and the uncached UART, never the kernel's lines.
  console_printf(boot_start_message, entry);
  hal_enter_kernel(entry, args);
}
