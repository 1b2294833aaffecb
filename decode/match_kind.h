#pragma once
// The match pass after a match flag of 1: which kind of match follows, the back offsets
// reordered for it, its state, and its length, handed on to finish_match. A short repeat
// (one byte from back offset 0) is finished here.
#include <stdint.h>

#include "decode/always_inline.h"
#include "decode/decoder_run.h"
#include "decode/finish_match.h"
#include "decode/length_decode.h"
#include "decode/lzma_state.h"
#include "decode/workspace_layout.h"

TAVRUNE_ALWAYS_INLINE PassEnd decode_match_kind(DecoderRun& run, uint32_t pos_state) {
  using namespace workspace_layout;
  using namespace lzma_state;
  RangeDecoder& rd = run.range_decoder;
  uint32_t* ws = run.workspace;
  uint32_t* reps = run.back_offsets;
  uint32_t state = run.state;
  bool after_literal = state < kFirstMatchState;
  // The flags of repeat_flags, repeat0_flags, repeat1_flags and repeat2_flags, read in
  // turn up to the first 0: ones counts them. 0: a new match; 1: back offset 0 (a short
  // repeat or a long one, told by one more flag); 2 to 4: a long repeat of back offset 1 to 3.
  // The four groups lie kStates cells apart, so one site serves all four flags.
  static_assert(kRepeat0Flags == kRepeatFlags + kStates && kRepeat1Flags == kRepeat0Flags + kStates &&
                kRepeat2Flags == kRepeat1Flags + kStates);
  uint32_t ones = 0;
  uint32_t* flag = ws + kRepeatFlags + state;
  uint32_t bit;
  do {
    if (!decode_bit(rd, flag, bit)) return PASS_DATA_ERROR;
    if (bit == 0) break;
    flag += kStates;
  } while (++ones < 4);
  if (ones == 1) {
    uint32_t* short_repeat_flag = ws + kShortRepeatFlags + (state << kPosStateBits) + pos_state;
    if (!decode_bit(rd, short_repeat_flag, bit)) return PASS_DATA_ERROR;
    if (bit == 0) {
      // Back offset 0 is 1 or a checked one, so written > 0 keeps the read in the output.
      if (run.out == run.out_base) return PASS_DATA_ERROR;
      run.state = after_literal ? kShortRepeatAfterLiteral : kShortRepeatAfterMatch;
      *run.out = *(run.out - reps[0]);
      run.out++;
      return PASS_DONE;
    }
  }
  // The chosen back offset moves to the front and those newer than it move back one. A new
  // match moves all of them back; its back offset 0 is set once its distance is known.
  if (ones != 1) {
    // Picked as values: a choice between the places themselves would take the run's address
    // and keep all of it in memory.
    uint32_t front = reps[3];
    if (ones == 2) front = reps[1];
    if (ones == 3) front = reps[2];
    if (ones != 2) {
      if (ones != 3) reps[3] = reps[2];
      reps[2] = reps[1];
    }
    reps[1] = reps[0];
    // A new match leaves back offset 0 to its distance: taking the oldest into it would
    // make the registers' shift a cycle, one move longer.
    if (ones != 0) reps[0] = front;
  }
  LengthCoder* coder;
  if (ones == 0) {
    run.state = after_literal ? kPendingMatchAfterLiteral : kPendingMatchAfterMatch;
    coder = reinterpret_cast<LengthCoder*>(ws + kMatchLengthCells);
  } else {
    run.state = after_literal ? kLongRepeatAfterLiteral : kLongRepeatAfterMatch;
    coder = reinterpret_cast<LengthCoder*>(ws + kRepeatLengthCells);
  }
  uint32_t length_value;
  if (!decode_length(rd, coder, pos_state, length_value)) return PASS_DATA_ERROR;
  return finish_match(run, length_value);
}
