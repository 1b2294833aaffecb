#pragma once
#include <stdint.h>

// Renders `value` in `base` (at least 2) as a field at the start of `buffer` and returns
// its length W: the larger of `width` (signed) and the number's length, which is the digit
// count plus one for a "-" when `neg` is set. Left adjusted: the number, then blanks.
// Otherwise `pad` fills on the left, except that a "0" pad goes between the "-" and the
// digits. Exactly W characters are written and no NUL; the caller provides room for them.
int32_t format_number(char* buffer, uint32_t value, uint32_t base, int32_t neg, int32_t width,
                      int32_t ladjust, uint32_t pad, int32_t upcase);
