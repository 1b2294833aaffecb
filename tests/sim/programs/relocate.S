/* A loader's road in miniature. Copies `snippet` to the link base 0x81800000, makes the
 * caches coherent over it as a3 selects, issues sync and jumps there; the snippet runs a
 * cache pass over 0x41 bytes from 0x80200010 (lines 0x80200000 to 0x80200040), sets s0 and
 * jumps to the kernel entry 0x80060000, where _start sees s0 and halts.
 * a3: 0 Hit_Writeback_Inv_D then Hit_Invalidate_I per line; 1 no cache pass; 2 the two
 * operations swapped; 3 the pass stops one line short; 4 copy through kseg1, then
 * Hit_Invalidate_I only; 5 copy through kseg1, no cache pass; 6 as 0, and the snippet then
 * writes a word at 0x81800100, inside the image area but not in the copied code. */
	.set	noreorder
#define LINK_BASE	0x81800000
#define KSEG1_LINK_BASE	0xa1800000
#define DONE		0x600d600d

	.section .text.first, "ax"
	.globl	_start
_start:
	li	$t0, DONE
	beq	$s0, $t0, halt
	nop

	la	$t0, snippet			/* copy */
	la	$t1, snippet_end
	li	$t2, LINK_BASE
	li	$t3, 4
	sltu	$t3, $a3, $t3
	bnez	$t3, 1f
	nop
	li	$t2, KSEG1_LINK_BASE
1:	lw	$t4, 0($t0)
	sw	$t4, 0($t2)
	addiu	$t0, $t0, 4
	bne	$t0, $t1, 1b
	addiu	$t2, $t2, 4

	li	$t0, LINK_BASE			/* cache pass over the copy's lines */
	la	$t1, snippet_end
	la	$t2, snippet
	subu	$t1, $t1, $t2
	addiu	$t1, $t1, 31
	srl	$t1, $t1, 5			/* lines */
	li	$t2, 3
	bne	$a3, $t2, 2f
	nop
	addiu	$t1, $t1, -1
2:	li	$t2, 1
	beq	$a3, $t2, pass_done
	li	$t2, 5
	beq	$a3, $t2, pass_done
	li	$t2, 2
	beq	$a3, $t2, swapped
	li	$t2, 4
	beq	$a3, $t2, i_only
	nop
3:	cache	0x15, 0($t0)
	cache	0x10, 0($t0)
	addiu	$t1, $t1, -1
	bnez	$t1, 3b
	addiu	$t0, $t0, 32
	b	pass_done
	nop
swapped:
	cache	0x10, 0($t0)
	cache	0x15, 0($t0)
	addiu	$t1, $t1, -1
	bnez	$t1, swapped
	addiu	$t0, $t0, 32
	b	pass_done
	nop
i_only:
	cache	0x10, 0($t0)
	addiu	$t1, $t1, -1
	bnez	$t1, i_only
	addiu	$t0, $t0, 32
pass_done:
	sync
	li	$t0, LINK_BASE
	jr	$t0
	nop
halt:	b	halt
	nop

	.balign	32
snippet:					/* runs at the link base */
	li	$t0, 0x80200010
	li	$t1, 0x80200050			/* start + size, then its line */
	srl	$t1, $t1, 5
	sll	$t1, $t1, 5
	srl	$t0, $t0, 5
	sll	$t0, $t0, 5
4:	cache	0x15, 0($t0)
	cache	0x10, 0($t0)
	bne	$t0, $t1, 4b
	addiu	$t0, $t0, 32
	li	$t2, 6
	bne	$a3, $t2, 5f
	li	$t3, LINK_BASE
	sw	$zero, 0x100($t3)
5:	nop
	nop
	nop
	nop
	li	$s0, DONE
	li	$t0, 0x80060000
	jr	$t0
	nop
snippet_end:
