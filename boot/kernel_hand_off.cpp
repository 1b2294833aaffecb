#include "boot/kernel_hand_off.h"

#include "board/zeroed_area.h"
#include "boot/boot_strings.h"
#include "boot/cache_sync_range.h"
#include "console/console_printf.h"
#include "hal/hal.h"

void kernel_hand_off(const BootArgs& args) {
  const uint32_t entry = zeroed_area.kernel_load_addr;
  const uint32_t size = zeroed_area.kernel_image_size;
  // The declared size, even when an end marker stopped decoding short of it.
  cache_sync_range(entry, size);
  // Printing touches only the stack and the uncached UART, never the kernel's lines.
  console_printf(boot_start_message, entry);
  hal_enter_kernel(entry, args);
}
