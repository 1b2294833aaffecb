#include "tools/mkimage/image_summary.h"

#include <cstdio>

#include "board/memory_map.h"
#include "tools/mkimage/elf_file.h"

namespace {

std::string range(uint64_t from, uint64_t to) {
  char text[64];
  std::snprintf(text, sizeof text, "0x%08llx - 0x%08llx", static_cast<unsigned long long>(from),
                static_cast<unsigned long long>(to));
  return text;
}

}  // namespace

void print_image_summary(std::ostream& out, const ImageSummary& s) {
  namespace mm = memory_map;
  const uint64_t declared = s.kernel_bytes ? *s.kernel_bytes : s.stream.declared_size;
  out << "kernel:          " << declared << " bytes" << (s.kernel_bytes ? "" : " (declared by the stream)") << "\n";
  out << "stream:          " << s.stream_bytes << " bytes";
  if (declared != 0) {
    char ratio[32];
    std::snprintf(ratio, sizeof ratio, "%.1f%%", 100.0 * static_cast<double>(s.stream_bytes) / declared);
    out << ", " << ratio << " of the kernel";
  }
  const StreamProps& props = s.stream.props;
  if (s.stream.props_valid) out << ", lc " << props.lc << " lp " << props.lp << " pb " << props.pb;
  out << "\n";
  out << "image:           " << s.image_bytes << " bytes (code and strings " << s.code_and_pool_bytes
      << ", stream " << s.stream_bytes << ")\n";
  out << "image area:      " << range(mm::kLinkBase, mm::image_area_end(s.image_bytes)) << "\n";
  out << "zeroed area:     " << range(mm::zeroed_area_start(s.image_bytes), mm::zeroed_area_end(s.image_bytes))
      << "\n";
  out << "boot stack:      " << range(mm::zeroed_area_end(s.image_bytes), mm::boot_stack_top(s.image_bytes)) << "\n";
  if (s.stream.props_valid) {
    const uint64_t end = mm::workspace_end(s.image_bytes, props.lc, props.lp);
    out << "workspace:       " << range(mm::workspace_base(s.image_bytes), end) << "\n";
    out << "RAM needed:      " << end - mm::kKseg0Base << " bytes from physical 0\n";
  }
  out << "written:         " << s.elf_path << " (" << elf_file::file_size(s.image_bytes) << " bytes)\n";
}
