/*
 * Replaces a regular file by filling a temporary one and renaming it, and writes directly into
 * anything else that already exists. Both ways share one write loop and report the path with the
 * system's reason.
 */
#include "tools/mkimage/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::string failure(const std::string& path, int error) { return path + ": " + std::strerror(error); }

// write may accept only part of the bytes, so the loop resumes at `done`; a call interrupted by a
// signal is simply repeated.
bool write_all(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string write_in_place(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
  if (fd < 0) return failure(path, errno);
  const bool written = write_all(fd, bytes);
  // Saved now because close may change errno.
  const int error = errno;
  if (::close(fd) != 0 && written) return failure(path, errno);
  return written ? "" : failure(path, error);
}

}  // namespace

std::string write_whole_file(const std::string& path, const std::string& bytes) {
  std::error_code ec;
  fs::path target = path;
  if (fs::exists(target, ec)) {
    // Resolving links first makes the rename replace the file a link leads to, not the link.
    target = fs::canonical(target, ec);
    if (ec) return failure(path, ec.value());
    if (!fs::is_regular_file(target, ec)) return write_in_place(target.string(), bytes);
  }
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // The temporary file lies in the target's own directory because rename cannot cross file
  // systems.
  std::string temp = (dir / target.filename()).string() + ".partial.XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return failure(path, errno);
  // mkstemp makes the file private; the output gets the mode any new file would.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // With a umask of 022 the mode becomes 0644. fsync comes before the rename so that the final
  // name is not given to data still waiting to reach the disk.
  bool ok = ::fchmod(fd, 0666 & ~mask) == 0 && write_all(fd, bytes) && ::fsync(fd) == 0;
  int error = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return failure(path, error);
  }
  return "";
}
