/* Counts the UART's busy line-status reads. a0 = busy reads before any write; a1 = busy
 * reads after writing 'a', until the transmitter shows empty. Then writes 'b', reads the line
 * status a3 times without looking at it, and writes 'c', which is a violation unless the
 * transmitter is empty by then. Halts. */
	.set	noreorder
#define UART		0xb8020000
#define LSR		0x14
#define TX_EMPTY	0x20

	.section .text.first, "ax"
	.globl	_start
_start:
	li	$s7, UART
	bal	count_busy
	nop
	move	$a0, $v0
	li	$t0, 'a'
	sw	$t0, 0($s7)
	bal	count_busy
	nop
	move	$a1, $v0
	li	$t0, 'b'
	sw	$t0, 0($s7)
1:	beqz	$a3, 2f				/* a3 blind reads */
	nop
	lw	$t1, LSR($s7)
	b	1b
	addiu	$a3, $a3, -1
2:	li	$t0, 'c'
	sw	$t0, 0($s7)
halt:	b	halt
	nop

/* count_busy: v0 = line status reads that show the transmitter busy before one shows it
 * empty. */
count_busy:
	move	$v0, $zero
1:	lw	$t1, LSR($s7)
	andi	$t1, $t1, TX_EMPTY
	bnez	$t1, 2f
	nop
	b	1b
	addiu	$v0, $v0, 1
2:	jr	$ra
	nop
