#include "tools/mkimage/image_summary.h"

#include <cstdio>

#include "board/memory_map.h"
#include "tools/mkimage/elf_file.h"

namespace {

std::string range(const Region& region) {
  char text[64];
  std::snprintf(text, sizeof text, "0x%08llx - 0x%08llx", static_cast<unsigned long long>(region.start),
                static_cast<unsigned long long>(region.end));
  return text;
}

}  // namespace

uint64_t summary_kernel_bytes(const ImageSummary& s) {
  return s.kernel_bytes ? *s.kernel_bytes : s.stream.declared_size;
}

ImageLayout image_layout(const ImageSummary& s) {
  namespace mm = memory_map;
  const uint32_t size = s.image_bytes;
  ImageLayout layout;
  layout.load_area = {mm::kLoadAddress, mm::kLinkBase};
  layout.image = {mm::kLinkBase, mm::image_end(size)};
  layout.stream = {mm::image_end(size) - s.stream_bytes, mm::image_end(size)};
  layout.image_area = {mm::kLinkBase, mm::image_area_end(size)};
  layout.zeroed_area = {mm::zeroed_area_start(size), mm::zeroed_area_end(size)};
  layout.boot_stack = {mm::zeroed_area_end(size), mm::boot_stack_top(size)};
  layout.first_stack_pointer = mm::first_stack_pointer(size);
  if (s.stream.props_valid) {
    const uint64_t end = mm::workspace_end(size, s.stream.props.lc, s.stream.props.lp);
    layout.workspace = Region{mm::workspace_base(size), end};
    layout.ram_needed = end - mm::kKseg0Base;
  }
  return layout;
}

void print_image_summary(std::ostream& out, const ImageSummary& s) {
  const uint64_t declared = summary_kernel_bytes(s);
  const ImageLayout layout = image_layout(s);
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
  out << "image area:      " << range(layout.image_area) << "\n";
  out << "zeroed area:     " << range(layout.zeroed_area) << "\n";
  out << "boot stack:      " << range(layout.boot_stack) << "\n";
  if (layout.workspace) {
    out << "workspace:       " << range(*layout.workspace) << "\n";
    out << "RAM needed:      " << *layout.ram_needed << " bytes from physical 0\n";
  }
  out << "written:         " << s.elf_path << " (" << elf_file::file_size(s.image_bytes) << " bytes)\n";
}
