#pragma once
// The files a run writes (--dump, --report): checked before the run starts, written whole or
// not at all when it ends.
#include <cstddef>
#include <string>

// Whether `path` can be written once the run is over: not a directory, and its directory (or
// the file itself, when it is a device or a pipe) writable. False with `error` set otherwise.
bool output_path_usable(const std::string& path, std::string& error);

// Writes `size` bytes to `path`. A regular file is written beside its place and renamed
// into it once every byte is written, flushed and the file closed; a device or a pipe is
// written in place. A symbolic link is followed: the link stays, its file is replaced.
// False with `error` (the path and the reason) on any failure, with no file left half
// written.
bool write_output_file(const std::string& path, const void* data, size_t size, std::string& error);
