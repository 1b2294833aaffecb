#pragma once
// The memory map's fixed addresses and sizes as plain numbers, the one place they are
// written. The linker script (boot/loader.lds.S) and startup (boot/startup.S) read them
// through the C preprocessor, the C++ through board/memory_map.h; so nothing here may be
// more than a bare number: no casts, no suffixes, no expressions.

// The firmware loads the image here; the kernel is decoded here and entered here.
#define MAP_LOAD_ADDRESS 0x80060000
// Where the loader runs after relocation; the load area ends here.
#define MAP_LINK_BASE 0x81800000
// One line of the data and instruction caches; the image area ends on one.
#define MAP_CACHE_LINE 32
// The eight words behind the image area that startup clears.
#define MAP_ZEROED_AREA_SIZE 32
// The boot stack right behind the zeroed area; prob_workspace starts at its top.
#define MAP_BOOT_STACK_SIZE 8192
// The first stack pointer sits this far below the stack's top.
#define MAP_STACK_TOP_GAP 16
// The cached, unmapped kernel segment: every memory address lies in it.
#define MAP_KSEG0_BASE 0x80000000
// The SoC's UART, physical 0x18020000, through the uncached segment.
#define MAP_UART_BASE 0xB8020000
#define MAP_UART_TRANSMIT_HOLDING 0x00  // offsets from MAP_UART_BASE
#define MAP_UART_LINE_STATUS 0x14
#define MAP_UART_TRANSMIT_EMPTY 0x20    // line status bit: the transmit holding register is empty
