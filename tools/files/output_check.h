#pragma once
// Whether a tool will be able to write an output once its work is done: checked before a
// long run starts, so that the run does not end in a message that it cannot keep its results.
#include <string>

// Not a directory, and its folder (or the file itself, when it is a device or a pipe)
// writable. False with `error` (the path and the reason) otherwise.
bool output_path_usable(const std::string& path, std::string& error);
