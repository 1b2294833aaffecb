/* Test programs: one loadable segment at the kernel load address, entered at its first byte. */
OUTPUT_ARCH(mips)
ENTRY(_start)
PHDRS { image PT_LOAD; }
SECTIONS
{
  . = 0x80060000;
  .text : { *(.text.first) *(.text*) *(.rodata*) *(.data*) } :image
  /DISCARD/ : { *(.MIPS.abiflags) *(.reginfo) *(.pdr) *(.comment) *(.gnu.attributes) *(.bss*) }
}
