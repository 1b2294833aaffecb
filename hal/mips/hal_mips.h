#pragma once
// Real hardware accesses for the AR7XXX/AR9XXX target. Header-only and inline, so that
// no call is left where one instruction does.
#include <stdint.h>

#include "board/boot_args.h"
#include "board/memory_map.h"

// Placed by the linker script: the workspace base (the top of the boot stack) and the
// embedded stream's first byte and end.
extern "C" uint32_t prob_workspace[];
extern "C" const uint8_t kernel_stream_start[];
extern "C" const uint8_t kernel_stream_end[];

inline uint32_t hal_uart_read_line_status() {
  return *reinterpret_cast<volatile uint32_t*>(memory_map::kUartLineStatus);
}

inline void hal_uart_write_transmit(uint32_t word) {
  *reinterpret_cast<volatile uint32_t*>(memory_map::kUartTransmitHolding) = word;
}

inline void hal_cache_writeback_invalidate_d(uint32_t line) {
  asm volatile("cache 0x15, 0(%0)" : : "r"(line) : "memory");
}

inline void hal_cache_invalidate_i(uint32_t line) {
  asm volatile("cache 0x10, 0(%0)" : : "r"(line) : "memory");
}

inline void hal_sync() { asm volatile("sync" : : : "memory"); }

// A branch to itself: the board stays here until it is reset.
[[noreturn]] __attribute__((always_inline)) inline void hal_halt() {
  asm volatile(".set push\n.set noreorder\n1: b 1b\nnop\n.set pop" : : : "memory");
  __builtin_unreachable();
}

[[noreturn]] __attribute__((always_inline)) inline void hal_enter_kernel(uint32_t entry, const BootArgs& args) {
  register uint32_t a0 asm("a0") = args.word[0];
  register uint32_t a1 asm("a1") = args.word[1];
  register uint32_t a2 asm("a2") = args.word[2];
  register uint32_t a3 asm("a3") = args.word[3];
  asm volatile(".set push\n.set noreorder\njr %4\nnop\n.set pop"
               :
               : "r"(a0), "r"(a1), "r"(a2), "r"(a3), "r"(entry)
               : "memory");
  __builtin_unreachable();
}

inline uint8_t* hal_load_area() { return reinterpret_cast<uint8_t*>(memory_map::kLoadAddress); }
inline uint32_t* hal_workspace_base() { return prob_workspace; }
inline const uint8_t* hal_stream_start() { return kernel_stream_start; }
inline const uint8_t* hal_stream_end() { return kernel_stream_end; }
