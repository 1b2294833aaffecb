// The image's entry. The firmware jumps here, at the image's first byte, from wherever it
// loaded us, with the boot arguments in a0..a3. No stack exists yet and nothing may touch
// a0..a3: only t-registers are used, and ra by the branch-and-link that finds our address.
//
// The symbols come from the linker script (boot/loader.lds.S): zeroed_area is the end of
// the image area, zeroed_area_end its own end, boot_stack_top the top of the boot stack.
// The line size and the stack's top gap come from the memory map.
#include "board/memory_map_values.h"

#define CP0_COUNT    $9
#define CP0_COMPARE  $11
#define CP0_STATUS   $12
#define CP0_CAUSE    $13
#define CP0_CONFIG   $16
#define CP0_WATCHLO  $18
#define CP0_WATCHHI  $19

#define STATUS_CU0_AND_LOW_BITS 0x1000001f   // CU0 set, then IE EXL ERL KSU flipped back off
#define STATUS_LOW_BITS         0x1f
#define CONFIG_K0_MASK          7
#define CONFIG_K0_FLIP          4            // (K0 | 7) ^ 4 == 3: cacheable, write-back

#define HIT_WRITEBACK_INV_D 0x15
#define HIT_INVALIDATE_I    0x10

	.section .entry, "ax", @progbits
	.set	noreorder
	.set	noat
	.globl	startup
	.type	startup, @function
	.ent	startup
startup:
	mtc0	$zero, CP0_WATCHLO
	mtc0	$zero, CP0_WATCHHI
	mtc0	$zero, CP0_CAUSE
	mfc0	$t0, CP0_STATUS
	li	$t1, STATUS_CU0_AND_LOW_BITS
	or	$t0, $t0, $t1
	xori	$t0, $t0, STATUS_LOW_BITS
	mtc0	$t0, CP0_STATUS
	ehb
	mfc0	$t0, CP0_CONFIG
	ori	$t0, $t0, CONFIG_K0_MASK
	xori	$t0, $t0, CONFIG_K0_FLIP
	mtc0	$t0, CP0_CONFIG
	nop
	mtc0	$zero, CP0_COUNT
	mtc0	$zero, CP0_COMPARE
	ehb

	// ra := the running address of `here`; the offset is 0 at the link base. The link
	// address's upper half is loaded in the delay slot.
	bal	here
	lui	$t0, %hi(here)
here:
	addiu	$t0, $t0, %lo(here)
	subu	$t1, $ra, $t0
	beqz	$t1, clear_zeroed_area
	// The link base, from the link address of `here` already in t0.
	addiu	$t2, $t0, startup - here

	// Copy the image area word by word: destination from the link base, source where we
	// run. The test follows each word; kseg0 addresses order alike signed and unsigned.
	addu	$t3, $t2, $t1
	la	$t4, zeroed_area
copy_word:
	lw	$t5, 0($t3)
	addiu	$t3, $t3, 4
	addiu	$t2, $t2, 4
	slt	$t6, $t2, $t4
	bnez	$t6, copy_word
	sw	$t5, -4($t2)

	// Make the copy visible to instruction fetch: each line written back from the data
	// cache before it is dropped from the instruction cache, one sync for the whole pass.
	// The image area ends on a line boundary, so stopping at its end misses no byte.
	b	next_line
	addiu	$t2, $t0, startup - here
sync_line:
	cache	HIT_WRITEBACK_INV_D, 0($t2)
	cache	HIT_INVALIDATE_I, 0($t2)
	addiu	$t2, $t2, MAP_CACHE_LINE
next_line:
	bne	$t2, $t4, sync_line
	nop
	sync

clear_zeroed_area:
	la	$t2, zeroed_area
	lui	$t4, %hi(zeroed_area_end)
	b	next_word
	addiu	$t4, $t4, %lo(zeroed_area_end)
clear_word:
	sw	$zero, 0($t2)
	addiu	$t2, $t2, 4
next_word:
	bne	$t2, $t4, clear_word
	nop

	// The stack pointer's lower half is set in the jump's delay slot, before the first
	// instruction of boot_sequence.
	lui	$sp, %hi(boot_stack_top - MAP_STACK_TOP_GAP)
	la	$t0, boot_sequence
	jr	$t0
	addiu	$sp, $sp, %lo(boot_stack_top - MAP_STACK_TOP_GAP)
	.end	startup
	.size	startup, . - startup
