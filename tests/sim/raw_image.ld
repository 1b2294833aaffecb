/* Wraps a raw binary linked at the kernel load address (ld -b binary) as an ELF file with one
 * loadable segment, as a loader would have placed it. */
OUTPUT_ARCH(mips)
raw_image_start = 0x80060000;
ENTRY(raw_image_start)
PHDRS { image PT_LOAD; }
SECTIONS
{
  . = 0x80060000;
  .text : { *(.data) } :image
}
