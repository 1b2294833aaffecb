/* The console's MIPS objects with the format driver: one loadable segment at the kernel
 * load address, entered at its first byte, the string pool included. */
OUTPUT_ARCH(mips)
ENTRY(target_formats_start)
PHDRS { image PT_LOAD; }
SECTIONS
{
  . = 0x80060000;
  .text : { *(.text.first) *(.text .text.*) *(.rodata .rodata.*) KEEP(*(SORT(.string_pool.*))) } :image
  /DISCARD/ : { *(.MIPS.abiflags) *(.reginfo) *(.pdr) *(.comment) *(.gnu.attributes) *(.data*) *(.bss*) }
}
