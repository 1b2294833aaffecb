#pragma once
// Links the loader's target objects with one kernel stream, in a private temporary
// directory that is removed afterwards, and checks the result against the memory map.
#include <stdint.h>

#include <string>
#include <vector>

#include "tools/mkimage/loader_files.h"

struct LinkResult {
  std::vector<uint8_t> image;  // the raw image, from the link base
  uint32_t code_and_pool_bytes = 0;
  std::string error;           // empty on success
};

LinkResult link_loader(const LoaderFiles& files, const std::vector<uint8_t>& stream);
