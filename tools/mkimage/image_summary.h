#pragma once
// What tavrune-mkimage tells about an image it wrote: the short text it prints, and the
// regions behind the image that the text and the --report file both show.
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

// From `start` up to `end`, not included. 64-bit: a workspace may end past the top of kseg0.
struct Region {
  uint64_t start = 0;
  uint64_t end = 0;
};

// The memory map applied to one image, in ascending order of address.
struct ImageLayout {
  Region load_area;
  Region image;  // code, string pool and stream, from the link base
  Region stream;
  Region image_area;
  Region zeroed_area;
  Region boot_stack;
  uint32_t first_stack_pointer = 0;
  std::optional<Region> workspace;     // known when the properties byte is valid
  std::optional<uint64_t> ram_needed;  // bytes from physical 0 up to the workspace's end
};

// The size the kernel has, or the one the stream declares for it.
uint64_t summary_kernel_bytes(const ImageSummary& summary);
ImageLayout image_layout(const ImageSummary& summary);

void print_image_summary(std::ostream& out, const ImageSummary& summary);
