/* Position independent: a0 = CP0 Status, a1 = CP0 Config, a2 and a3 as received; moves sp
 * down by 256 for one block and back; counts 1000 rounds of a three-instruction loop; halts. */
	.set	noreorder
	.section .text.first, "ax"
	.globl	_start
_start:
	mfc0	$a0, $12
	mfc0	$a1, $16
	addiu	$sp, $sp, -256
	b	1f
	nop
1:	addiu	$sp, $sp, 256
	li	$t1, 1000
2:	addiu	$t1, $t1, -1
	bnez	$t1, 2b
	nop
halt:	b	halt
	nop
