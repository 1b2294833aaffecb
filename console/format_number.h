#pragma once
#include <stdint.h>

// Renders `value` in `base` (at least 2) as a field at the start of `buffer` and returns
// its length W: the larger of `width` (signed) and the number's length, which is the digit
// count plus one for a "-" when `neg` is set. Left adjusted: the number, then blanks.
// Otherwise `pad` fills on the left, except that a "0" pad goes between the "-" and the
// digits. Exactly W characters are written and no NUL; the caller provides room for them.
//
// Defined here, so that lp_Print, its only caller, takes it in whole: the call with its
// four arguments on the stack costs more code than the routine's own prologue saves.
inline int32_t format_number(char* buffer, uint32_t value, uint32_t base, int32_t neg,
                             int32_t width, int32_t ladjust, uint32_t pad, int32_t upcase) {
  // The number is built least significant digit first and then turned around in place,
  // so nothing but the field's own characters is ever touched.
  const uint32_t letter_offset = upcase ? 'A' - '0' - 10 : 'a' - '0' - 10;
  char* end = buffer;
  do {
    uint32_t digit = value % base;
    value /= base;
    if (digit >= 10) digit += letter_offset;
    *end++ = static_cast<char>('0' + digit);
  } while (value != 0);
  if (neg) *end++ = '-';
  const int32_t length = static_cast<int32_t>(end - buffer);
  const int32_t field = width > length ? width : length;
  char* fill_end = buffer + field;
  // Left adjusted, only the number is turned around and the blanks stay behind it.
  char* high = fill_end;
  char fill = static_cast<char>(pad);
  if (ladjust) {
    high = end;
    fill = ' ';
  } else if (neg && pad == '0') {
    // Zero fill of a negative number starts on the sign's place, and the sign goes to the
    // far end: after the turn-around it leads the zeros.
    --end;
    *--fill_end = '-';
  }
  while (end < fill_end) *end++ = fill;
  for (char* low = buffer; low < --high; ++low) {
    const char kept = *low;
    *low = *high;
    *high = kept;
  }
  return field;
}
