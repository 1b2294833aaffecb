// stream_decode for the board: the whole decode in registers, from the workspace set-up to
// the final check, for the o32 ABI (a0 = &DecoderSetup, a1 = &StreamCursor, a2 = out_size;
// v0 = DecodeResult). The C++ decoder in decode/ is the host build and the reference this
// code is tested against; the labels are its routine names.
//
// How the loop is shaped:
// - Each bit forms its bound in the other range register and leaves the new range there
//   (a 0 keeps the bound, a 1 subtracts it into that register): no move after a bit.
//   range_a holds the range at every pass head.
// - The pass head comes in two copies, after a literal and after a match pass, so the
//   match flag's 0 goes straight to the plain or the matched literal, and the flag
//   branches of the match pass lead straight to their kind.
// - The sides of a bit taken less often sit out of the straight line: in subsection 1,
//   and the 1 of each tree bit in subsection 2.
// - The bit sites that need a body byte least often (all but the pass heads, the literal
//   trees, the walk and the direct bits) shift it in through normalise_code (bal, so
//   link): those sites lie where no walk is under way.
// - All reverse trees, the slot trees and the high length tree share one two-bit walk,
//   entered by bal and left by jr link, so each caller goes on where it called; the mid
//   distance trees set link by hand, to come back where the align tree does.
// - The second bit of each two-bit turn makes the turn's test on both of its sides. In the
//   walk a first bit of 1 goes on in a copy of the second bit, with no branch back.
// - Interrupts are off and no exception handler runs while the loader does, so k0 and k1
//   serve as two more registers.

#include "decode/mips/decode_constants.h"

#define range_a   $t0   /* the range at every pass head; each bit swaps it with range_b */
#define range_b   $t1
#define code      $t2
#define in_next   $t3   /* the next unread body byte */
#define in_end    $t4   /* just past the body */
#define mask      $t5   /* the tree of the walk, less WALK; the copy's stop for two words a
                           turn */
#define prob_one  $t6   /* PROB_ONE */
#define prob      $t7   /* the probability of the bit in hand */
#define cell      $t8   /* its cell's address (the match flag's, through the match pass);
                           a walk's final index */
#define tmp       $t9
#define sym       $v0   /* a tree index as a byte offset (4 m); the direct bits; the
                           older repeat flags' back offset; the copy's end */
#define pos4      $v1   /* position state × 4 (× 32 for the length trees), then the
                           length tree; the matched literal's match byte; a walk's limit;
                           the copy's last word */
#define rep0      $a0   /* back offsets, newest first; during a new match's distance,
                           before its own back offset 0 is known, rep0 holds the bit count */
#define rep1      $a1
#define rep2      $a2
#define rep3      $a3
#define ws        $s0   /* the workspace base */
#define st_next   $s1   /* after a match pass, the st that a literal leaves */
#define out       $s2   /* the next output byte: out_base + written */
#define out_end   $s3   /* out_base + the loop's bound */
#define out_base  $s4
#define st        $s5   /* ws + state × 64: the match flags' row of the state */
#define pbm4      $s6   /* pb_mask << 2 */
#define shape     $s7   /* lp_mask << 8 | (8 - lc): the literal context's mask and shift */
#define k3072     $fp   /* the bytes of one literal context */
#define prev      $gp   /* the last byte written, after a literal as 0x100 + the byte; in
                           the match pass: whether it follows a literal, then the length
                           value */
#define lcells    $at   /* the literal context's cells (less LIT); in the match pass: the
                           repeat flags of the state, the length coder, the distance,
                           the copy's source */
#define link      $ra   /* the way back from the walk and from the shared byte shift */
#define plain_ws  $k0   /* for a plain literal's cells: ws less the cells of 1 << lc
                           contexts, which the 0x100 in prev adds */
#define matchlen  $k1   /* the new matches' length coder */

// The literal cells lie WS_LITERAL_CELLS on from a context's place counted from the
// workspace base.
#define LIT (4 * WS_LITERAL_CELLS)
// The walk reads its tree WALK bytes on from mask, so that a slot tree's mask is the new
// matches' length coder, in lcells then, plus 256 × the match length up to 5.
#define WALK (4 * (WS_SLOT_TREES - 2 * WS_SLOT_TREE_CELLS - WS_MATCH_LENGTH_CELLS))

#define FRAME 48
#define OUT_SIZE_SLOT (FRAME + 8)  /* a2's place in the caller's argument area */

	.set	noreorder
	.set	noat

// range_normalize: below 1 << TOP_SHIFT, one more body byte into code; no byte left is a
// data error. `delay` fills the test's delay slot and runs either way.
.macro NORMALISE rng, delay:vararg
	srl	tmp, \rng, TOP_SHIFT
	bnez	tmp, .Lnormalised\@
	\delay
	SHIFT_BYTE \rng
