#pragma once
// The boot sequence's messages in the image's string pool (board/string_pool.h). Arrays of
// their own, so each is stored once, NUL-terminated, on a 4-byte boundary, and none is
// folded into the tail of another by the compiler.

extern const char boot_banner_line[];
extern const char boot_notice_line[];
extern const char boot_properties_error[];
extern const char boot_halt_message[];
extern const char boot_progress_message[];
extern const char boot_success_report[];
extern const char boot_failure_prefix[];
extern const char boot_data_error[];
extern const char boot_start_message[];
extern const char boot_size_error[];
