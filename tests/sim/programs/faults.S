/* The ends of a run, selected by a3: mode N jumps to 0x80060000 + 0x100 * (N + 1), whose
 * third instruction is the event. 0: load from unmapped 0xb0000004; 1: store to unmapped
 * 0xb0000008; 2: break; 3: load from the misaligned 0x80100002; 4: a loop with no end that
 * is not a branch to itself; 5: a1 = 0xb0000000 + 0x40 then fetch from it. */
	.set	noreorder
	.section .text.first, "ax"
	.globl	_start
_start:
	sll	$t0, $a3, 8
	li	$t1, 0x80060100
	addu	$t0, $t0, $t1
	jr	$t0
	nop

	.org	0x100
	li	$t2, 0xb0000000
	lw	$t3, 4($t2)
	.org	0x200
	li	$t2, 0xb0000000
	sw	$t3, 8($t2)
	.org	0x300
	nop
	nop
	break
	.org	0x400
	li	$t2, 0x80100000
	lw	$t3, 2($t2)
	.org	0x500
	nop
	nop
1:	addiu	$t3, $t3, 1
	b	1b
	nop
	.org	0x600
	li	$t2, 0xb0000040
	jr	$t2
	nop