.Lnormalised\@:
.endm

// Its byte: the end-of-input test, then the byte into code and the range shifted.
.macro SHIFT_BYTE rng
	beq	in_next, in_end, data_error
	lbu	tmp, 0(in_next)
	sll	\rng, \rng, 8
	sll	code, code, 8
	or	code, code, tmp
	addiu	in_next, in_next, 1
.endm

// The same with the byte shifted in by normalise_code, for the bit sites that need a byte
// least often: two instructions more when it is needed, sixteen bytes less a site. The
// call's delay slot shifts the range, which a data error leaves unread.
.macro NORMALISE_SHARED rng, delay:vararg
	srl	tmp, \rng, TOP_SHIFT
	bnez	tmp, .Lnormalised\@
	\delay
	bal	normalise_code
	sll	\rng, \rng, 8
.Lnormalised\@:
.endm

// decode_bit up to its branch: the bound of the cell at off(base) goes into bnd, and a 1
// goes to `one`. Falls through on a 0 with the new range in bnd; `delay` runs either way.
// BIT_COLD normalises through the shared code.
.macro BIT_USING normalise, rng, bnd, off, base, one, delay:vararg
	\normalise \rng, lw prob, \off(\base)
	BIT_BOUND \rng, \bnd, \one, \delay
.endm

// Its bound, the range normalised and prob loaded.
.macro BIT_BOUND rng, bnd, one, delay:vararg
	srl	\bnd, \rng, PROB_BITS
	mul	\bnd, \bnd, prob
	sltu	tmp, code, \bnd
	beqz	tmp, \one
	\delay
.endm

.macro BIT rng, bnd, off, base, one, delay:vararg
	BIT_USING NORMALISE, \rng, \bnd, \off, \base, \one, \delay
.endm

.macro BIT_COLD rng, bnd, off, base, one, delay:vararg
	BIT_USING NORMALISE_SHARED, \rng, \bnd, \off, \base, \one, \delay
.endm

// The cell after a 0: p + ((PROB_ONE - p) >> MOVE_BITS).
.macro CELL_ZERO off, base
	subu	tmp, prob_one, prob
	srl	tmp, tmp, MOVE_BITS
	addu	prob, prob, tmp
	sw	prob, \off(\base)
.endm

// The range and code after a 1 (the new range in bnd), and the cell: p - (p >> MOVE_BITS).
.macro TAKE_ONE rng, bnd, off, base
	subu	code, code, \bnd
	subu	\bnd, \rng, \bnd
	srl	tmp, prob, MOVE_BITS
	subu	prob, prob, tmp
	sw	prob, \off(\base)
.endm

// One bit of a forward tree over the cells at off(tree) + sym: sym := 2 sym + 4 bit. The
// side of a 1 rejoins the side of a 0 at the cell's store. TREE_BIT_AT finds tree + sym
// already in cell: loops form it in the delay slot of their branch back. A tree's last
// bit may leave the index itself instead (shift srl, step 1): sym := sym / 2 + bit.
.macro TREE_BIT rng, bnd, tree, off
	addu	cell, \tree, sym
	TREE_BIT_AT \rng, \bnd, \off
.endm

.macro TREE_BIT_COLD rng, bnd, tree, off, shift=sll, step=4
	addu	cell, \tree, sym
	TREE_BIT_USING BIT_COLD, \rng, \bnd, \off, \shift, \step
.endm

.macro TREE_BIT_AT rng, bnd, off
	TREE_BIT_USING BIT, \rng, \bnd, \off
.endm

.macro TREE_BIT_USING bit, rng, bnd, off, shift=sll, step=4
	\bit	\rng, \bnd, \off, cell, .Ltree_one\@, \shift sym, sym, 1
	subu	tmp, prob_one, prob
	srl	tmp, tmp, MOVE_BITS
	addu	prob, prob, tmp
.Ltree_store\@:
	sw	prob, \off(cell)
	.pushsection .text, 2
.Ltree_one\@:
	subu	code, code, \bnd
	subu	\bnd, \rng, \bnd
	srl	tmp, prob, MOVE_BITS
	subu	prob, prob, tmp
	b	.Ltree_store\@
	addiu	sym, sym, \step
	.popsection
.endm

// With bits of a literal left, on to `loop` with `delay` in the delay slot; else the byte,
// 0x100 + the literal in sym >> 2, to literal_byte.
.macro LITERAL_NEXT loop, delay:vararg
	sltiu	tmp, sym, 4 * 0x100
	bnez	tmp, \loop
	\delay
	b	literal_byte
	srl	prev, sym, 2
.endm

// One word of a copy, unaligned at both ends: from off(from) to off(to).
.macro COPY_WORD from, to, off
	lwl	prob, \off(\from)
	lwr	prob, \off + 3(\from)
	swl	prob, \off(\to)
	swr	prob, \off + 3(\to)
