#pragma once
// The one seam between loader code and the hardware. Loader code calls only these:
//   hal_uart_read_line_status, hal_uart_write_transmit   the UART's two registers
//   hal_cache_writeback_invalidate_d, hal_cache_invalidate_i   one 32-byte line each
//   hal_sync, hal_halt, hal_enter_kernel
//   hal_load_area, hal_workspace_base, hal_stream_start, hal_stream_end
// On the target they are the real accesses and link-time addresses; on the host,
// buffers that the caller points (memory_seams) and recording fakes (recording_fakes).
#if defined(__mips__)
#include "hal/mips/hal_mips.h"
#else
#include "hal/host/memory_seams.h"
#include "hal/host/recording_fakes.h"
#endif
