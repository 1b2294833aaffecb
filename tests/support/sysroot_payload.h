#pragma once
// Real big-endian MIPS code and data: the shared libraries of the cross toolchain's sysroot,
// as the MIPS build wrote them (demo/sysroot_payload.sh says which and in what order).
#include <stdint.h>

#include <string>
#include <vector>

namespace sysroot_payload {

// The file the MIPS build wrote.
std::string path();

// Its bytes; throws std::runtime_error when it cannot be read or is empty.
std::vector<uint8_t> libraries();

}  // namespace sysroot_payload