.endm

// A whole two-bit turn of a forward tree over the cells at off(tree) + sym: entered at
// `loop` with the first bit's cell in cell, or at `odd` for the second bit alone. While
// `cmp` tmp, sym, `limit` holds after the second bit, back to `loop`; else the side of a 0
// falls through, and the others leave by `exit_op exit_to` with `srl result, sym, 2` in
// the delay slot. A first bit of 1 goes on in a copy of the second bit rather than branch
// back to it; the copy shares the second bit's byte shift and its side of a 1. With `copy`
// 0 the first bit's side of a 1 rejoins its side of a 0 instead, in less code.
.macro TREE_TURN rng, bnd, tree, off, cmp, limit, loop, odd, exit_op, exit_to, result, copy=1
\loop\():
	.if \copy
	BIT	\rng, \bnd, \off, cell, .Lfirst_one\@, sll sym, sym, 1
	CELL_ZERO \off, cell
	.else
	TREE_BIT_AT \rng, \bnd, \off
	.endif
\odd\():
	addu	cell, \tree, sym
	srl	tmp, \bnd, TOP_SHIFT
	bnez	tmp, .Lsecond_bound\@
	lw	prob, \off(cell)
.Lsecond_byte\@:
	SHIFT_BYTE \bnd
.Lsecond_bound\@:
	BIT_BOUND \bnd, \rng, .Lsecond_one\@, sll sym, sym, 1
	CELL_ZERO \off, cell
	TURN_LOOP \tree, \cmp, \limit, \loop
	.pushsection .text, 2
	.if \copy
.Lfirst_one\@:
	TAKE_ONE \rng, \bnd, \off, cell
	addiu	sym, sym, 4
	addu	cell, \tree, sym
	srl	tmp, \bnd, TOP_SHIFT
	beqz	tmp, .Lsecond_byte\@
	lw	prob, \off(cell)
	BIT_BOUND \bnd, \rng, .Lsecond_one\@, sll sym, sym, 1
	CELL_ZERO \off, cell
	TURN_TEST \tree, \cmp, \limit, \loop, \exit_op, \exit_to, \result
	.endif
.Lsecond_one\@:
	TAKE_ONE \bnd, \rng, \off, cell
	addiu	sym, sym, 4
	TURN_TEST \tree, \cmp, \limit, \loop, \exit_op, \exit_to, \result
	.popsection
.endm

// A turn's test: while it holds, back to `loop` with the next cell formed.
.macro TURN_LOOP tree, cmp, limit, loop
	\cmp	tmp, sym, \limit
	bnez	tmp, \loop
	addu	cell, \tree, sym
.endm

// The same for a side that then leaves by itself.
.macro TURN_TEST tree, cmp, limit, loop, exit_op, exit_to, result
	TURN_LOOP \tree, \cmp, \limit, \loop
	\exit_op	\exit_to
	srl	\result, sym, 2
.endm

	.text
	.globl	stream_decode
	.type	stream_decode, @function
	.ent	stream_decode
stream_decode:
	addiu	$sp, $sp, -FRAME
	sw	$ra, 40($sp)
	sw	$fp, 36($sp)
	sw	$gp, 32($sp)
	sw	$s7, 28($sp)
	sw	$s6, 24($sp)
	sw	$s5, 20($sp)
	sw	$s4, 16($sp)
	sw	$s3, 12($sp)
	sw	$s2, 8($sp)
	sw	$s1, 4($sp)
	sw	$s0, 0($sp)
	sw	$a2, OUT_SIZE_SLOT($sp)

// The masks from the properties, the workspace base into the setup, every cell one half.
workspace_init:
	lw	tmp, SETUP_LC($a0)
	lw	prob, SETUP_LP($a0)
	lw	cell, SETUP_PB($a0)
	lui	ws, %hi(prob_workspace)
	addiu	ws, ws, %lo(prob_workspace)
	sw	ws, SETUP_WORKSPACE($a0)
	addiu	pbm4, $zero, 4
	sllv	pbm4, pbm4, cell
	addiu	pbm4, pbm4, -4
	addiu	shape, $zero, 0x100
	sllv	shape, shape, prob
	addiu	shape, shape, 8 - 0x100
	subu	shape, shape, tmp
	addiu	k3072, $zero, 4 * WS_LITERAL_CONTEXT_CELLS
	sllv	plain_ws, k3072, tmp
	subu	plain_ws, ws, plain_ws
	// The end: 4 × (WS_LITERAL_CELLS + (WS_LITERAL_CONTEXT_CELLS << (lc + lp))), an even
	// count of cells, two a turn.
	addu	tmp, tmp, prob
	addiu	cell, $zero, 4 * WS_LITERAL_CONTEXT_CELLS
	sllv	cell, cell, tmp
	addu	cell, cell, ws
	addiu	cell, cell, 4 * WS_LITERAL_CELLS
	addiu	prob, $zero, PROB_INIT
	move	tmp, ws
