/*
 * Records calls, copying their text at once because later fields overwrite the buffer that fields
 * share.
 */
#include "tests/unit/console/emit_recorder.h"

#include "console/console_emit.h"

namespace emit_recorder {
std::vector<EmitCall> calls;
}

void console_emit(uint32_t output_arg, const char* chars, int32_t count) {
  emit_recorder::calls.push_back(
      {output_arg, chars, count, count > 0 ? std::string(chars, static_cast<size_t>(count)) : ""});
}
