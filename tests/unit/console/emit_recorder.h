#pragma once
// Stands in for console_emit in the formatter's tests, so that each call lp_Print makes
// is seen as it was made: where its characters came from and how many.
#include <stdint.h>

#include <string>
#include <vector>

struct EmitCall {
  uint32_t output_arg;
  const char* chars;
  int32_t count;
  std::string text;  // the `count` characters, NULs included
};

namespace emit_recorder {
extern std::vector<EmitCall> calls;
}
