#pragma once
// Real big-endian MIPS code and data: the shared libraries of the cross toolchain's sysroot.
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

namespace sysroot_payload {

// The directory that holds the sysroot's libc.so.6 (asked of mips-linux-gnu-gcc when built).
std::string library_dir();

// The regular files named *.so* in library_dir(), sorted by name, concatenated.
std::vector<uint8_t> libraries();

}  // namespace sysroot_payload
