// tavrune-mkimage: a kernel (raw, or as a ready LZMA-alone stream) in, the loader's ELF
// file out. See --help and the README.
#include <exception>
#include <iostream>
#include <optional>

#include "board/memory_map.h"
#include "tools/mkimage/board_ram.h"
#include "tools/mkimage/command_line.h"
#include "tools/mkimage/elf_file.h"
#include "tools/mkimage/image_report.h"
#include "tools/mkimage/image_summary.h"
#include "tools/mkimage/input_file.h"
#include "tools/mkimage/kernel_compress.h"
#include "tools/mkimage/loader_files.h"
#include "tools/mkimage/loader_link.h"
#include "tools/mkimage/stream_facts.h"
#include "tools/files/whole_files.h"

namespace {

// Returns 1 for failures during the work, while a wrong command line ends with 2.
int fail(const std::string& message) {
  std::cerr << "tavrune-mkimage: " << message << "\n";
  return 1;
}

void warn(const std::string& message) { std::cerr << "tavrune-mkimage: warning: " << message << "\n"; }

// The kernel or the stream, or nothing after saying why not. Nothing larger than a board's
// RAM can be meant, and reading stops there.
std::optional<std::vector<uint8_t>> read_input(const std::string& what, const std::string& path) {
  InputFile input = read_input_file(path, kMaxRamSize);
  if (!input.error.empty()) {
    fail("cannot read the " + what + " " + path + ": " + input.error);
    return std::nullopt;
  }
  if (input.too_long) {
    fail("the " + what + " " + path + " is longer than " + std::to_string(kMaxRamSize) +
         " bytes, more than a board's RAM can hold");
    return std::nullopt;
  }
  return std::move(input.bytes);
}

// Refuses a broken limit unless --force, which turns it into a warning.
bool refuse(const std::vector<std::string>& breaks, const std::string& source, bool force) {
  // Goes through the whole list, so the user sees all the broken limits in one run.
  for (const std::string& message : breaks) {
    if (force) {
      warn(source + ": " + message + "; embedded anyway (--force)");
    } else {
      std::cerr << "tavrune-mkimage: " << source << ": " << message << "; refused (--force embeds it anyway)\n";
    }
  }
  return !breaks.empty() && !force;
}

int make_image(const MkimageOptions& options) {
  // Looked for first: without them no image can be made, and compressing would be in vain.
  const LoaderFiles files = find_loader_files();
  if (!files.error.empty()) return fail(files.error);

  std::vector<uint8_t> stream;
  std::optional<size_t> kernel_bytes;
  if (!options.kernel_path.empty()) {
    std::optional<std::vector<uint8_t>> kernel = read_input("kernel", options.kernel_path);
    if (!kernel) return 1;
    // Checked before compressing: a kernel that cannot fit is refused without the wait.
    StreamFacts planned;
    planned.has_header = true;
    planned.declared_size = kernel->size();
    if (refuse(stream_limit_breaks(planned, 0), options.kernel_path, options.force)) return 1;
    CompressResult compressed = compress_kernel(*kernel, options.props);
    if (!compressed.error.empty()) return fail(options.kernel_path + ": " + compressed.error);
    stream = std::move(compressed.stream);
    kernel_bytes = kernel->size();
  } else {
    std::optional<std::vector<uint8_t>> file = read_input("stream", options.stream_path);
    if (!file) return 1;
    stream = std::move(*file);
    const StreamFacts facts = read_stream_facts(stream);
    const std::vector<std::string> breaks = stream_limit_breaks(facts, stream.size());
    if (refuse(breaks, options.stream_path, options.force)) return 1;
    if (facts.has_header && !facts.props_valid) {
      warn(options.stream_path + ": the properties byte " + std::to_string(facts.props_byte) +
           " is invalid (225 or more); the loader will report it and halt");
    } else if (breaks.empty() && !stream_decodes(stream)) {
      warn(options.stream_path + ": the body does not decode; the loader will report a data error and halt");
    }
  }

  const StreamFacts facts = read_stream_facts(stream);
  LinkResult linked = link_loader(files, stream);
  if (!linked.error.empty()) return fail(linked.error);

  const uint32_t image_size = static_cast<uint32_t>(linked.image.size());
  if (facts.props_valid) {
    const uint64_t ram_needed =
        memory_map::workspace_end(image_size, facts.props.lc, facts.props.lp) - memory_map::kKseg0Base;
    if (ram_needed > options.ram_size &&
        refuse({"the probability workspace (lc " + std::to_string(facts.props.lc) + ", lp " +
                std::to_string(facts.props.lp) + ") ends " + std::to_string(ram_needed) +
                " bytes into RAM, beyond --ram-size " + std::to_string(options.ram_size)},
               options.elf_path, options.force)) {
      return 1;
    }
  }

  const ImageSummary summary{kernel_bytes, facts, stream.size(), image_size, linked.code_and_pool_bytes,
                             options.elf_path};
  const std::vector<uint8_t> elf = elf_file::wrap(linked.image);
  const std::string report = options.report_path.empty() ? "" : image_report_json(summary);
  std::vector<OutputFile> outputs = {{options.elf_path, elf}};
  if (!options.raw_path.empty()) outputs.push_back({options.raw_path, linked.image});
  if (!options.report_path.empty()) {
    outputs.push_back({options.report_path, {reinterpret_cast<const uint8_t*>(report.data()), report.size()}});
  }
  const std::string error = write_whole_files(outputs);
  if (!error.empty()) return fail("cannot write " + error);
  print_image_summary(std::cout, summary);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int want_exit = 0;
  std::optional<MkimageOptions> parsed = parse_command_line(argc, argv, want_exit);
  if (!parsed) return want_exit;
  // The last guard: whatever the standard library throws (memory, above all) ends the run
  // with a message and exit status 1, never with an abort and a core.
  try {
    return make_image(*parsed);
  } catch (const std::exception& e) {
    return fail(std::string("stopped: ") + e.what());
  }
}