1:	sw	prob, 0(tmp)
	addiu	tmp, tmp, 8
	bne	tmp, cell, 1b
	sw	prob, -4(tmp)

// The body is the cursor's bytes; code takes bytes 1 to 4 (byte 0 is never looked at).
range_start:
	lw	tmp, CURSOR_BYTES_LEFT($a1)
	lw	in_next, CURSOR_NEXT_PTR($a1)
	sltiu	prob, tmp, START_BYTES
	bnez	prob, data_error
	addu	in_end, in_next, tmp
	lwl	code, 1(in_next)
	lwr	code, 4(in_next)
	addiu	in_next, in_next, START_BYTES
	addiu	range_a, $zero, -1

	addiu	prob_one, $zero, PROB_ONE
	move	st, ws
	addiu	matchlen, ws, 4 * WS_MATCH_LENGTH_CELLS
	lui	out_base, MAP_LOAD_ADDRESS >> 16
	move	out, out_base
	// The running loader lies right above the load area: the bound is never past it.
	lui	tmp, LOAD_AREA_SIZE >> 16
	sltu	prob, tmp, $a2
	movz	tmp, $a2, prob
	addu	out_end, out_base, tmp
	addiu	rep0, $zero, 1
	addiu	rep1, $zero, 1
	addiu	rep2, $zero, 1
	addiu	rep3, $zero, 1
	// prev as a literal leaves it: 0x100 + the byte, here 0.
	addiu	prev, $zero, 0x100
	beq	out, out_end, finish_by_size
	sll	pos4, out, 2

// The pass head after a literal (state 0 to 6): the match flag of (state, position state);
// a 0 is a plain literal. Entered with out << 2 in pos4.
pass_after_literal:
	and	pos4, pos4, pbm4
	addu	cell, st, pos4
	BIT	range_a, range_b, 0, cell, decode_match_kind, sll lcells, out, 8
	CELL_ZERO 0, cell

// decode_literal, plain: the context ((written & lp_mask) << lc) + (prev >> (8 - lc)),
// formed as ((written & lp_mask) << 8 | prev) >> (8 - lc); then 8 bits, two a turn. A
// plain literal follows a literal, so prev holds 0x100 + the byte: the context comes out
// 1 << lc too high, which plain_ws takes back.
decode_literal:
	and	lcells, lcells, shape
	addu	lcells, lcells, prev
	srlv	lcells, lcells, shape
	mul	lcells, lcells, k3072
	addu	lcells, lcells, plain_ws
	// The state after it: below 4 it becomes 0, else it drops by 3.
	addiu	st, st, -3 * 64
	sltu	tmp, st, ws
	movn	st, ws, tmp
	addiu	sym, $zero, 4
	addu	cell, lcells, sym
	TREE_TURN range_b, range_a, lcells, LIT, sltiu, 4 * 0x100, literal_tree, literal_tree_odd, b, literal_byte, prev, 0

// The literal's byte, 0x100 + byte in sym >> 2, kept so in prev; range in range_b.
literal_store:
	srl	prev, sym, 2
literal_byte:
	sb	prev, 0(out)
	addiu	out, out, 1
	move	range_a, range_b
	bne	out, out_end, pass_after_literal
	sll	pos4, out, 2

// The loop ended by size. Filled the load area while the stream declares more: the kernel
// does not fit.
finish_by_size:
	lw	tmp, OUT_SIZE_SLOT($sp)
	subu	cell, out_end, out_base
	bne	tmp, cell, data_error
// The final check: a range below 1 << TOP_SHIFT with no body byte left is a data error.
finish_check:
	srl	tmp, range_a, TOP_SHIFT
	bnez	tmp, decode_done
	move	$v0, $zero
	bne	in_next, in_end, decode_done
	nop
data_error:
	addiu	$v0, $zero, RESULT_DATA_ERROR
decode_done:
	lw	$ra, 40($sp)
	lw	$fp, 36($sp)
	lw	$gp, 32($sp)
	lw	$s7, 28($sp)
	lw	$s6, 24($sp)
	lw	$s5, 20($sp)
	lw	$s4, 16($sp)
	lw	$s3, 12($sp)
	lw	$s2, 8($sp)
	lw	$s1, 4($sp)
	lw	$s0, 0($sp)
	jr	$ra
	addiu	$sp, $sp, FRAME

