/* UART use selected by a3: 0 polls before and after each write and sends "ok\n" and 0xff;
 * 1 writes twice without polling; 2 stores a byte to the transmit holding register at
 * 0x80060100; 3 reads the interrupt enable register at 0x80060120. Then halts. */
	.set	noreorder
	.section .text.first, "ax"
	.globl	_start
_start:
	li	$s7, 0xb8020000
	li	$t0, 1
	beq	$a3, $t0, no_wait
	li	$t0, 2
	beq	$a3, $t0, byte_store
	li	$t0, 3
	beq	$a3, $t0, other_register
	nop
	la	$s6, text
1:	lbu	$a0, 0($s6)
	beqz	$a0, halt
	addiu	$s6, $s6, 1
	bal	put_char
	nop
	b	1b
	nop
no_wait:
	li	$a0, 'x'
	sw	$a0, 0($s7)
	sw	$a0, 0($s7)
	b	halt
	nop
put_char:
1:	lw	$t1, 0x14($s7)
	andi	$t1, $t1, 0x20
	beqz	$t1, 1b
	nop
	sw	$a0, 0($s7)
2:	lw	$t1, 0x14($s7)
	andi	$t1, $t1, 0x20
	beqz	$t1, 2b
	nop
	jr	$ra
	nop
halt:	b	halt
	nop
text:	.byte	'o', 'k', '\n', 0xff, 0
	.org	0x100
byte_store:
	sb	$a0, 3($s7)
	b	halt
	nop
	.org	0x120
other_register:
	lw	$a0, 4($s7)
	b	halt
	nop
