#pragma once
// Writes tavrune-mkimage's outputs whole or not at all. Each goes into a temporary file
// beside it, and only once every temporary is written and flushed are they renamed onto
// their paths: a reader never sees half a file, and a failure (a full disk, a folder that
// cannot be written) leaves every path as it was and no temporary behind. A path that
// exists and is not a regular file (a terminal, a pipe, /dev/stdout) cannot be replaced,
// and must not be: it is written in place, after the temporaries are complete. A symbolic
// link is followed, so the link stays and its file is replaced.
#include <stdint.h>

#include <span>
#include <string>
#include <vector>

struct OutputFile {
  std::string path;
  std::span<const uint8_t> bytes;
};

// "" on success, otherwise why it failed: the path and the system's reason.
std::string write_whole_files(const std::vector<OutputFile>& outputs);
