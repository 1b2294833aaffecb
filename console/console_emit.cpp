#include "console/console_emit.h"

#include "console/uart_tx_char.h"

void console_emit(uint32_t, const char* chars, int32_t count) {
  if (count == 1 && chars[0] == '\0') return;
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t ch = static_cast<uint8_t>(chars[i]);
    uart_tx_char(ch);
    if (ch == '\n') uart_tx_char('\r');
  }
}