// Here, where no code runs, since decode_reverse_tree finds it by its own address: from
// the index m a reverse tree's walk ended on, 2^n + the bits in the order decoded:
// 1 + those bits reversed, the first the least significant (index 0 and 1 never occur).
reverse_bits:
	.byte	 0,  0,  1,  2,  1,  3,  2,  4
	.byte	 1,  5,  3,  7,  2,  6,  4,  8
	.byte	 1,  9,  5, 13,  3, 11,  7, 15
	.byte	 2, 10,  6, 14,  4, 12,  8, 16
	.byte	 1, 17,  9, 25,  5, 21, 13, 29
	.byte	 3, 19, 11, 27,  7, 23, 15, 31
	.byte	 2, 18, 10, 26,  6, 22, 14, 30
	.byte	 4, 20, 12, 28,  8, 24, 16, 32

// The pass head after a match pass (state 7 to 11): a 0 is a matched literal.
pass_after_match:
	and	pos4, pos4, pbm4
	addu	cell, st, pos4
	BIT	range_a, range_b, 0, cell, decode_match_kind, sll lcells, out, 8
	CELL_ZERO 0, cell

// decode_literal against the match byte, the byte back offset 0 behind: each bit from the
// cells of its match bit while the bits so far match; at the first mismatch the rest come
// from the plain cells.
decode_matched_literal:
	and	lcells, lcells, shape
	addu	lcells, lcells, prev
	srlv	lcells, lcells, shape
	mul	lcells, lcells, k3072
	addu	lcells, lcells, ws
	// The state after it, which the match pass set aside.
	move	st, st_next
	// Every match pass leaves back offset 0 between 1 and written.
	subu	pos4, out, rep0
	lbu	pos4, 0(pos4)
	addiu	sym, $zero, 4
	// The match bit of each bit at 0x400 of pos4: cells 0x100 + match bit + m. Two bits a
	// turn, as in the plain loop; a mismatch leaves for the plain loop at the same bit of
	// its turn, so the count of bits left and the range's register fit it.
	sll	pos4, pos4, 3
	andi	prev, pos4, 0x400
matched_first:
	addu	cell, lcells, prev
	addu	cell, cell, sym
	BIT_COLD range_b, range_a, LIT + 0x400, cell, matched_first_one, sll sym, sym, 1
	CELL_ZERO LIT + 0x400, cell
	bnez	prev, literal_tree_odd
	sll	pos4, pos4, 1
matched_second:
	andi	prev, pos4, 0x400
	addu	cell, lcells, prev
	addu	cell, cell, sym
	BIT_COLD range_a, range_b, LIT + 0x400, cell, matched_second_one, sll sym, sym, 1
	CELL_ZERO LIT + 0x400, cell
	bnez	prev, matched_mismatch
	sll	pos4, pos4, 1
matched_next:
	LITERAL_NEXT matched_first, andi prev, pos4, 0x400
	.subsection 1
matched_first_one:
	TAKE_ONE range_b, range_a, LIT + 0x400, cell
	beqz	prev, literal_tree_odd
	addiu	sym, sym, 4
	b	matched_second
	sll	pos4, pos4, 1
matched_second_one:
	TAKE_ONE range_a, range_b, LIT + 0x400, cell
	beqz	prev, matched_mismatch
	addiu	sym, sym, 4
	sll	pos4, pos4, 1
	LITERAL_NEXT matched_first, andi prev, pos4, 0x400
	.subsection 0
// A mismatch at the second bit of a turn: the rest from the plain loop's first, if any.
matched_mismatch:
	LITERAL_NEXT literal_tree, addu cell, lcells, sym

// decode_match_kind: the match flag was 1 (range_a the range before it, range_b its
// bound). The repeat flags of the state lie 12 cells apart from repeat_flags on; each
// flag's branch leads to its kind.
decode_match_kind:
	TAKE_ONE range_a, range_b, 0, cell
	subu	lcells, st, ws
	sltiu	prev, lcells, FIRST_MATCH_STATE * 64
	srl	lcells, lcells, 4
	addu	lcells, lcells, ws
	// pos4 becomes the position state's offset among the length trees (8 cells each);
	// the short repeat, the one kind without a length, does not read it.
	BIT_COLD range_b, range_a, 4 * WS_REPEAT_FLAGS, lcells, repeat, sll pos4, pos4, 3
	CELL_ZERO 4 * WS_REPEAT_FLAGS, lcells
	// A new match: the back offsets move back one; back offset 0 waits for the distance.
	// Its state is 7 after a literal, else 10 (set now: nothing reads it before the end),
	// and 4 after a literal that follows.
	move	rep3, rep2
	move	rep2, rep1
	move	rep1, rep0
	addiu	st, ws, 10 * 64
	addiu	tmp, ws, 7 * 64
	movn	st, tmp, prev
	addiu	st_next, ws, 4 * 64
	move	lcells, matchlen

	.subsection 1
