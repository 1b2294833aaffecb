#pragma once
// The memory the loader code sees on the host in place of the load area, the workspace and
// the embedded stream: plain buffers that the caller points. Decoding on the host needs
// only these, so tavrune-mkimage links them without the recording fakes.
#include <stdint.h>

namespace host_hal {
extern uint8_t* load_area;
extern uint32_t* workspace;
extern const uint8_t* stream_start;
extern const uint8_t* stream_end;

// Points load_area and workspace at default buffers large enough for any stream (the load
// area's 24,772,608 bytes; the workspace for lc + lp = 12), clears the stream pointers and
// the zeroed area.
void reset_memory();
}  // namespace host_hal

inline uint8_t* hal_load_area() { return host_hal::load_area; }
inline uint32_t* hal_workspace_base() { return host_hal::workspace; }
inline const uint8_t* hal_stream_start() { return host_hal::stream_start; }
inline const uint8_t* hal_stream_end() { return host_hal::stream_end; }
