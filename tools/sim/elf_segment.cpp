/*
 * Reads an ELF file whole into memory, checks its header and takes the single loadable segment
 * from its program headers. read_file supplies the bytes; read_load_segment then tests sizes
 * before it reads fields, because be32 and be16 do not check bounds themselves. The segment is
 * filled in while the headers are still being checked, so its contents count only when the call
 * returns true.
 */
#include "tools/sim/elf_segment.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// No ELF file the board can load comes near this; it stops a read of /dev/zero or the like.
constexpr size_t kMaxFileSize = size_t{1} << 30;

constexpr uint32_t kElfHeaderSize = 52;
constexpr uint32_t kProgramHeaderSize = 32;
constexpr uint32_t kPtLoad = 1;
constexpr uint16_t kEtExec = 2;
constexpr uint16_t kEmMips = 8;

// The caller must have made sure that at + 3 lies inside the vector.
uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}
uint16_t be16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] << 8 | b[at + 1]);
}

// The whole file; false with `why` set when it cannot be read.
bool read_file(const std::string& path, std::vector<uint8_t>& bytes, std::string& why) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    why = std::string("cannot be opened: ") + std::strerror(errno);
    return false;
  }
  struct stat info {};
  // Opening a directory for reading succeeds, so it is caught here with a clearer message than the
  // failed read would give.
  if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    close(fd);
    why = "is a directory, not an ELF file";
    return false;
  }
  uint8_t chunk[65536];
  for (;;) {
    // Reads until end of file rather than by st_size, so short reads and pipes work too.
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got == 0) break;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 || bytes.size() + static_cast<size_t>(got) > kMaxFileSize) {
      // The message is built before close, which may change errno.
      why = got < 0 ? std::string("cannot be read: ") + std::strerror(errno) : "is larger than 1 GiB";
      close(fd);
      return false;
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  close(fd);
  return true;
}

}  // namespace

bool read_load_segment(const std::string& path, LoadSegment& segment, std::string& error) {
  auto fail = [&](const std::string& why) {
    error = path + ": " + why;
    return false;
  };
  std::vector<uint8_t> file;
  std::string why;
  if (!read_file(path, file, why)) return fail(why);
  // The size test comes first and also covers the fixed-offset header reads below, the last of
  // which ends at byte 45.
  if (file.size() < kElfHeaderSize || file[0] != 0x7F || file[1] != 'E' || file[2] != 'L' || file[3] != 'F')
    return fail("not an ELF file");
  if (file[4] != 1) return fail("not a 32-bit ELF file");
  if (file[5] != 2) return fail("not a big-endian ELF file");
  if (be16(file, 16) != kEtExec) return fail("not an executable (e_type is not 2)");
  if (be16(file, 18) != kEmMips) return fail("not a MIPS file (e_machine is not 8)");
  const uint32_t entry = be32(file, 24);
  const uint32_t phoff = be32(file, 28);
  const uint16_t phentsize = be16(file, 42);
  const uint16_t phnum = be16(file, 44);
  if (phentsize != kProgramHeaderSize) return fail("program header entries are not 32 bytes");
  // phoff is checked first so that the subtraction cannot wrap; the table may end exactly at the
  // end of the file.
  if (phoff > file.size() || uint64_t{phnum} * phentsize > file.size() - phoff)
    return fail("program header table runs past the end of the file");

  int loads = 0;
  for (uint32_t i = 0; i < phnum; ++i) {
    const size_t at = phoff + size_t{i} * phentsize;
    if (be32(file, at) != kPtLoad) continue;
    if (++loads > 1) return fail("more than one loadable segment");
    const uint32_t offset = be32(file, at + 4);
    const uint32_t filesz = be32(file, at + 16);
    segment.address = be32(file, at + 8);
    segment.memory_size = be32(file, at + 20);
    if (filesz > segment.memory_size) return fail("segment's file size exceeds its memory size");
    // Same order as for the table: in a 1000-byte file, offset 900 leaves room for at most 100
    // bytes.
    if (offset > file.size() || filesz > file.size() - offset)
      return fail("segment runs past the end of the file");
    segment.bytes.assign(file.begin() + offset, file.begin() + offset + filesz);
  }
  if (loads == 0) return fail("no loadable segment");
  if (segment.memory_size == 0) return fail("the loadable segment is empty");
  if (entry != segment.address) return fail("entry is not the first byte of the loadable segment");
  if (entry % 4 != 0) {
    char text[64];
    std::snprintf(text, sizeof text, "the entry 0x%08x is not 4-byte aligned", entry);
    return fail(text);
  }
  return true;
}
