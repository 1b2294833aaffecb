#include "console/lp_print.h"

#include "console/console_emit.h"
#include "console/console_strings.h"
#include "console/format_number.h"
#include "hal/hal.h"

namespace {
[[noreturn]] void fatal_stop() {
  console_emit(0, console_fatal_message, kConsoleFatalMessageLength);
  hal_halt();
}

bool is_digit(char ch) { return static_cast<uint32_t>(ch - '0') < 10; }

// The number base of a numeric conversion, kTextField for "c" and "s", and 0 for a
// character that makes no field. Only "b" has no upper-case twin. Kept out of line:
// inlined, the compiler copies the field code into every case.
constexpr uint32_t kTextField = 1;
__attribute__((noinline)) uint32_t field_kind(char conversion) {
  const uint32_t lower = static_cast<uint32_t>(conversion | 0x20);
  if (conversion == 'b') return 2;
  if ((conversion & ~0x10) == 'c') return kTextField;  // "c" or "s"
  if (lower == 'o') return 8;
  if (lower == 'x') return 16;
  if (lower == 'd' || lower == 'u') return 10;
  return 0;
}
}  // namespace

void lp_Print(const char* format, va_list args) {
  char field[kLpPrintFieldBufferSize];
  for (;;) {
    const char* run = format;
    while (*format != '\0' && *format != '%') ++format;
    const uint32_t run_length = static_cast<uint32_t>(format - run);
    if (run_length > kLpPrintFieldBufferSize) fatal_stop();
    console_emit(0, run, static_cast<int32_t>(run_length));
    if (*format == '\0') {
      console_emit(0, console_empty_string, 1);
      return;
    }

    // Each element of a conversion is optional, taken at most once and only in this order; one out
    // of order becomes the conversion character.
    ++format;
    if (*format == 'l') ++format;
    bool ladjust = false;
    if (*format == '-') {
      ladjust = true;
      ++format;
    }
    char pad = ' ';
    if (*format == '0') {
      pad = '0';
      ++format;
    }
    // Wraps modulo 2^32; taken as unsigned below, so a width that wrapped past 2^31 counts
    // as over-long rather than as no width at all.
    uint32_t width = 0;
    while (is_digit(*format)) width = width * 10 + static_cast<uint32_t>(*format++ - '0');
    if (*format == '.') {
      ++format;
      while (is_digit(*format)) ++format;
    }
    const char conversion = *format;
    // An unfinished conversion: the next pass sends the empty run at the NUL and ends.
    if (conversion == '\0') continue;
    ++format;

    // A character that the table does not list is sent alone, from its place in the format.
    const char* out = format - 1;
    uint32_t length = 1;
    const uint32_t base = field_kind(conversion);
    if (base != 0) {
      // The text of "s", or the one character of "c" (a NUL character is sent like any
      // other); a number has none here and is never longer than 33.
      char ch;
      const char* text = &ch;
      uint32_t text_length = 0;
      uint32_t word = 0;
      if (conversion == 's') {
        text = va_arg(args, const char*);
        while (text[text_length] != '\0') ++text_length;
      } else {
        word = va_arg(args, uint32_t);
        ch = static_cast<char>(word);
        if (base == kTextField) text_length = 1;
      }
      // Every field is at least `width` long; one test covers every kind, before anything
      // is written.
      length = width > text_length ? width : text_length;
      if (length > kLpPrintFieldBufferSize) fatal_stop();
      out = field;
      if (base != kTextField) {
        int32_t neg = 0;
        if ((conversion | 0x20) == 'd' && static_cast<int32_t>(word) < 0) {
          word = 0u - word;
          neg = 1;
        }
        length = static_cast<uint32_t>(format_number(field, word, base, neg, static_cast<int32_t>(width),
                                                     ladjust, static_cast<uint8_t>(pad), conversion == 'X'));
      } else {
        // One pass over the field: the text from `start` on, blanks around it. Unsigned,
        // i - start is out of the text's range on both sides of it.
        const uint32_t start = ladjust ? 0 : length - text_length;
        for (uint32_t i = 0; i < length; ++i) {
          field[i] = i - start < text_length ? text[i - start] : ' ';
        }
      }
    }
    console_emit(0, out, static_cast<int32_t>(length));
  }
}