repeat:
	TAKE_ONE range_b, range_a, 4 * WS_REPEAT_FLAGS, lcells
	// A literal after a long repeat leaves state 5.
	BIT_COLD range_a, range_b, 4 * WS_REPEAT0_FLAGS, lcells, repeat_older, addiu st_next, ws, 5 * 64
	CELL_ZERO 4 * WS_REPEAT0_FLAGS, lcells
	// Back offset 0: one byte (a short repeat) or a long repeat, by the short-repeat flag of
	// (state, position state), WS_SHORT_REPEAT_FLAGS cells on from the match flag. The long
	// repeat is the more common: it goes straight on.
	NORMALISE_SHARED range_b, lw prob, 4 * WS_SHORT_REPEAT_FLAGS(cell)
	srl	range_a, range_b, PROB_BITS
	mul	range_a, range_a, prob
	sltu	tmp, code, range_a
	bnez	tmp, short_repeat
	subu	tmp, prob_one, prob
	TAKE_ONE range_b, range_a, 4 * WS_SHORT_REPEAT_FLAGS, cell

// Every long repeat: state 8 after a literal, else 11, and its length.
long_repeat:
	addiu	st, ws, 11 * 64
	addiu	tmp, ws, 8 * 64
	movn	st, tmp, prev
	b	decode_length
	addiu	lcells, ws, 4 * WS_REPEAT_LENGTH_CELLS

// The short repeat: none before the first byte; back offset 0 lies within written.
short_repeat:
	srl	tmp, tmp, MOVE_BITS
	addu	prob, prob, tmp
	sw	prob, 4 * WS_SHORT_REPEAT_FLAGS(cell)
	beq	out, out_base, data_error
	addiu	st, ws, 11 * 64
	addiu	tmp, ws, 9 * 64
	movn	st, tmp, prev
	addiu	tmp, ws, 6 * 64
	movn	st_next, tmp, prev
	subu	tmp, out, rep0
	lbu	prev, 0(tmp)
	sb	prev, 0(out)
	b	match_done
	addiu	out, out, 1

// An older back offset: the flags of repeat1_flags, then repeat2_flags, one bit a turn with
// the range in range_a. sym carries the back offset a 0 brings to the front; a 1 trades it
// for the next older one, which takes its place.
repeat_older:
	TAKE_ONE range_a, range_b, 4 * WS_REPEAT0_FLAGS, lcells
	move	range_a, range_b
	addiu	lcells, lcells, 4 * WS_REPEAT1_FLAGS
	addiu	cell, lcells, 4 * (WS_REPEAT2_FLAGS - WS_REPEAT1_FLAGS)
	move	sym, rep1
// Back offset 0 moves back to 1 in every flag's delay slot: sym holds back offset 1 already.
older_flag:
	BIT_COLD range_a, range_b, 0, lcells, older_one, move rep1, rep0
	CELL_ZERO 0, lcells
	move	range_a, range_b
	b	long_repeat
	move	rep0, sym
older_one:
	TAKE_ONE range_a, range_b, 0, lcells
	move	range_a, range_b
	beq	lcells, cell, older_last
	move	prob, rep2
	move	rep2, sym
	move	sym, prob
	b	older_flag
	move	lcells, cell
older_last:
	move	rep0, rep3
	b	long_repeat
	move	rep3, sym
	.subsection 0

// decode_length from the coder at lcells, for the position state: the match length, the
// length value + 2, into prev. The low and mid trees are those of the position state, 3
// bits each, their cell m at pos4 + 4 × (LC_LOW_TREES + m) once pos4 holds the tree's
// place; the high tree has 8 bits and goes through the walk.
decode_length:
	addu	pos4, pos4, lcells
	BIT_COLD range_a, range_b, 4 * LC_ABOVE_LOW_FLAG, lcells, above_low, addiu prev, $zero, 2 - 8
	CELL_ZERO 4 * LC_ABOVE_LOW_FLAG, lcells
// The tree's first bit is that of its cell 1, which sets sym to 2 or 3 (as 4 m).
length_tree3:
	BIT_COLD range_b, range_a, 4 * (LC_LOW_TREES + 1), pos4, length_first_one, addiu sym, $zero, 8
	CELL_ZERO 4 * (LC_LOW_TREES + 1), pos4
length_second:
	TREE_BIT_COLD range_a, range_b, pos4, 4 * LC_LOW_TREES
	// The last bit leaves the final index m, 8 + the tree's value, in sym.
	TREE_BIT_COLD range_b, range_a, pos4, 4 * LC_LOW_TREES, srl, 1
	addu	prev, prev, sym
length_done:
	// A long repeat goes straight to the check and the copy.
	bne	lcells, matchlen, finish_match
	sltiu	tmp, prev, 2 + 3

	.subsection 1
length_first_one:
	TAKE_ONE range_b, range_a, 4 * (LC_LOW_TREES + 1), pos4
	b	length_second
	addiu	sym, sym, 4
