#include "console/console_printf.h"

#include "console/lp_print.h"

void console_printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  lp_Print(format, args);
  va_end(args);
}
