/*
 * Finds the loader's object and linker script relative to the running executable and takes the
 * linker's path as compiled in, then tests that the first two can be read and the linker can be
 * run. The first failed test puts its reason in the result's error text, so a caller must look at
 * that before using the paths.
 */
#include "tools/mkimage/loader_files.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Fixed when tavrune-mkimage was built: the files' folder relative to the executable's,
// and the cross linker's absolute path.
constexpr const char* kFilesFromBin = TAVRUNE_LOADER_FILES_FROM_BIN;
constexpr const char* kTargetLinker = TAVRUNE_TARGET_LINKER;

}  // namespace

LoaderFiles find_loader_files() {
  LoaderFiles files;
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) {
    files.error = "cannot find its own executable through /proc/self/exe: " + ec.message();
    return files;
  }
  // The join is folded as text, without asking the file system: /opt/x/bin joined with
  // ../lib/tavrune becomes /opt/x/lib/tavrune.
  const fs::path dir = (self.parent_path() / kFilesFromBin).lexically_normal();
  files.object = (dir / "tavrune-loader.o").string();
  files.script = (dir / "loader.ld").string();
  files.linker = kTargetLinker;
  for (const std::string& file : {files.object, files.script}) {
    if (::access(file.c_str(), R_OK) != 0) {
      files.error = "the loader's file " + file + " cannot be read: " + std::strerror(errno) +
                    " (make build puts it beside the tool in the build tree, make install beside the installed one)";
      return files;
    }
  }
  if (::access(files.linker.c_str(), X_OK) != 0) {
    files.error = "the cross linker " + files.linker + " cannot be run: " + std::strerror(errno) +
                  " (Debian's binutils-mips-linux-gnu installs it)";
  }
  return files;
}