above_low:
	TAKE_ONE range_a, range_b, 4 * LC_ABOVE_LOW_FLAG, lcells
	BIT_COLD range_b, range_a, 4 * LC_ABOVE_MID_FLAG, lcells, above_mid, addiu prev, $zero, 2
	CELL_ZERO 4 * LC_ABOVE_MID_FLAG, lcells
	// The mid tree of the position state, 4 × (LC_MID_TREES - LC_LOW_TREES) further on.
	addiu	pos4, pos4, 4 * (LC_MID_TREES - LC_LOW_TREES)
	b	length_tree3
	move	range_b, range_a
above_mid:
	TAKE_ONE range_b, range_a, 4 * LC_ABOVE_MID_FLAG, lcells
	// The high tree: 8 bits in the slot trees' walk; its value starts at 16.
	addiu	mask, lcells, 4 * LC_HIGH_TREE - WALK
	bal	walk_begin
	addiu	pos4, $zero, 4 * 0x100
	b	length_done
	addiu	prev, cell, 2 + 16 - 0x100
	.subsection 0

// decode_distance for the match length in prev: the slot from the tree of its length
// class, min(length - 2, 3), then a reverse tree (slots 4 to 13) or direct bits and the
// align tree (14 to 63). The new back offset 0 is the distance plus 1; 0 is the end marker.
decode_distance:
	addiu	sym, $zero, 2 + 3
	movn	sym, prev, tmp
	sll	sym, sym, 8
	addu	mask, lcells, sym
	bal	walk_begin
	addiu	pos4, $zero, 4 * 64
	// The slot is cell - 64: below 4 it is the distance. Else n = (slot >> 1) - 1 bits
	// follow, over base = (2 | (slot & 1)) << n: sym takes 2 | (slot & 1), rep0 n - 4.
	sltiu	tmp, cell, 64 + 4
	bnez	tmp, finish_match
	addiu	rep0, cell, 1 - 64
	andi	sym, cell, 1
	ori	sym, sym, 2
	srl	rep0, cell, 1
	sltiu	tmp, cell, 64 + 14
	bnez	tmp, distance_mid_tree
	addiu	rep0, rep0, -1 - 32 - 4

// decode_direct_bits: n - 4 bits of probability one half, most significant first, shifted
// in below the base's two leading bits in sym, which make base >> 4. A marker above them,
// at bit 31 - (n - 4), reaches bit 31 with the last bit and then shifts out.
decode_direct_bits:
	lui	tmp, 0x8000
	srlv	tmp, tmp, rep0
	or	sym, sym, tmp
direct_bit:
	NORMALISE range_a, sll sym, sym, 1
	srl	range_a, range_a, 1
	// The bit is 1 when code - range does not borrow.
	subu	tmp, code, range_a
	sltu	cell, tmp, code
	movn	code, tmp, cell
	bgez	sym, direct_bit
	addu	sym, sym, cell
	sll	lcells, sym, 4
	// The align tree: 4 bits.
	addiu	mask, ws, 4 * WS_ALIGN_TREE - WALK
	bal	walk_begin
	addiu	pos4, $zero, 4 * 16

// decode_reverse_tree's value, added into the distance: the walk's final index m read
// reversed, and 1 more, which makes back offset 0. Then the end marker, or on.
// Every reverse tree's walk comes back here, so link finds the table, which lies in the
// code for that.
decode_reverse_tree:
	addu	tmp, link, cell
	lbu	tmp, reverse_bits - decode_reverse_tree(tmp)
	addu	rep0, lcells, tmp
	beqz	rep0, finish_check
// finish_match: back offset 0 must lie within the bytes written; then copy_match of the
// match length in prev, never at or past the bound. Its first instruction is the delay
// slot of the end marker's test, which finish_check does not mind.
finish_match:
	subu	tmp, out, out_base
	sltu	tmp, tmp, rep0
	bnez	tmp, data_error
copy_match:
	// The copy's end: length bytes on, or the bound.
	addu	sym, out, prev
	sltu	tmp, out_end, sym
	movn	sym, out_end, tmp
	subu	lcells, out, rep0
	// Fewer than four bytes (prev, the count less 4, below 0): the last word would start
	// before the copy.
	addiu	pos4, sym, -4
	subu	prev, pos4, out
	bltz	prev, copy_bytes
	// Words, from back offset 0 when it is at least 4, so no word reads a byte this copy
	// has still to write. The last word ends at the copy's end, writing again the same
	// bytes the words before wrote; four bytes are that word alone.
	sltiu	tmp, rep0, 4
	bnez	tmp, copy_near
	subu	cell, pos4, rep0
