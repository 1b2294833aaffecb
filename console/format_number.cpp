#include "console/format_number.h"

int32_t format_number(char* buffer, uint32_t value, uint32_t base, int32_t neg, int32_t width,
                      int32_t ladjust, uint32_t pad, int32_t upcase) {
  // The number is built least significant digit first and then turned around in place,
  // so nothing but the field's own characters is ever touched.
  const uint32_t letter_base = upcase ? 'A' - 10 : 'a' - 10;
  char* end = buffer;
  for (;;) {
    const uint32_t quotient = value / base;
    const uint32_t digit = value - quotient * base;
    *end++ = static_cast<char>(digit < 10 ? '0' + digit : letter_base + digit);
    if (value < base) break;
    value = quotient;
  }
  if (neg) *end++ = '-';
  const int32_t length = static_cast<int32_t>(end - buffer);
  const int32_t field = width > length ? width : length;

  // Zero fill of a negative number starts on the sign's place, and the sign goes to the
  // far end: after the turn-around it leads the zeros.
  const bool sign_ahead_of_zeros = !ladjust && neg && pad == '0';
  const char fill = ladjust ? ' ' : static_cast<char>(pad);
  if (sign_ahead_of_zeros) --end;
  while (end < buffer + field) *end++ = fill;
  if (sign_ahead_of_zeros) buffer[field - 1] = '-';

  for (char *low = buffer, *high = buffer + (ladjust ? length : field) - 1; low < high;
       ++low, --high) {
    const char kept = *low;
    *low = *high;
    *high = kept;
  }
  return field;
}
