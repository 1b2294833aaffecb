#pragma once
// Decodes the stream body that `cursor` describes into the load area (hal_load_area()),
// using the workspace at hal_workspace_base(). Reads the cursor once and leaves it as it is;
// writes setup.workspace. Writes nothing at or past out_size, nor past the load area: a
// declared size beyond it fails once the load area is full.
#include <stdint.h>

#include "board/stream_records.h"
#include "decode/decode_result.h"

extern "C" DecodeResult stream_decode(DecoderSetup& setup, const StreamCursor& cursor, uint32_t out_size);
