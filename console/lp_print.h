#pragma once
#include <stdarg.h>
#include <stdint.h>

// Longest literal run and longest field that lp_Print sends; one more is the fatal stop.
constexpr uint32_t kLpPrintFieldBufferSize = 256;

// Walks `format` and hands each literal run and each converted field to console_emit,
// taking one 32-bit word from `args` for each conversion that needs one. Conversions:
// b o O u U d D x X c s, with the optional "l", "-", "0", width and ignored precision in
// that order; any other conversion character is sent alone. A run or field longer than
// kLpPrintFieldBufferSize characters sends the fatal message and halts for good.
void lp_Print(const char* format, va_list args);
