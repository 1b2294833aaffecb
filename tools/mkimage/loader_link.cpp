/*
 * Turns one compressed stream into a raw loader image by writing it to a temporary directory,
 * running the cross linker there and reading the linked ELF back. The image is handed out only
 * after its symbols agree with the memory map, whose addresses the loader's code relies on. Each
 * step returns early with an error text when it fails, and the directory goes away on every
 * return.
 */
#include "tools/mkimage/loader_link.h"

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "board/memory_map.h"
#include "tools/mkimage/linked_elf.h"

namespace fs = std::filesystem;

namespace {

// The linker names the binary input's section after this file; the script picks it by name.
constexpr const char* kStreamFile = "kernel_stream.lzma";
constexpr const char* kLinkedFile = "loader.elf";

// Owns the directory for one link. An empty path means it could not be created, which the user of
// this type must check; the destructor then removes nothing.
struct TempDir {
  fs::path path;
  TempDir() {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tavrune-mkimage.XXXXXX";
    // mkdtemp overwrites the six X characters in place, so it needs the string's own writable
    // buffer.
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
  }
};

// Runs the linker inside `dir`, so the stream's name on its command line is the bare name.
int run_linker(const LoaderFiles& files, const fs::path& dir) {
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    // _exit leaves the stdio buffers copied from the parent unflushed, so no output appears twice.
    // Status 127 reaches the parent as if it were the linker's own.
    if (chdir(dir.c_str()) != 0) _exit(127);
    // "-b binary" makes the linker take the stream as plain bytes, and "-b default" ends that mode
    // for whatever input follows.
    execl(files.linker.c_str(), files.linker.c_str(), "-EB", "-T", files.script.c_str(), "-o", kLinkedFile,
          files.object.c_str(), "-b", "binary", kStreamFile, "-b", "default", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  // A linker killed by a signal has no exit status and yields -1, so 0 remains the only sign of
  // success.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string hex(uint32_t value) {
  // Two characters for 0x, eight digits and the terminating zero make 11.
  char text[11];
  snprintf(text, sizeof text, "0x%08x", value);
  return text;
}

// The symbols the loader's code holds as constants must be where the memory map puts them.
std::string check_layout(const LinkedElf& elf, const std::vector<uint8_t>& stream) {
  namespace mm = memory_map;
  const uint32_t size = static_cast<uint32_t>(elf.segment.size());
  if (elf.segment_address != mm::kLinkBase) return "the image is not linked at the link base";
  // The length test must come first: it keeps the subtraction from the segment's end inside the
  // segment.
  if (size < stream.size() || !std::equal(stream.begin(), stream.end(), elf.segment.end() - stream.size())) {
    return "the stream is not the image's last part";
  }
  // The expected addresses depend only on the segment's size and the stream's length, so a linker
  // script that lays things out differently from the memory map is caught here.
  const struct {
    const char* name;
    uint32_t expected;
  } expected[] = {
      {"startup", mm::kLinkBase},
      {"kernel_stream_start", mm::image_end(size) - static_cast<uint32_t>(stream.size())},
      {"kernel_stream_end", mm::image_end(size)},
      {"zeroed_area", mm::zeroed_area_start(size)},
      {"zeroed_area_end", mm::zeroed_area_end(size)},
      {"boot_stack_top", mm::boot_stack_top(size)},
      {"prob_workspace", mm::workspace_base(size)},
  };
  for (const auto& symbol : expected) {
    auto found = elf.symbols.find(symbol.name);
    if (found == elf.symbols.end()) return std::string("the symbol ") + symbol.name + " is missing";
    if (found->second != symbol.expected) {
      return std::string("the symbol ") + symbol.name + " is at " + hex(found->second) +
             ", the memory map says " + hex(symbol.expected);
    }
  }
  return "";
}

}  // namespace

LinkResult link_loader(const LoaderFiles& files, const std::vector<uint8_t>& stream) {
  LinkResult result;
  TempDir dir;
  if (dir.path.empty()) {
    result.error = "cannot create a temporary directory";
    return result;
  }
  {
    // The enclosing block closes the file, flushing its buffer, before the linker opens it.
    std::ofstream out(dir.path / kStreamFile, std::ios::binary);
    out.write(reinterpret_cast<const char*>(stream.data()), static_cast<std::streamsize>(stream.size()));
    if (!out) {
      result.error = "cannot write the stream into " + dir.path.string();
      return result;
    }
  }
  const int status = run_linker(files, dir.path);
  if (status != 0) {
    result.error = files.linker + " failed (exit status " + std::to_string(status) + ") linking " + files.object +
                   " with " + files.script;
    return result;
  }
  std::ifstream in(dir.path / kLinkedFile, std::ios::binary);
  std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LinkedElf elf = read_linked_elf(file);
  if (!elf.error.empty()) {
    result.error = "the linked loader: " + elf.error;
    return result;
  }
  result.error = check_layout(elf, stream);
  if (!result.error.empty()) return result;
  // check_layout has shown that the segment is at least as long as the stream, so this cannot
  // wrap: 0x5000 bytes with a 0x3000-byte stream leave 0x2000. It must also precede the move,
  // which gives the segment away.
  result.code_and_pool_bytes = static_cast<uint32_t>(elf.segment.size() - stream.size());
  result.image = std::move(elf.segment);
  return result;
}
