#pragma once
// The SoC's UART as the loader sees it: transmit holding and line status, 32-bit registers.
#include <unicorn/unicorn.h>

#include <cstdint>

uint64_t uart_read(uc_engine* uc, uint64_t offset, unsigned size, void* user_data);
void uart_write(uc_engine* uc, uint64_t offset, unsigned size, uint64_t value, void* user_data);
