#include "boot/boot_sequence.h"

#include "board/boot_args.h"
#include "board/memory_map.h"
#include "board/zeroed_area.h"
#include "boot/boot_strings.h"
#include "boot/kernel_hand_off.h"
#include "boot/system_halt.h"
#include "console/console_printf.h"
#include "decode/stream_decode.h"
#include "decode/stream_header.h"
#include "hal/hal.h"

void boot_sequence(uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3) {
  // Kept in this frame: every call below may change a0..a3.
  const BootArgs args{{a0, a1, a2, a3}};
  console_printf(boot_banner_line);
  console_printf(boot_notice_line);

  zeroed_area.kernel_load_addr = memory_map::kLoadAddress;
  const uint8_t* stream = hal_stream_start();
  zeroed_area.cursor.next_ptr = stream;
  zeroed_area.cursor.bytes_left = static_cast<uint32_t>(hal_stream_end() - stream);

  // A stream shorter than its header (only a forced image holds one) is refused as bad
  // properties are, before a byte past its end is read.
  if (zeroed_area.cursor.bytes_left < kStreamHeaderBytes ||
      !stream_split_props(stream_read_header(), zeroed_area.setup.props)) {
    console_printf(boot_properties_error);
    system_halt();
  }
  // A kernel larger than the load area would be decoded over the running loader, and the
  // cache pass over a size near 2^32 would wrap: refuse it before anything is decoded.
  if (zeroed_area.kernel_image_size > memory_map::kLoadAreaSize) {
    console_printf(boot_size_error);
    system_halt();
  }

  console_printf(boot_progress_message);
  if (stream_decode(zeroed_area.setup, zeroed_area.cursor, zeroed_area.kernel_image_size) !=
      DECODE_OK) {
    console_printf(boot_failure_prefix);
    console_printf(boot_data_error);
    system_halt();
  }
  console_printf(boot_success_report);
  kernel_hand_off(args);
}
