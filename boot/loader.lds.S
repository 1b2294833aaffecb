/* The loader image, linked by tavrune-mkimage for one kernel stream at a time.
 *
 * From the link base: startup (its own input section, so it is the image's first byte),
 * the rest of the code, the string pool in the order of its section names, then the
 * stream (binary input named kernel_stream.lzma) on the next 4-byte boundary up to the
 * image's end. Behind the image, fixed by this link: the zeroed area on the next 32-byte
 * boundary, the boot stack, and the probability workspace from the top of the stack.
 * The numbers come from board/memory_map_values.h: the MIPS build runs this file through
 * the C preprocessor into loader.ld, and tavrune-mkimage checks the symbols below against
 * board/memory_map.h after every link.
 */
#include "board/memory_map_values.h"

OUTPUT_FORMAT("elf32-tradbigmips")
OUTPUT_ARCH(mips)
ENTRY(startup)

LOAD_ADDRESS = MAP_LOAD_ADDRESS;
LINK_BASE = MAP_LINK_BASE;
LOAD_AREA_SIZE = LINK_BASE - LOAD_ADDRESS;
CACHE_LINE = MAP_CACHE_LINE;
ZEROED_AREA_SIZE = MAP_ZEROED_AREA_SIZE;
BOOT_STACK_SIZE = MAP_BOOT_STACK_SIZE;

PHDRS
{
  image PT_LOAD FLAGS(5);
}

SECTIONS
{
  . = LINK_BASE;
  /* MIPS code needs only 4-byte alignment: the assembler's 16 for .text would leave gaps
   * between the objects' code. */
  .text : SUBALIGN(4) {
    KEEP(*(.entry))
    *(.text .text.*)
    *(.rodata .rodata.*)
    KEEP(*(SORT(.string_pool.*)))
    /* Inside the section, so the gap before the stream is zero fill. */
    . = ALIGN(4);
  } :image =0

  .stream : SUBALIGN(4) {
    kernel_stream_start = .;
    KEEP(*kernel_stream.lzma(.data))
    kernel_stream_end = .;
  } :image

  zeroed_area = ALIGN(CACHE_LINE);
  zeroed_area_end = zeroed_area + ZEROED_AREA_SIZE;
  boot_stack_top = zeroed_area_end + BOOT_STACK_SIZE;
  prob_workspace = boot_stack_top;

  /* Every variable lives in the zeroed area, on the stack or in the workspace. */
  .writable (NOLOAD) : {
    *(.data .data.* .sdata .sdata.* .bss .bss.* .sbss .sbss.* COMMON)
  }

  /DISCARD/ : {
    *(.MIPS.abiflags) *(.reginfo) *(.pdr) *(.comment) *(.gnu.attributes)
    *(.mdebug.*) *(.note.*) *(.eh_frame*) *(.gcc_except_table*)
  }
}

ASSERT(startup == LINK_BASE, "startup must be the image's first byte")
ASSERT(SIZEOF(.writable) == 0, "the loader image must hold no writable data (.data, .bss)")
ASSERT(kernel_stream_start % 4 == 0, "the kernel stream must start on a 4-byte boundary")
ASSERT(zeroed_area - LINK_BASE <= LOAD_AREA_SIZE,
       "the image area is longer than the load area: loaded at 0x80060000 it would overlap its copy at the link base")
