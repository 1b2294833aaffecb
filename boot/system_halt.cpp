/*
 * Prints the halt message first, because nothing runs after hal_halt.
 */
#include "boot/system_halt.h"

#include "boot/boot_strings.h"
#include "console/console_printf.h"
#include "hal/hal.h"

void system_halt() {
  console_printf(boot_halt_message);
  hal_halt();
}
