#include "boot/boot_strings.h"

#include "board/string_pool.h"

STRING_POOL_ENTRY(02) const char boot_banner_line[] = "\n\nTavrune kernel loader for AR7XXX/AR9XXX\n";
STRING_POOL_ENTRY(03) const char boot_notice_line[] =
    "Copyright (C) 2026 the Tavrune developers. No warranty.\n";
STRING_POOL_ENTRY(04) const char boot_properties_error[] = "Incorrect LZMA stream properties!\n";
STRING_POOL_ENTRY(05) const char boot_halt_message[] = "\nSystem halted!\n";
STRING_POOL_ENTRY(06) const char boot_progress_message[] = "Decompressing kernel... ";
STRING_POOL_ENTRY(07) const char boot_success_report[] = "done!\n";
// Has no line end because boot_data_error follows it on the same line.
STRING_POOL_ENTRY(08) const char boot_failure_prefix[] = "failed, ";
STRING_POOL_ENTRY(09) const char boot_data_error[] = "data error!\n";
// kernel_hand_off supplies the one word this needs; 0x80060000 prints as 80060000.
STRING_POOL_ENTRY(10) const char boot_start_message[] = "Starting kernel at %08x...\n\n";
STRING_POOL_ENTRY(11) const char boot_size_error[] = "Declared kernel size exceeds the load area!\n";
