#pragma once
// The shipped file around a raw image (host code, used by tavrune-mkimage): a 32-bit
// big-endian MIPS executable whose one loadable segment, section .text, holds the image
// at the load address, entered at its first byte, with the symbols startup and
// _binary_loader_bin_{start,end,size} describing the image as loaded.
#include <stdint.h>

#include <vector>

namespace elf_file {

constexpr uint32_t kImageOffset = 0x1000;  // the image's offset in the file and the segment's alignment
constexpr uint32_t kSymtabBytes = 6 * 16;
constexpr uint32_t kStrtabBytes = 81;
constexpr uint32_t kShstrtabBytes = 33;
constexpr uint32_t kSectionHeadersGap = 2;  // keeps the section header table word-aligned
constexpr uint32_t kSectionHeaderBytes = 5 * 40;

// The offset of .symtab: the first multiple of 4 at or above the image's end.
constexpr uint32_t symtab_offset(uint32_t image_size) { return (kImageOffset + image_size + 3) & ~3u; }
constexpr uint32_t section_headers_offset(uint32_t image_size) {
  return symtab_offset(image_size) + kSymtabBytes + kStrtabBytes + kShstrtabBytes + kSectionHeadersGap;
}
constexpr uint32_t file_size(uint32_t image_size) {
  return section_headers_offset(image_size) + kSectionHeaderBytes;
}

static_assert(symtab_offset(5032557) == 0x4cda70);
static_assert(section_headers_offset(5032557) == 0x4cdb44);
static_assert(file_size(5032557) == 5037068);

// The whole file for `image`, byte for byte.
std::vector<uint8_t> wrap(const std::vector<uint8_t>& image);

}  // namespace elf_file
