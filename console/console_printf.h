#pragma once

// The console's entry for every message: `format` and one 32-bit word per conversion,
// as lp_Print takes them.
void console_printf(const char* format, ...);
