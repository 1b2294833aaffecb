/* a0 = CP0 WatchLo, a1 = WatchHi, a2 = Cause, as the firmware left them. With a3 other than 0 it then
 * writes 0x11112222 to Count and 0 to Compare, and a word to Count with select 1 (not Count),
 * which Unicorn drops and the emulator keeps. Halts. */
	.set	noreorder
	.section .text.first, "ax"
	.globl	_start
_start:
	mfc0	$a0, $18
	mfc0	$a1, $19
	mfc0	$a2, $13
	beqz	$a3, halt
	nop
	li	$t0, 0x11112222
	mtc0	$t0, $9
	mtc0	$zero, $11
	li	$t1, 0x33334444
	mtc0	$t1, $9, 1
halt:	b	halt
	nop
