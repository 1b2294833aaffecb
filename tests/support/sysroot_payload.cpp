/*
 * Loads the payload file from a path fixed at build time by a macro, and treats a missing file
 * like an empty one, since both yield no bytes.
 */
#include "tests/support/sysroot_payload.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace sysroot_payload {

std::string path() { return TAVRUNE_SYSROOT_PAYLOAD; }

std::vector<uint8_t> libraries() {
  std::ifstream in(path(), std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) throw std::runtime_error("cannot read the sysroot payload " + path() + " (make build)");
  return bytes;
}

}  // namespace sysroot_payload
