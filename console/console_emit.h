#pragma once
#include <stdint.h>

// Sends `count` characters from `chars` to the UART as they are, each line feed followed
// by a carriage return. A count of 0 or less sends nothing and reads nothing; a run of one
// NUL (the formatter's end call) sends nothing. `output_arg` is never read.
void console_emit(uint32_t output_arg, const char* chars, int32_t count);
