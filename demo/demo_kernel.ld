/* The demo kernel, linked to run at the kernel load address. Any input given after the
 * demo's own object (the payload of the large kernel) follows its code and strings, and
 * the image's length word covers it. */
OUTPUT_ARCH(mips)
ENTRY(demo_start)
SECTIONS
{
  . = 0x80060000;
  .text : {
    *(.text.head)
    *(.text*)
    *(.rodata*)
    *(.data*)
    demo_image_end = .;
  }
  demo_image_length = demo_image_end - demo_start;
  /DISCARD/ : { *(.MIPS.abiflags) *(.reginfo) *(.pdr) *(.comment) *(.gnu.attributes) *(.bss*) }
  ASSERT(demo_start == 0x80060000, "the demo kernel must start at the kernel load address")
}
