#include "tools/files/whole_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// One output on its way: where its bytes finally go, and the temporary that holds them.
struct Pending {
  const OutputFile* output;
  fs::path target;
  bool in_place = false;
  std::string temp;  // empty until written, and again once renamed or removed
};

std::string failure(const std::string& path, int error) { return path + ": " + std::strerror(error); }

bool write_all(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// A regular file is replaced where its links lead; a new one is created where it is named.
// Anything else is written through the path as given: /dev/stdout leads to a pipe's
// /proc name, which no path reaches again.
std::string find_target(Pending& pending) {
  pending.target = pending.output->path;
  struct stat st {};
  if (::stat(pending.output->path.c_str(), &st) != 0) return "";
  pending.in_place = !S_ISREG(st.st_mode);
  if (pending.in_place) return "";
  std::error_code ec;
  pending.target = fs::canonical(pending.target, ec);
  return ec ? failure(pending.output->path, ec.value()) : "";
}

std::string write_temporary(Pending& pending) {
  const fs::path& target = pending.target;
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string temp = (dir / target.filename()).string() + ".partial.XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return failure(pending.output->path, errno);
  pending.temp = temp;
  // mkstemp makes the file private; the output gets the mode any new file would.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  bool ok = ::fchmod(fd, 0666 & ~mask) == 0 && write_all(fd, pending.output->bytes) && ::fsync(fd) == 0;
  int error = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  return ok ? "" : failure(pending.output->path, error);
}

std::string write_in_place(const Pending& pending) {
  const int fd = ::open(pending.target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return failure(pending.output->path, errno);
  const bool written = write_all(fd, pending.output->bytes);
  const int error = errno;
  if (::close(fd) != 0 && written) return failure(pending.output->path, errno);
  return written ? "" : failure(pending.output->path, error);
}

void remove_temporaries(std::vector<Pending>& pending) {
  for (Pending& p : pending) {
    if (!p.temp.empty()) ::unlink(p.temp.c_str());
    p.temp.clear();
  }
}

std::string write_pending(std::vector<Pending>& pending) {
  for (Pending& p : pending) {
    if (std::string error = find_target(p); !error.empty()) return error;
  }
  for (Pending& p : pending) {
    if (std::string error = p.in_place ? "" : write_temporary(p); !error.empty()) return error;
  }
  // What is written in place cannot be taken back, so it waits for every temporary.
  for (const Pending& p : pending) {
    if (std::string error = p.in_place ? write_in_place(p) : ""; !error.empty()) return error;
  }
  for (Pending& p : pending) {
    if (p.in_place) continue;
    if (::rename(p.temp.c_str(), p.target.c_str()) != 0) return failure(p.output->path, errno);
    p.temp.clear();
  }
  return "";
}

}  // namespace

std::string write_whole_files(const std::vector<OutputFile>& outputs) {
  std::vector<Pending> pending;
  for (const OutputFile& output : outputs) pending.push_back(Pending{&output, {}, false, {}});
  const std::string error = write_pending(pending);
  remove_temporaries(pending);  // after a failure, every temporary not yet renamed
  return error;
}
