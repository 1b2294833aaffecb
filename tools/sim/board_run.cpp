#include "tools/sim/board_run.h"

#include <cstdio>

#include "tools/sim/progress_line.h"

namespace {
// An address no instruction can have, so Unicorn's own stop address never ends a run.
constexpr uint64_t kNoStopAddress = 0xFFFFFFFFu;
}  // namespace

void run_board(Board& board, uint32_t entry) {
  uint32_t start = entry;
  progress_begin(board);
  for (;;) {
    board.restart_pending = false;
    const uc_err e = uc_emu_start(board.uc, start, kNoStopAddress, 0, 0);
    if (board.restart_pending && board.outcome == Outcome::RUNNING) {
      if (board.flush_pending) {
        uc_ctl_flush_tlb(board.uc);  // despite its name: UC_CTL_TB_FLUSH, the translation cache
        board.flush_pending = false;
        board.retranslated_bytes = 0;
      }
      start = board.stop_pc;
      continue;
    }
    progress_clear(board);
    if (board.outcome == Outcome::RUNNING) {
      std::fprintf(stderr, "tavrune-sim: the CPU stopped in the block at 0x%08x: %s\n", board.block_start,
                   uc_strerror(e));
      board.outcome = Outcome::FAULT;
      board.stop_pc = board.fault_address = board.block_start;
    }
    return;
  }
}
