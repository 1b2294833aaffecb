#pragma once
// What the fuzz targets share: a stream's header read through the cursor and its properties
// split, as the boot does, and a workspace of exactly the stream's size for the decode.
#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "board/memory_map.h"
#include "board/zeroed_area.h"
#include "decode/stream_header.h"
#include "hal/hal.h"

// False when the properties byte is invalid. Otherwise the zeroed area holds the cursor past
// the header, the declared size and the properties, and hal_workspace_base() a workspace of
// exactly their size, kept across runs: allocating up to 12.6 MB on every run would
// dominate the fuzzer's time.
inline bool read_boot_header(const uint8_t* stream, size_t size) {
  host_hal::reset_memory();
  zeroed_area.cursor.next_ptr = stream;
  zeroed_area.cursor.bytes_left = static_cast<uint32_t>(size);
  const uint32_t props_byte = stream_read_header();
  if (!stream_split_props(props_byte, zeroed_area.setup.props)) return false;
  const StreamProps& props = zeroed_area.setup.props;
  static std::vector<uint32_t> workspaces[13];
  std::vector<uint32_t>& workspace = workspaces[props.lc + props.lp];
  if (workspace.empty()) workspace.resize(memory_map::workspace_cells(props.lc, props.lp));
  host_hal::workspace = workspace.data();
  return true;
}
