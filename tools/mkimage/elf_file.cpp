#include "tools/mkimage/elf_file.h"

#include <string_view>

#include "board/memory_map.h"

namespace elf_file {
namespace {

constexpr uint16_t kSectionAbsolute = 0xFFF1;
constexpr uint8_t kLocalSection = 0x03;
constexpr uint8_t kGlobalNoType = 0x10;

// Names and their offsets in the two string tables.
constexpr std::string_view kStrtab("\0startup\0_binary_loader_bin_size\0_binary_loader_bin_start\0"
                                   "_binary_loader_bin_end\0",
                                   kStrtabBytes);
constexpr uint32_t kNameStartup = 1, kNameBinSize = 9, kNameBinStart = 33, kNameBinEnd = 58;
constexpr std::string_view kShstrtab("\0.symtab\0.strtab\0.shstrtab\0.text\0", kShstrtabBytes);
constexpr uint32_t kNameSymtab = 1, kNameStrtab = 9, kNameShstrtab = 17, kNameText = 27;

static_assert(kStrtab.substr(kNameBinEnd, 23) == std::string_view("_binary_loader_bin_end\0", 23));
static_assert(kShstrtab.substr(kNameText) == std::string_view(".text\0", 6));

// Appends big-endian fields to the file as it grows.
struct Writer {
  std::vector<uint8_t>& out;
  void u8(uint8_t v) { out.push_back(v); }
  void u16(uint16_t v) {
    u8(static_cast<uint8_t>(v >> 8));
    u8(static_cast<uint8_t>(v));
  }
  void u32(uint32_t v) {
    u16(static_cast<uint16_t>(v >> 16));
    u16(static_cast<uint16_t>(v));
  }
  void zeros_to(uint32_t offset) { out.resize(offset, 0); }
  void bytes(std::string_view s) { out.insert(out.end(), s.begin(), s.end()); }
};

void symbol(Writer& w, uint32_t name, uint32_t value, uint8_t info, uint16_t section) {
  w.u32(name);
  w.u32(value);
  w.u32(0);  // size
  w.u8(info);
  w.u8(0);  // other
  w.u16(section);
}

struct SectionHeader {
  uint32_t name, type, flags, addr, offset, size, link, info, align, entsize;
};

void section_header(Writer& w, const SectionHeader& h) {
  for (uint32_t field : {h.name, h.type, h.flags, h.addr, h.offset, h.size, h.link, h.info,
                         h.align, h.entsize}) {
    w.u32(field);
  }
}

}  // namespace

std::vector<uint8_t> wrap(const std::vector<uint8_t>& image) {
  const uint32_t size = static_cast<uint32_t>(image.size());
  const uint32_t load = memory_map::kLoadAddress;
  const uint32_t symtab = symtab_offset(size);
  const uint32_t strtab = symtab + kSymtabBytes;
  const uint32_t shstrtab = strtab + kStrtabBytes;
  const uint32_t headers = section_headers_offset(size);

  std::vector<uint8_t> out;
  out.reserve(file_size(size));
  Writer w{out};

  // ELF header: "\x7f" "ELF", 32-bit, big-endian, version 1, System V; executable for MIPS.
  for (uint8_t b : {0x7F, 0x45, 0x4C, 0x46, 1, 2, 1, 0}) w.u8(b);  // magic, class, data, version, ABI
  w.zeros_to(16);
  w.u16(2);         // e_type
  w.u16(8);         // e_machine
  w.u32(1);         // e_version
  w.u32(load);      // e_entry
  w.u32(52);        // e_phoff
  w.u32(headers);   // e_shoff
  w.u32(0);         // e_flags
  w.u16(52);        // e_ehsize
  w.u16(32);        // e_phentsize
  w.u16(1);         // e_phnum
  w.u16(40);        // e_shentsize
  w.u16(5);         // e_shnum
  w.u16(4);         // e_shstrndx

  // The one program header: the image, loaded and run in place, read and execute.
  for (uint32_t field : {1u, kImageOffset, load, load, size, size, 5u, kImageOffset}) w.u32(field);

  w.zeros_to(kImageOffset);
  out.insert(out.end(), image.begin(), image.end());
  w.zeros_to(symtab);

  symbol(w, 0, 0, 0, 0);
  symbol(w, 0, load, kLocalSection, 1);
  symbol(w, kNameStartup, load, kGlobalNoType, 1);
  symbol(w, kNameBinSize, size, kGlobalNoType, kSectionAbsolute);
  symbol(w, kNameBinStart, load, kGlobalNoType, 1);
  symbol(w, kNameBinEnd, load + size, kGlobalNoType, 1);
  w.bytes(kStrtab);
  w.bytes(kShstrtab);
  w.zeros_to(headers);

  section_header(w, {});
  section_header(w, {kNameText, 1, 6, load, kImageOffset, size, 0, 0, 1, 0});
  section_header(w, {kNameSymtab, 2, 0, 0, symtab, kSymtabBytes, 3, 2, 4, 16});
  section_header(w, {kNameStrtab, 3, 0, 0, strtab, kStrtabBytes, 0, 0, 1, 0});
  section_header(w, {kNameShstrtab, 3, 0, 0, shstrtab, kShstrtabBytes, 0, 0, 1, 0});
  return out;
}

}  // namespace elf_file
