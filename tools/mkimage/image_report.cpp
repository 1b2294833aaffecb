#include "tools/mkimage/image_report.h"

#include <nlohmann/json.hpp>

#include "tools/mkimage/elf_file.h"

namespace {

nlohmann::json region(const Region& r) { return {{"start", r.start}, {"end", r.end}}; }

}  // namespace

std::string image_report_json(const ImageSummary& s) {
  const ImageLayout layout = image_layout(s);
  nlohmann::json report;
  report["kernel_bytes"] = summary_kernel_bytes(s);
  report["kernel_declared_by_stream"] = !s.kernel_bytes;
  report["stream_bytes"] = s.stream_bytes;
  report["props_byte"] = s.stream.props_byte;
  report["props"] = nullptr;
  if (s.stream.props_valid) {
    report["props"] = {{"lc", s.stream.props.lc}, {"lp", s.stream.props.lp}, {"pb", s.stream.props.pb}};
  }
  report["image_bytes"] = s.image_bytes;
  report["code_and_pool_bytes"] = s.code_and_pool_bytes;
  report["elf_bytes"] = elf_file::file_size(s.image_bytes);
  nlohmann::json& regions = report["regions"];
  regions["load_area"] = region(layout.load_area);
  regions["image"] = region(layout.image);
  regions["stream"] = region(layout.stream);
  regions["image_area"] = region(layout.image_area);
  regions["zeroed_area"] = region(layout.zeroed_area);
  regions["boot_stack"] = region(layout.boot_stack);
  regions["workspace"] = layout.workspace ? region(*layout.workspace) : nlohmann::json(nullptr);
  report["first_stack_pointer"] = layout.first_stack_pointer;
  report["workspace_end"] = layout.workspace ? nlohmann::json(layout.workspace->end) : nlohmann::json(nullptr);
  report["ram_needed"] = layout.ram_needed ? nlohmann::json(*layout.ram_needed) : nlohmann::json(nullptr);
  return report.dump(2) + "\n";
}
