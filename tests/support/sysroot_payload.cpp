/*
 * Reads the library files of a directory fixed at compile time into one byte vector, and throws
 * rather than return an empty payload.
 */
#include "tests/support/sysroot_payload.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace sysroot_payload {

std::string library_dir() { return TAVRUNE_SYSROOT_LIB_DIR; }

std::vector<uint8_t> libraries() {
  namespace fs = std::filesystem;
  std::vector<fs::path> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(library_dir())) {
    // is_regular_file follows links, so the symlink test keeps a library from being added again
    // under its alias.
    if (entry.is_regular_file() && !entry.is_symlink() &&
        entry.path().filename().string().find(".so") != std::string::npos) {
      names.push_back(entry.path());
    }
  }
  // Directory iteration order is unspecified; sorting makes the payload repeatable.
  std::sort(names.begin(), names.end());
  std::vector<uint8_t> bytes;
  for (const fs::path& name : names) {
    std::ifstream in(name, std::ios::binary);
    bytes.insert(bytes.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (bytes.empty()) throw std::runtime_error("no *.so* files in " + library_dir());
  return bytes;
}


}  // namespace sysroot_payload
