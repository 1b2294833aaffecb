#pragma once
// The console's two texts in the image's string pool. They are arrays of their own, never
// literals at the point of use, so the compiler can neither fold "" into the tail of
// another string nor keep a second copy.
#include <stdint.h>

// The end call's payload: a single NUL, which console_emit drops.
extern const char console_empty_string[1];
// Sent, without a line end, when a literal run or a field would exceed the field buffer.
extern const char console_fatal_message[25];

constexpr int32_t kConsoleFatalMessageLength = sizeof(console_fatal_message) - 1;
static_assert(kConsoleFatalMessageLength == 24);
