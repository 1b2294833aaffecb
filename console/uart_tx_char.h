#pragma once
#include <stdint.h>

// Hands one character (an 8-bit code in the low bits of `ch`) to the UART. Waits for an
// empty transmit holding register before the write and again after it, without a time-out.
void uart_tx_char(uint32_t ch);
