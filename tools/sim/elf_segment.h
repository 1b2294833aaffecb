#pragma once
// What the board's firmware takes from an ELF file: its one loadable segment.
#include <cstdint>
#include <string>
#include <vector>

struct LoadSegment {
  uint32_t address;            // p_vaddr, also the entry
  uint32_t memory_size;        // p_memsz; bytes past the file image are zero
  std::vector<uint8_t> bytes;  // the p_filesz bytes of the file image
};

// Reads `path` as a 32-bit big-endian MIPS executable with exactly one PT_LOAD segment whose
// first byte is the entry. On failure returns false with `error` naming the file and the fault.
bool read_load_segment(const std::string& path, LoadSegment& segment, std::string& error);
