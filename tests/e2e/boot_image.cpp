/*
 * Builds boot images for the end-to-end tests and holds the console text they expect. A stream
 * goes to a temporary file, mkimage turns it into an ELF image with a JSON report beside it, and
 * image_facts() later finds that report from the image's path.
 */
#include "tests/e2e/boot_image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

const char kLoaderHead[] =
    "\n\r\n\rTavrune kernel loader for AR7XXX/AR9XXX\n\r"
    "Copyright (C) 2026 the Tavrune developers. No warranty.\n\r";
// No line end here: the outcome text follows on the same line.
const char kProgress[] = "Decompressing kernel... ";
const char kHaltLine[] = "\n\rSystem halted!\n\r";
const char kStartLine[] = "done!\n\rStarting kernel at 80060000...\n\r\n\r";

ImageFacts image_facts(const std::string& elf_path) {
  // For example, "dir/image.elf" gives "dir/image.json".
  const std::string report_path = elf_path.substr(0, elf_path.rfind(".elf")) + ".json";
  return ImageFacts{nlohmann::json::parse(read_file(report_path))};
}

std::vector<uint8_t> read_bytes(const std::string& path) {
  const std::string text = read_file(path);
  return std::vector<uint8_t>(text.begin(), text.end());
}

std::string image_from_stream(const std::vector<uint8_t>& stream, const std::string& extra) {
  const std::string stream_path = temp_path("stream.lzma");
  const std::string elf_path = temp_path("image.elf");
  const std::string report_path = temp_path("image.json");
  {
    // The inner block closes the file, so its bytes are flushed before mkimage reads it.
    std::ofstream out(stream_path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(stream.data()), static_cast<std::streamsize>(stream.size()));
  }
  // Left unquoted, extra can carry several options, which the shell splits.
  const std::string command = std::string("'") + TAVRUNE_MKIMAGE + "' --stream '" + stream_path + "' -o '" +
                              elf_path + "' --report '" + report_path + "' " + extra + " >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return elf_path;
}
