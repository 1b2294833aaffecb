/*
 * Tells before any work is done whether an output could be written, and sets `error` when not.
 * Links are resolved first; then a directory is refused, a device or pipe needs write permission
 * itself, and anything else depends on its folder.
 */
#include "tools/files/output_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

std::string failure(const std::string& path, const std::string& what, int error_number) {
  return path + ": " + what + ": " + std::strerror(error_number);
}

// "out.json" gives ".", "/out.json" gives "/", and "a/b.json" gives "a".
std::string directory_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A link is followed, as the writer follows it: what it points at is what gets replaced.
std::string target_of(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char resolved[PATH_MAX];
  // A link whose target does not exist cannot be resolved and is judged by its own path.
  return realpath(path.c_str(), resolved) != nullptr ? resolved : path;
}

}  // namespace

bool output_path_usable(const std::string& path, std::string& error) {
  const std::string target = target_of(path);
  struct stat info {};
  if (stat(target.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) {
      error = path + ": is a directory";
      return false;
    }
    if (!S_ISREG(info.st_mode)) {
      if (access(target.c_str(), W_OK) == 0) return true;
      error = failure(path, "cannot be written", errno);
      return false;
    }
  }
  // A regular file is replaced through a rename, so the folder's permissions count, not its own. A
  // file that does not exist yet comes here too.
  const std::string directory = directory_of(target);
  if (access(directory.c_str(), W_OK | X_OK) != 0) {
    error = failure(path, "cannot be written in " + directory, errno);
    return false;
  }
  return true;
}
