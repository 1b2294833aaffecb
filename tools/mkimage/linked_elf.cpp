/*
 * Extracts the loadable bytes and the symbol values from an ELF file held in memory. The header is
 * checked first, then the extent of both header tables, and only then are the program headers and
 * the symbol table walked. A problem ends the reading with a text in error, and the other fields
 * may then be partly filled.
 */
#include "tools/mkimage/linked_elf.h"

namespace {

constexpr uint32_t kLoadSegment = 1;
constexpr uint32_t kSymbolTable = 2;
constexpr uint32_t kSectionHeaderBytes = 40;
constexpr uint32_t kProgramHeaderBytes = 32;
constexpr uint32_t kSymbolBytes = 16;

struct BigEndian {
  const std::vector<uint8_t>& file;
  // The sum is made in 64 bits, so two 32-bit fields from the file cannot wrap around and appear
  // to fit.
  bool in_range(uint64_t offset, uint64_t length) const { return offset + length <= file.size(); }
  // The readers do not check bounds themselves; call in_range() first.
  uint32_t u16(uint32_t at) const { return uint32_t{file[at]} << 8 | file[at + 1]; }
  uint32_t u32(uint32_t at) const { return u16(at) << 16 | u16(at + 2); }
};

}  // namespace

LinkedElf read_linked_elf(const std::vector<uint8_t>& file) {
  LinkedElf elf;
  BigEndian be{file};
  // 52 bytes is the ELF32 header, and the length test comes first so that the byte tests stay
  // inside the file. Class 1 is 32-bit and data 2 is big-endian.
  if (!be.in_range(0, 52) || file[0] != 0x7F || file[1] != 'E' || file[2] != 'L' || file[3] != 'F' ||
      file[4] != 1 || file[5] != 2) {
    elf.error = "not a 32-bit big-endian ELF file";
    return elf;
  }
  const uint32_t phoff = be.u32(28), shoff = be.u32(32);
  const uint32_t phnum = be.u16(44), shnum = be.u16(48);
  if (!be.in_range(phoff, uint64_t{phnum} * kProgramHeaderBytes) ||
      !be.in_range(shoff, uint64_t{shnum} * kSectionHeaderBytes)) {
    elf.error = "header tables lie outside the file";
    return elf;
  }

  int loads = 0;
  for (uint32_t i = 0; i < phnum; ++i) {
    const uint32_t ph = phoff + i * kProgramHeaderBytes;
    if (be.u32(ph) != kLoadSegment) continue;
    ++loads;
    const uint32_t offset = be.u32(ph + 4), filesz = be.u32(ph + 16), memsz = be.u32(ph + 20);
    // Equal sizes mean the segment has no zero-filled tail, so its file bytes are the complete
    // image.
    if (!be.in_range(offset, filesz) || memsz != filesz) {
      elf.error = "the loadable segment is not all file bytes";
      return elf;
    }
    elf.segment_address = be.u32(ph + 8);
    elf.segment.assign(file.begin() + offset, file.begin() + offset + filesz);
  }
  if (loads != 1) {
    elf.error = "expected one loadable segment, found " + std::to_string(loads);
    return elf;
  }

  for (uint32_t i = 0; i < shnum; ++i) {
    const uint32_t sh = shoff + i * kSectionHeaderBytes;
    if (be.u32(sh + 4) != kSymbolTable) continue;
    const uint32_t offset = be.u32(sh + 16), size = be.u32(sh + 20), link = be.u32(sh + 24);
    // The link field is the section index of the string table that holds the names. Leaving the
    // loop here ends in the symbol table error below.
    if (link >= shnum) break;
    const uint32_t strsh = shoff + link * kSectionHeaderBytes;
    const uint32_t stroff = be.u32(strsh + 16), strsize = be.u32(strsh + 20);
    if (!be.in_range(offset, size) || !be.in_range(stroff, strsize)) break;
    for (uint32_t sym = offset; sym + kSymbolBytes <= offset + size; sym += kSymbolBytes) {
      const uint32_t name = be.u32(sym);
      // Offset 0 is the empty name, so the entry cannot be looked up.
      if (name == 0 || name >= strsize) continue;
      std::string text;
      for (uint32_t at = stroff + name; at < stroff + strsize && file[at] != 0; ++at) {
        text.push_back(static_cast<char>(file[at]));
      }
      // When a name occurs twice, the later entry replaces the earlier one.
      elf.symbols[text] = be.u32(sym + 4);
    }
    return elf;
  }
  elf.error = "no readable symbol table";
  return elf;
}
