#include "console/console_emit.h"

#include "console/uart_tx_char.h"

void console_emit(uint32_t, const char* chars, int32_t count) {
  if (count == 1 && chars[0] == '\0') return;
  for (; count > 0; --count) {
    // One place that sends, so the inline transmit is written once: each character, and
    // a carriage return after a line feed.
    uint32_t ch = static_cast<uint8_t>(*chars++);
    for (;;) {
      uart_tx_char(ch);
      if (ch != '\n') break;
      ch = '\r';
    }
  }
}
