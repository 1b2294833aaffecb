/* Code rewritten and run again, a2 times: each round stores the first word of each half of a
 * 4 KiB body back over itself through kseg1, invalidates those two instruction-cache lines and
 * calls the body, so that Unicorn translates both of its blocks again. a3 selects the body:
 * 0 adds 1 to v0 1022 times (cheap to translate), 1 loads a word 1022 times (dear to
 * translate). Halts with a0 = v0 and a1 = the rounds run. */
	.set	noreorder
#define HALF	2048

	.section .text.first, "ax"
	.globl	_start
_start:
	la	$s1, body_add
	beqz	$a3, 1f
	nop
	la	$s1, body_load
1:	lui	$t0, 0x2000
	or	$s0, $s1, $t0			/* the body through kseg1 */
	lw	$s3, 0($s1)
	lw	$s4, HALF($s1)
	li	$s2, 0x80200000			/* what body_load reads */
	move	$v0, $zero
	move	$a1, $zero
round:
	beq	$a1, $a2, done
	nop
	sw	$s3, 0($s0)
	sw	$s4, HALF($s0)
	cache	0x10, 0($s1)
	cache	0x10, HALF($s1)
	jalr	$s1
	addiu	$a1, $a1, 1
	b	round
	nop
done:
	move	$a0, $v0
halt:	b	halt
	nop

	.balign	4096
body_add:
	.rept	1022
	addiu	$v0, $v0, 1
	.endr
	jr	$ra
	nop
body_load:
	.rept	1022
	lw	$t5, 0($s2)
	.endr
	jr	$ra
	nop
