#pragma once
// Whether two paths on tavrune-mkimage's command line name one file, so that no output
// replaces the input or another output.
#include <string>

// True for the same file on the same device when both exist (through links, hard links
// and any spelling of the path), and for the same absolute, normalised path, its existing
// links resolved, when neither exists yet. A path that exists is never a path that does not.
bool same_file(const std::string& a, const std::string& b);
