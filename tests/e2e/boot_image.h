#pragma once
// What the end-to-end tests know of an image and what its boot must print.
#include <stdint.h>

#include <string>
#include <vector>

#include "tests/support/demo_console.h"
#include "tests/support/sim_runner.h"

// The loader's own lines, as the wire carries them (a carriage return after each line feed).
extern const char kLoaderHead[];     // banner and notice
extern const char kProgress[];
extern const char kHaltLine[];
extern const char kStartLine[];      // "done!" and the start message

// An image's layout as tavrune-mkimage reported it (--report), beside the ELF file.
struct ImageFacts {
  nlohmann::json report;
  uint32_t stream_start() const { return report["regions"]["stream"]["start"]; }
  uint32_t image_area_end() const { return report["regions"]["image_area"]["end"]; }
  uint32_t first_stack_pointer() const { return report["first_stack_pointer"]; }
};

// The facts of an image made with its report at the same path, .json for .elf.
ImageFacts image_facts(const std::string& elf_path);

// The image made by tavrune-mkimage from `stream` (with `extra` options), written into the
// test's temporary directory with its report; fails the test when mkimage refuses.
std::string image_from_stream(const std::vector<uint8_t>& stream, const std::string& extra = "");

std::vector<uint8_t> read_bytes(const std::string& path);
