/*
 * Models write-back and invalidation with flags on the lines of RAM. Stores mark a line, traced
 * cache operations clear the marks, and a fetch from a line whose marks matter to it becomes a
 * coherence violation, reported once until the line is clean again. The operations are also summed
 * up in the trace of the phase that enter_phase last set.
 */
#include "tools/sim/cache_model.h"

#include <cstdio>

namespace {

void summarise(CacheOpSummary& summary, uint32_t line_address) {
  if (summary.count++ == 0) summary.first = line_address;
  summary.last = line_address;
}

std::string hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", value);
  return text;
}

}  // namespace

void enter_phase(Board& board, Phase phase) {
  board.phase = phase;
  // A write-back counts for d_before_i only within the phase that made it.
  for (uint8_t& flags : board.lines) flags &= static_cast<uint8_t>(~PHASE_D_PENDING);
}

void trace_cache_operation(Board& board, uint32_t operation, uint32_t address) {
  const uint32_t line_address = address & ~(memory_map::kCacheLine - 1);
  PhaseCacheTrace& trace = board.cache[board.phase];
  uint32_t phys = 0;
  const bool in_ram = ram_address(board, address, phys);
  uint8_t* flags = in_ram ? &board.lines[phys >> kLineShift] : nullptr;
  if (operation == kHitWritebackInvD) {
    summarise(trace.writeback_inv_d, line_address);
    if (flags) *flags = static_cast<uint8_t>((*flags & ~DATA_DIRTY) | PHASE_D_PENDING);
  } else if (operation == kHitInvalidateI) {
    summarise(trace.invalidate_i, line_address);
    if (flags) {
      if (!(*flags & PHASE_D_PENDING)) trace.d_before_i = false;
      // Invalidating while the data is still dirty leaves INSTR_STALE set, as a refill would fetch
      // the old bytes from memory.
      if (!(*flags & DATA_DIRTY)) *flags &= static_cast<uint8_t>(~INSTR_STALE);
      *flags &= static_cast<uint8_t>(~PHASE_D_PENDING);
    } else {
      trace.d_before_i = false;
    }
  }
  if (flags && !(*flags & (DATA_DIRTY | INSTR_STALE))) *flags &= static_cast<uint8_t>(~REPORTED);
}

void trace_sync(Board& board) {
  ++board.sync_count;
  ++board.cache[board.phase].sync_count;
}

void note_ram_write(Board& board, uint32_t address, uint32_t phys) {
  ++board.write_epoch;
  uint8_t& flags = board.lines[phys >> kLineShift];
  // A kseg1 store bypasses the data cache, so it leaves only the instruction cache behind.
  const uint8_t written = (address & ~kSegmentMask) == kKseg0 ? (DATA_DIRTY | INSTR_STALE) : INSTR_STALE;
  flags = static_cast<uint8_t>((flags & ~(SCANNED_KSEG0 | SCANNED_KSEG1 | MOVES_SP)) | written);
}

void check_fetch_line(Board& board, uint32_t address, uint32_t line) {
  uint8_t& flags = board.lines[line];
  const bool cached = (address & ~kSegmentMask) == kKseg0;
  // A kseg1 fetch bypasses the instruction cache, so staleness there does it no harm.
  const uint8_t harmful = cached ? (DATA_DIRTY | INSTR_STALE) : DATA_DIRTY;
  if (!(flags & harmful) || (flags & REPORTED)) return;
  flags |= REPORTED;
  const uint32_t line_address = (address & ~kSegmentMask & ~(memory_map::kCacheLine - 1)) |
                                (line << kLineShift);
  // A block starting at 0x80060010 gives that address for its first line and 0x80060020 for the
  // next.
  const uint32_t pc = address > line_address ? address : line_address;
  const char* why = (flags & DATA_DIRTY)
                        ? "fetched from a line written through kseg0 and not written back (Hit_Writeback_Inv_D)"
                        : "fetched from a line changed since its last Hit_Invalidate_I after a write-back";
  add_violation(board, "coherence", line_address, pc, std::string("line ") + hex(line_address) + ": " + why);
}
