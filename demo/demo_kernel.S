/* The demo kernel: shows what a loader handed over, then idles.
 *
 * Prints, on the SoC's UART, the four words it received in a0-a3, the CP0 Status, Config,
 * WatchLo, WatchHi and Cause it found, and the 32-bit FNV-1a checksum of the first `length`
 * bytes of its own image, `length` being the word at image offset 8. Each line ends in
 * "\r\n". */
	.set	noreorder
	.set	noat

#define UART_THR	0xb8020000
#define UART_LSR_OFFSET	0x14
#define UART_TX_EMPTY	0x20
#define FNV_OFFSET	0x811c9dc5
#define FNV_PRIME	0x01000193

	.section .text.head, "ax"
	.globl	demo_start
demo_start:
	b	demo_main
	nop
	.globl	demo_length
demo_length:
	.word	demo_image_length		/* set by the linker */

	.text
demo_main:
	move	$s0, $a0
	move	$s1, $a1
	move	$s2, $a2
	move	$s3, $a3
	li	$s7, UART_THR

	la	$a0, text_args
	jal	put_string
	nop
	move	$a0, $s0
	jal	put_hex
	nop
	la	$a0, text_a1
	jal	put_string
	nop
	move	$a0, $s1
	jal	put_hex
	nop
	la	$a0, text_a2
	jal	put_string
	nop
	move	$a0, $s2
	jal	put_hex
	nop
	la	$a0, text_a3
	jal	put_string
	nop
	move	$a0, $s3
	jal	put_hex
	nop

	la	$a0, text_status
	jal	put_string
	nop
	mfc0	$a0, $12
	jal	put_hex
	nop
	la	$a0, text_config
	jal	put_string
	nop
	mfc0	$a0, $16
	jal	put_hex
	nop

	la	$a0, text_watchlo
	jal	put_string
	nop
	mfc0	$a0, $18
	jal	put_hex
	nop
	la	$a0, text_watchhi
	jal	put_string
	nop
	mfc0	$a0, $19
	jal	put_hex
	nop
	la	$a0, text_cause
	jal	put_string
	nop
	mfc0	$a0, $13
	jal	put_hex
	nop

	la	$a0, text_length
	jal	put_string
	nop
	la	$t0, demo_length
	lw	$s4, 0($t0)
	move	$a0, $s4
	jal	put_hex
	nop
	la	$a0, text_fnv
	jal	put_string
	nop
	la	$t0, demo_start			/* FNV-1a: h ^= byte; h *= prime */
	addu	$t1, $t0, $s4
	li	$a0, FNV_OFFSET
	li	$t2, FNV_PRIME
	beq	$t0, $t1, 2f
	nop
1:	lbu	$t3, 0($t0)
	addiu	$t0, $t0, 1
	xor	$a0, $a0, $t3
	bne	$t0, $t1, 1b
	mul	$a0, $a0, $t2
2:	jal	put_hex
	nop

	la	$a0, text_idle
	jal	put_string
	nop
idle:	b	idle
	nop

/* put_char(a0): waits for an empty transmitter before and after the write. */
put_char:
1:	lw	$t8, UART_LSR_OFFSET($s7)
	andi	$t8, $t8, UART_TX_EMPTY
	beqz	$t8, 1b
	nop
	sw	$a0, 0($s7)
2:	lw	$t8, UART_LSR_OFFSET($s7)
	andi	$t8, $t8, UART_TX_EMPTY
	beqz	$t8, 2b
	nop
	jr	$ra
	nop

/* put_string(a0): a NUL-terminated string. */
put_string:
	move	$t9, $ra
	move	$t7, $a0
1:	lbu	$a0, 0($t7)
	beqz	$a0, 2f
	nop
	bal	put_char
	addiu	$t7, $t7, 1
	b	1b
	nop
2:	jr	$t9
	nop

/* put_hex(a0): eight lower-case hexadecimal digits. */
put_hex:
	move	$t9, $ra
	move	$t6, $a0
	li	$t5, 28
1:	srlv	$a0, $t6, $t5
	andi	$a0, $a0, 0xf
	sltiu	$t4, $a0, 10
	bnez	$t4, 2f
	addiu	$a0, $a0, '0'
	addiu	$a0, $a0, 'a' - '0' - 10
2:	bal	put_char
	addiu	$t5, $t5, -4
	bgez	$t5, 1b
	nop
	jr	$t9
	nop

	.section .rodata
text_args:	.asciz	"demo: a0="
text_a1:	.asciz	" a1="
text_a2:	.asciz	" a2="
text_a3:	.asciz	" a3="
text_status:	.asciz	"\r\ndemo: status="
text_config:	.asciz	" config="
text_watchlo:	.asciz	"\r\ndemo: watchlo="
text_watchhi:	.asciz	" watchhi="
text_cause:	.asciz	" cause="
text_length:	.asciz	"\r\ndemo: length="
text_fnv:	.asciz	" fnv1a="
text_idle:	.asciz	"\r\ndemo: idle\r\n"
