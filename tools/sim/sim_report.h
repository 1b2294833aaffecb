#pragma once
// The end of a run: the JSON report, the summary on stderr, and the exit status.
#include <string>

#include "tools/sim/board.h"

std::string report_json(const Board& board);
void print_summary(const Board& board);
int exit_status(const Board& board);
const char* outcome_name(Outcome outcome);
