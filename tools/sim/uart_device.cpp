/*
 * Answers the firmware's accesses to the UART page through two callbacks that share the Board. A
 * write sends a byte and starts a busy period, which the following status reads count down.
 * Refused accesses are recorded as violations and change no UART state.
 */
#include "tools/sim/uart_device.h"

#include <cstdio>

#include "tools/sim/access_locator.h"
#include "tools/sim/board.h"
#include "tools/sim/progress_line.h"

namespace {

void report(Board& board, mips_insn::Access access, uint64_t offset, const char* why) {
  const uint32_t address = memory_map::kUartBase + static_cast<uint32_t>(offset);
  add_violation(board, "uart", address, locate_access(board, access, address), why);
}

}  // namespace

uint64_t uart_read(uc_engine*, uint64_t offset, unsigned size, void* user_data) {
  Board& board = *static_cast<Board*>(user_data);
  if (size != 4) {
    report(board, mips_insn::Access::LOAD, offset, "read that is not 32 bits wide");
    return 0;
  }
  if (offset != kUartLsrOffset) {
    report(board, mips_insn::Access::LOAD, offset, "read of a register other than the line status");
    return 0;
  }
  // Time is counted in reads: with uart_busy at 3, three reads after a write return 0 and the
  // fourth returns kLsrEmpty.
  if (board.uart_busy_reads_left > 0) {
    --board.uart_busy_reads_left;
    return 0;
  }
  return kLsrEmpty;
}

void uart_write(uc_engine*, uint64_t offset, unsigned size, uint64_t value, void* user_data) {
  Board& board = *static_cast<Board*>(user_data);
  if (size != 4) {
    report(board, mips_insn::Access::STORE, offset, "write that is not 32 bits wide");
    return;
  }
  if (offset != kUartThrOffset) {
    report(board, mips_insn::Access::STORE, offset, "write to a register other than the transmit holding");
    return;
  }
  if (board.uart_busy_reads_left > 0)
    report(board, mips_insn::Access::STORE, offset, "transmit holding written while the line status reads busy");
  const char byte = static_cast<char>(value & 0xFF);
  // Must come before push_back: on a shared terminal it reprints the unfinished console line, and
  // would show the new byte twice.
  progress_clear(board);
  board.console.push_back(byte);
  std::fputc(static_cast<unsigned char>(byte), stdout);
  std::fflush(stdout);
  board.uart_busy_reads_left = board.options.uart_busy;
}
