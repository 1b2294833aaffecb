#include "console/uart_tx_char.h"

#include "boot/memory_map.h"
#include "hal/hal.h"

namespace {
// Every test of the status bit is a fresh read of the register.
inline void wait_transmit_empty() {
  while ((hal_uart_read_line_status() & memory_map::kUartTransmitEmpty) == 0) {
  }
}
}  // namespace

void uart_tx_char(uint32_t ch) {
  wait_transmit_empty();
  // The UART takes a 32-bit word: the character widened as a signed byte, so the codes
  // 0x80 to 0xFF carry ones in the upper 24 bits.
  hal_uart_write_transmit(static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(ch))));
  wait_transmit_empty();
}
