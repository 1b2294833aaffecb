#pragma once
// The end of a run: the JSON report, the summary on stderr, and the exit status.
#include <string>

#include "tools/sim/board.h"

bool write_report(const Board& board, const std::string& path, std::string& error);
void print_summary(const Board& board);
int exit_status(const Board& board);
const char* outcome_name(Outcome outcome);
