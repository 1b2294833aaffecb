#pragma once
// Inline, so that console_emit, its only caller, needs no stack frame of its own: it sits
// at the bottom of the boot's deepest call chain.
#include <stdint.h>

#include "board/memory_map.h"
#include "hal/hal.h"

// Every test of the status bit is a fresh read of the register.
inline void uart_wait_transmit_empty() {
  while ((hal_uart_read_line_status() & memory_map::kUartTransmitEmpty) == 0) {
  }
}

// Hands one character (an 8-bit code in the low bits of `ch`) to the UART. Waits for an
// empty transmit holding register before the write and again after it, without a time-out.
inline void uart_tx_char(uint32_t ch) {
  uart_wait_transmit_empty();
  // The UART takes a 32-bit word: the character widened as a signed byte, so the codes
  // 0x80 to 0xFF carry ones in the upper 24 bits.
  hal_uart_write_transmit(static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(ch))));
  uart_wait_transmit_empty();
}
