#include "tools/mkimage/command_line.h"

#include <stdlib.h>

#include <cerrno>

#include <iostream>
#include <utility>
#include <vector>

#include "tools/mkimage/board_ram.h"
#include "tools/mkimage/same_file.h"

namespace {

// The defaults and limits quoted here are plain text, so a change to MkimageOptions or to the
// checks must be repeated by hand.
constexpr const char* kHelp = R"(Usage: tavrune-mkimage (--kernel RAW | --stream LZMA) -o OUT.elf [options]

Turns a kernel into the Tavrune loader's ELF file: the loader linked with the kernel's
LZMA-alone stream, loaded and entered by the board's firmware at 0x80060000.

  --kernel RAW     raw kernel binary linked at 0x80060000; compressed here with liblzma
                   (true size in the header, no end marker)
  --stream LZMA    an LZMA-alone stream, embedded as it is
  -o OUT.elf       the ELF file to write
  --raw OUT.bin    also write the raw image
  --report FILE.json
                   also write the summary as JSON: kernel_bytes, stream_bytes, props
                   (lc, lp, pb; null for an invalid properties byte), image_bytes,
                   code_and_pool_bytes, elf_bytes, regions (load_area, image, stream,
                   image_area, zeroed_area, boot_stack, workspace: each a start and an
                   end, not included), first_stack_pointer, workspace_end, ram_needed
                   (bytes from physical 0). Written whole or not at all.
  --lc N --lp N --pb N
                   literal context bits, literal position bits, position bits for
                   --kernel (default 1, 2, 2; liblzma accepts lc + lp <= 4)
  --ram-size BYTES the board's RAM from physical 0 (default 32 MiB, at most 0x18000000,
                   where the SoC's registers begin); the probability workspace behind
                   the image must end within it
  --force          embed a stream that breaks a limit of the memory map anyway
                   (to exercise the loader's own guards)
  --help           this text

Numbers are C notation (0x... hexadecimal or decimal), without a sign or blanks.
Refused, unless --force: a declared kernel size above the load area (24772608 bytes)
or of 0 bytes, a stream of unknown size (all ones), a stream shorter than its 13-byte
header, a workspace beyond --ram-size. An image area longer than the load area is
always refused. An invalid properties byte or a damaged body in a --stream is embedded
with a warning.

Every output is written whole or not at all: into a temporary file beside it, renamed
into place once all of them are complete. Each needs a file of its own, not the input.

The loader's objects (tavrune-loader.o) and its linker script (loader.ld) are read
from )" TAVRUNE_LOADER_FILES_FROM_BIN R"( relative to this program's folder: PREFIX/lib/tavrune for
PREFIX/bin/tavrune-mkimage, in the build tree and once installed. The cross linker is
)" TAVRUNE_TARGET_LINKER R"(, where the build found it.
)";

// The result is false in every case, so a caller can report and fail in one statement.
bool usage_error(const std::string& message, int& want_exit) {
  std::cerr << "tavrune-mkimage: " << message << " (see --help)\n";
  want_exit = 2;
  return false;
}

// On failure out keeps its old value. The limit is 32 bits wide, so a value that passes the check
// fits the cast.
bool parse_small(const std::string& name, const std::string& text, uint32_t limit, uint32_t& out,
                 int& want_exit) {
  std::optional<uint64_t> value = parse_number(text);
  if (!value || *value > limit) {
    return usage_error(name + " takes a number from 0 to " + std::to_string(limit) + ", not '" + text + "'",
                       want_exit);
  }
  out = static_cast<uint32_t>(*value);
  return true;
}

// The first file among `paths` (name, path) that an output after it names again, as a message.
std::string shared_file(const std::vector<std::pair<const char*, std::string>>& paths) {
  for (size_t later = 1; later < paths.size(); ++later) {
    for (size_t earlier = 0; earlier < later; ++earlier) {
      if (!paths[later].second.empty() && !paths[earlier].second.empty() &&
          same_file(paths[earlier].second, paths[later].second)) {
        return std::string(paths[earlier].first) + " " + paths[earlier].second + " and " + paths[later].first +
               " " + paths[later].second + " are the same file";
      }
    }
  }
  return "";
}

}  // namespace

std::optional<uint64_t> parse_number(const std::string& text) {
  // strtoull alone would take blanks and a sign ("\t-1" is 2^64 - 1 to it).
  if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
  char* end = nullptr;
  errno = 0;
  unsigned long long value = strtoull(text.c_str(), &end, 0);
  if (errno != 0 || *end != '\0') return std::nullopt;
  return value;
}

std::optional<MkimageOptions> parse_command_line(int argc, char** argv, int& want_exit) {
  MkimageOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kHelp;
      want_exit = 0;
      return std::nullopt;
    }
    if (arg == "--force") {
      options.force = true;
      continue;
    }
    const bool takes_value = arg == "--kernel" || arg == "--stream" || arg == "-o" || arg == "--raw" ||
                             arg == "--report" || arg == "--lc" || arg == "--lp" || arg == "--pb" ||
                             arg == "--ram-size";
    if (!takes_value) {
      usage_error("unknown argument '" + arg + "'", want_exit);
      return std::nullopt;
    }
    if (i + 1 >= argc) {
      usage_error(arg + " needs a value", want_exit);
      return std::nullopt;
    }
    const std::string value = argv[++i];
    bool ok = true;
    if (arg == "--kernel") {
      options.kernel_path = value;
    } else if (arg == "--stream") {
      options.stream_path = value;
    } else if (arg == "-o") {
      options.elf_path = value;
    } else if (arg == "--raw") {
      options.raw_path = value;
    } else if (arg == "--report") {
      options.report_path = value;
    } else if (arg == "--lc") {
      ok = parse_small(arg, value, 8, options.props.lc, want_exit);
    } else if (arg == "--lp") {
      ok = parse_small(arg, value, 4, options.props.lp, want_exit);
    } else if (arg == "--pb") {
      ok = parse_small(arg, value, 4, options.props.pb, want_exit);
    } else {
      std::optional<uint64_t> size = parse_number(value);
      if (!size || *size == 0 || *size > kMaxRamSize) {
        ok = usage_error("--ram-size takes a size in bytes from 1 to 0x18000000, not '" + value + "'", want_exit);
      } else {
        options.ram_size = *size;
      }
    }
    if (!ok) return std::nullopt;
  }
  if (options.kernel_path.empty() == options.stream_path.empty()) {
    usage_error("give exactly one of --kernel and --stream", want_exit);
    return std::nullopt;
  }
  if (options.elf_path.empty()) {
    usage_error("-o OUT.elf is required", want_exit);
    return std::nullopt;
  }
  const bool kernel = !options.kernel_path.empty();
  const std::string shared =
      shared_file({{kernel ? "--kernel" : "--stream", kernel ? options.kernel_path : options.stream_path},
                   {"-o", options.elf_path},
                   {"--raw", options.raw_path},
                   {"--report", options.report_path}});
  if (!shared.empty()) {
    usage_error(shared + ": no output may replace the input or another output", want_exit);
    return std::nullopt;
  }
  return options;
}
