#pragma once
// Writes an output file whole or not at all: into a temporary file beside it, renamed onto
// the path once every byte is written and flushed, so a reader never sees half of it and
// a failed write leaves what was there before. A path that exists and is not a regular
// file (a terminal, a pipe, /dev/stdout) cannot be replaced, and must not be: it is
// written in place. A symbolic link is followed, so the link stays and its file is replaced.
#include <string>

// "" on success, otherwise why it failed (the path and the system's reason).
std::string write_whole_file(const std::string& path, const std::string& bytes);