// The words from lcells to out, the last from cell to pos4, prev bytes apart.
copy_words:
	beqz	prev, copy_last_word_right
	lwl	prob, 0(cell)
	sltiu	tmp, prev, 5
	beqz	tmp, copy_pairs
	addiu	mask, pos4, -4
	// Five to eight bytes: one word, then the last.
	lwl	prob, 0(lcells)
	lwr	prob, 3(lcells)
	swl	prob, 0(out)
	b	copy_last_word
	swr	prob, 3(out)
// Nine bytes or more: two words a turn, each read after the one before is stored, until
// out reaches mask, the place of the word before the last; then that word and the last.
copy_pairs:
	COPY_WORD lcells, out, 0
	COPY_WORD lcells, out, 4
	addiu	out, out, 8
	sltu	tmp, out, mask
	bnez	tmp, copy_pairs
	addiu	lcells, lcells, 8
	COPY_WORD cell, pos4, -4
copy_last_word:
	lwl	prob, 0(cell)
copy_last_word_right:
	lwr	prob, 3(cell)
	swl	prob, 0(pos4)
	swr	prob, 3(pos4)
	move	out, sym
	andi	prev, prob, 0xFF
	bne	out, out_end, pass_after_match
	sll	pos4, out, 2
	b	finish_by_size
	nop
// Back offset 1 to 3 and four bytes or more: the first four one at a time. From the fifth
// on the bytes repeat every 4 bytes for back offset 1 or 2, every 6 for 3, so with 8 bytes
// or more (the last word then starts past the fourth) the words copy from that far back,
// mask; a shorter rest goes one byte at a time.
copy_near:
	lbu	prob, 0(lcells)
	sb	prob, 0(out)
	lbu	prob, 1(lcells)
	sb	prob, 1(out)
	lbu	prob, 2(lcells)
	sb	prob, 2(out)
	lbu	prob, 3(lcells)
	sb	prob, 3(out)
	addiu	out, out, 4
	xori	tmp, rep0, 3
	addiu	mask, $zero, 6
	addiu	cell, $zero, 4
	movn	mask, cell, tmp
	subu	cell, pos4, mask
	subu	prev, pos4, out
	bgez	prev, copy_words
	subu	lcells, out, mask
	beq	out, sym, match_done
	move	prev, prob
	subu	lcells, out, rep0
// One byte a turn, each read after the one before is stored, into prev, which so ends with
// the last: one to three bytes, and the rest of a short near copy.
copy_bytes:
	lbu	prev, 0(lcells)
	sb	prev, 0(out)
	addiu	out, out, 1
	bne	out, sym, copy_bytes
	addiu	lcells, lcells, 1
match_done:
	bne	out, out_end, pass_after_match
	sll	pos4, out, 2
	b	finish_by_size
	nop

// The walk of the slot trees, the high length tree and the reverse trees: the tree at
// mask + WALK, two bits a turn, until sym reaches the limit in pos4; the final index m into
// cell, back by jr link. A reverse tree (decode_reverse_tree) touches the same cells as a forward
// tree of its bits, so it is walked as one and its value read reversed at the end.
walk_begin:
	addiu	sym, $zero, 4
	addu	cell, mask, sym
	TREE_TURN range_a, range_b, mask, WALK, sltu, pos4, tree_walk, tree_walk_odd, jr, link, cell
	jr	link
	srl	cell, sym, 2

	.subsection 1
// The tree of slots 4 to 13, n bits over base = (2 | (slot & 1)) << n, which lcells keeps
// as the distance: the trees lie end to end, tree cell m of slot s being cell
// base - s - 1 + m of mid_distance_trees.
distance_mid_tree:
	addiu	rep0, rep0, 4
	sllv	lcells, sym, rep0
	subu	mask, lcells, cell
	sll	mask, mask, 2
	addu	mask, mask, ws
	addiu	mask, mask, 4 * (WS_MID_DISTANCE_TREES - 1 + 64) - WALK
	addiu	pos4, $zero, 4
	sllv	pos4, pos4, rep0
	// The walk comes back to decode_reverse_tree, as the align tree's does; an odd count of
	// bits enters it at its second bit.
	lui	link, %hi(decode_reverse_tree)
	addiu	link, link, %lo(decode_reverse_tree)
	andi	tmp, rep0, 1
	beqz	tmp, walk_begin
	move	range_b, range_a
	b	tree_walk_odd
	addiu	sym, $zero, 4

// range_normalize's byte for NORMALISE_SHARED: no byte left is a data error. The byte
// at in_next is read before that test, at in_end too, where it is then not used.
normalise_code:
	lbu	tmp, 0(in_next)
	beq	in_next, in_end, data_error
	sll	code, code, 8
	or	code, code, tmp
	jr	link
	addiu	in_next, in_next, 1
	.subsection 0

	.subsection 2
stream_decode_end:
	.end	stream_decode
	.size	stream_decode, stream_decode_end - stream_decode
