// Runs the MIPS build of the console on the emulated board: every kind of conversion, one
// format a line, then a literal run one character over the limit, which stops the board
// with the fatal message. The host tests check the same formats against the same texts;
// this one checks what the cross compiler made of them.
#include "console/console_printf.h"

namespace {
// 257 letters: one more than a literal run may hold.
#define LETTERS16 "qqqqqqqqqqqqqqqq"
#define LETTERS256 LETTERS16 LETTERS16 LETTERS16 LETTERS16 LETTERS16 LETTERS16 LETTERS16 LETTERS16 \
                   LETTERS16 LETTERS16 LETTERS16 LETTERS16 LETTERS16 LETTERS16 LETTERS16 LETTERS16
}  // namespace

extern "C" __attribute__((section(".text.first"))) void target_formats_start() {
  console_printf("Starting kernel at %08x...\n", 0x80060000u);
  console_printf("%d|%5d|%-5d|%05d|%-05d|\n", -42, -42, -42, -42, -42);
  console_printf("%010d|%010d|%3d|%3d\n", -5, 5, -1234, 1234);
  console_printf("%d|%D|%u|%U\n", 0x80000000u, 0x80000000u, 0x80000000u, 0x80000000u);
  console_printf("%d|%u|%x|%X|%o|%O|%b\n", 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu);
  console_printf("%d|%u|%x|%X|%o|%O|%b\n", 0, 0, 0, 0, 0, 0, 0);
  console_printf("%08x|%8X|%-8x|%08X|%-08x|\n", 0xDEADBEEFu, 0xABC, 0xABC, 0xABC, 0x1234);
  console_printf("%o|%O|%b|%08b|%-8b|\n", 8, 511, 5, 5, 5);
  console_printf("%1d|%0d|%00d|%005d|%5.2d|%.x\n", -3, 4, 5, 6, 7, 0x1F);
  console_printf("%ld|%lx|%lX|%lc|%ls\n", 5, 0xAB, 0xCD, 0x41, "str");
  console_printf("%c|%3c|%-3c|%03c|%0c|%-c|%c\n", 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x12345641);
  console_printf("%s|%5s|%-5s|%05s|%-05s|%1s|%s|%.3s|%3s|\n", "ab", "ab", "ab", "ab", "ab", "abc",
                 "", "abcdef", "");
  console_printf("%%|100%% sure|%5%|%i%d|%hd|%ll|%L|%+d|%#x|%B\n", 7);
  console_printf("%0-5d|%5-d|%.3.4d|%l-5d|%l05d|%-l5d\n", 1, 2);
  console_printf("%256d|\n", 5);
  console_printf("abc%05");
  console_printf("\nxy%d" LETTERS256 "q", 5);
}
