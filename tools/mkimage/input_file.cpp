#include "tools/mkimage/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr size_t kChunk = 1u << 20;

}  // namespace

InputFile read_input_file(const std::string& path, size_t limit) {
  InputFile input;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    input.error = std::strerror(errno);
    return input;
  }
  // A directory opens, and only its first read says what it is; fstat says it up front.
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    input.error = std::strerror(EISDIR);
    return input;
  }
  std::vector<uint8_t>& bytes = input.bytes;
  if (S_ISREG(st.st_mode)) {
    input.too_long = static_cast<uint64_t>(st.st_size) > limit;
    if (!input.too_long) bytes.reserve(static_cast<size_t>(st.st_size) + kChunk);
  }
  while (input.error.empty() && !input.too_long) {
    const size_t used = bytes.size();
    bytes.resize(used + kChunk);
    const ssize_t n = ::read(fd, bytes.data() + used, kChunk);
    const int error = errno;
    bytes.resize(used + (n > 0 ? static_cast<size_t>(n) : 0));
    if (n == 0) break;
    if (n < 0 && error == EINTR) continue;
    if (n < 0) {
      input.error = std::strerror(error);
    } else if (bytes.size() > limit) {
      input.too_long = true;
    }
  }
  ::close(fd);
  if (!input.error.empty() || input.too_long) bytes.clear();
  return input;
}
