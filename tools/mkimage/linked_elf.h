#pragma once
// Reads the linker's output for one image: the bytes of its one loadable segment and the
// values of its symbols. Only what an ELF32 big-endian executable from our linker script
// holds; anything else is reported, not guessed at.
#include <stdint.h>

#include <map>
#include <string>
#include <vector>

struct LinkedElf {
  uint32_t segment_address = 0;
  std::vector<uint8_t> segment;             // the raw image
  std::map<std::string, uint32_t> symbols;  // name -> value
  std::string error;                        // empty when the file was read
};

LinkedElf read_linked_elf(const std::vector<uint8_t>& file);
