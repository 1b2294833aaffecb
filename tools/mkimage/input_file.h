#pragma once
// Reads tavrune-mkimage's input (the kernel or the stream) whole: a regular file, or a pipe
// such as /dev/stdin. Nothing longer than `limit` bytes is kept, so that a device that never
// ends (/dev/zero) is refused instead of filling the memory.
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

struct InputFile {
  std::vector<uint8_t> bytes;
  std::string error;      // the system's reason when it could not be read; empty otherwise
  bool too_long = false;  // it holds more than `limit` bytes (and `bytes` is empty)
};

InputFile read_input_file(const std::string& path, size_t limit);
