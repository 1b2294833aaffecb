#pragma once
// The short report tavrune-mkimage prints after writing an image.
#include <stddef.h>
#include <stdint.h>

#include <optional>
#include <ostream>
#include <string>

#include "tools/mkimage/stream_facts.h"

struct ImageSummary {
  std::optional<size_t> kernel_bytes;  // known for --kernel
  StreamFacts stream;
  size_t stream_bytes;
  uint32_t image_bytes;
  uint32_t code_and_pool_bytes;
  std::string elf_path;
};

void print_image_summary(std::ostream& out, const ImageSummary& summary);
