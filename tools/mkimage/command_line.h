#pragma once
// tavrune-mkimage's options.
#include <stdint.h>

#include <optional>
#include <string>

#include "board/stream_records.h"

struct MkimageOptions {
  std::string kernel_path;  // --kernel: a raw kernel, compressed here
  std::string stream_path;  // --stream: a ready LZMA-alone stream, embedded as it is
  std::string elf_path;     // -o
  std::string raw_path;     // --raw, optional
  std::string report_path;  // --report, optional
  StreamProps props{1, 2, 2};  // --lc, --lp, --pb
  uint64_t ram_size = 32u << 20;
  bool force = false;
};

// The parsed options, or nothing after printing the help (want_exit = 0) or an error
// naming the offending argument (want_exit = 2).
std::optional<MkimageOptions> parse_command_line(int argc, char** argv, int& want_exit);

// A number in C notation (0x... hexadecimal, leading 0 octal, else decimal), whole string.
std::optional<uint64_t> parse_number(const std::string& text);
