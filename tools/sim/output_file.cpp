/*
 * Checks before a run that an output path can be written, and at its end writes the data. Both
 * entry points resolve a symbolic link first, then branch on what they find: a device or pipe is
 * opened and written directly, while a regular file, or a path that does not exist yet, goes
 * through a temporary file and a rename. Messages name the path as the caller gave it, not the
 * resolved one.
 */
#include "tools/sim/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::string failure(const std::string& path, const char* what, int error_number) {
  return path + ": " + what + ": " + std::strerror(error_number);
}

// "out/a.bin" gives "out", "/a.bin" gives "/", and a bare "a.bin" gives ".".
std::string directory_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A link is followed, so that what it points at is replaced and the link stays.
std::string target_of(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? resolved : path;
}

bool write_all(int fd, const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t put = write(fd, bytes, size);
    if (put < 0 && errno == EINTR) continue;
    // A write that returns 0 sets no errno, so one is supplied for the caller's message.
    if (put == 0) errno = EIO;
    if (put <= 0) return false;
    bytes += put;
    size -= static_cast<size_t>(put);
  }
  return true;
}

bool write_in_place(const std::string& path, const void* data, size_t size, std::string& error) {
  const int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) {
    error = failure(path, "cannot be opened for writing", errno);
    return false;
  }
  const bool written = write_all(fd, data, size);
  // close may overwrite errno, so the reason for a failed write is saved first.
  const int write_errno = errno;
  if (close(fd) != 0 || !written) {
    error = failure(path, "cannot be written", written ? errno : write_errno);
    return false;
  }
  return true;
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
  // The rename replaces a directory entry, so the directory's permissions count here, not those of
  // an existing regular file.
  const std::string directory = directory_of(target);
  if (access(directory.c_str(), W_OK | X_OK) != 0) {
    error = failure(path, ("cannot be written in " + directory).c_str(), errno);
    return false;
  }
  return true;
}

bool write_output_file(const std::string& path, const void* data, size_t size, std::string& error) {
  const std::string target = target_of(path);
  struct stat info {};
  if (stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return write_in_place(path, data, size, error);

  std::vector<char> temporary(target.begin(), target.end());
  const char suffix[] = ".tmp-XXXXXX";
  // sizeof counts the terminating zero, which mkstemp needs.
  temporary.insert(temporary.end(), suffix, suffix + sizeof suffix);
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    error = failure(path, "cannot be written", errno);
    return false;
  }
  // umask can only be read by setting it, so it is put back at once. mkstemp creates the file with
  // mode 0600; with a mask of 022, fchmod makes it 0644, as for an ordinary new file.
  const mode_t mask = umask(0);
  umask(mask);
  bool done = fchmod(fd, 0666 & ~mask) == 0 && write_all(fd, data, size) && fsync(fd) == 0;
  int reason = errno;
  if (close(fd) != 0 && done) {
    done = false;
    reason = errno;
  }
  if (done && rename(temporary.data(), target.c_str()) != 0) {
    done = false;
    reason = errno;
  }
  if (!done) {
    unlink(temporary.data());
    error = failure(path, "cannot be written", reason);
  }
  return done;
}
