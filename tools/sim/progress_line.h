#pragma once
// A long run's sign of life on a terminal: one line on stderr, redrawn in place, with the
// run's phase, its instructions so far and, in the loader phase, how much of the declared
// kernel the decode has written. Nothing at all when stderr is not a terminal.
#include "tools/sim/board.h"

// At the start of the run: finds out whether stderr (and stdout) are terminals.
void progress_begin(Board& board);
// From the block hook once board.progress.next_check instructions have run; redraws the line
// a few times a second.
void progress_tick(Board& board);
// Takes the line away, and puts back the console's unfinished line when stdout shares the
// terminal: before console text or any other message goes out.
void progress_clear(Board& board);
