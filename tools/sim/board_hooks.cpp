/*
 * Watches the emulated CPU through Unicorn callbacks and turns what they see into counts, phases,
 * violations and an outcome, all kept in the Board passed as user data. on_block sees a block
 * before it runs: it samples the stack pointer, moves the phase on, has the block's RAM lines
 * checked and counts the instructions. Stores go through on_write to the line flags and the write
 * epoch, which decide when lines are scanned again. A callback that interrupts the CPU notes why
 * in the Board; run_board then returns or starts again at stop_pc.
 */
#include "tools/sim/board_hooks.h"

#include <unicorn/mips.h>

#include <cstdio>

#include "tools/sim/access_locator.h"
#include "tools/sim/cache_model.h"
#include "tools/sim/mips_insn.h"
#include "tools/sim/progress_line.h"
#include "tools/sim/uart_device.h"

namespace {

constexpr uint32_t kLoadAreaPhysical = memory_map::kLoadAddress & kSegmentMask;

Board& board_of(void* user_data) { return *static_cast<Board*>(user_data); }

// Ends the run for good: with the outcome no longer RUNNING, run_board returns instead of starting
// the CPU again.
void stop(Board& board, Outcome outcome, uint32_t pc) {
  board.outcome = outcome;
  board.stop_pc = pc;
  uc_emu_stop(board.uc);
}

// Stopping in a block hook keeps the block from running; run_board starts it again at once.
void restart_at(Board& board, uint32_t address) {
  board.restart_pending = true;
  board.stop_pc = address;
  uc_emu_stop(board.uc);
}

// Unicorn runs cache and sync as no-ops and reports neither, and drops writes to Count and
// Compare, so each of these met in code about to run gets a code hook of its own. Returns
// true when a hook was added, which only takes effect once the blocks over the line are
// translated again.
bool scan_line(Board& board, uint32_t address, uint32_t phys_line, uint8_t scanned_bit);

// Runs before the instruction does, so rs and rt still hold its operands. The word is decoded
// afresh from RAM because a hook stays in place after a store has replaced the code under it.
void on_traced_instruction(uc_engine* uc, uint64_t address, uint32_t, void* user_data) {
  Board& board = board_of(user_data);
  uint32_t phys = 0;
  if (!ram_address(board, static_cast<uint32_t>(address), phys)) return;
  const uint32_t word = ram_word(board, phys);
  if (mips_insn::is_cache(word)) {
    // The sum wraps modulo 2^32, which makes negative offsets work: base 0x80060020 with offset
    // -32 gives 0x80060000.
    const uint32_t target = read_gpr(uc, mips_insn::rs(word)) + static_cast<uint32_t>(mips_insn::simm16(word));
    trace_cache_operation(board, mips_insn::cache_operation(word), target);
  } else if (mips_insn::is_sync(word)) {
    trace_sync(board);
  } else if (mips_insn::is_count_or_compare_write(word)) {
    uint32_t& cp0 = mips_insn::rd(word) == mips_insn::kCp0Count ? board.cp0_count : board.cp0_compare;
    cp0 = read_gpr(uc, mips_insn::rt(word));
  }
}

bool scan_line(Board& board, uint32_t address, uint32_t phys_line, uint8_t scanned_bit) {
  bool added = false;
  uint8_t& flags = board.lines[phys_line];
  // Hooks go by virtual address, so the line is put back into the segment of the fetch: physical
  // 0x60000 fetched through kseg0 becomes 0x80060000.
  const uint32_t virtual_line = (address & ~kSegmentMask) | (phys_line << kLineShift);
  for (uint32_t i = 0; i < memory_map::kCacheLine; i += 4) {
    const uint32_t word = ram_word(board, (phys_line << kLineShift) + i);
    if (mips_insn::may_write_sp(word)) flags |= MOVES_SP;
    if (!mips_insn::is_cache(word) && !mips_insn::is_sync(word) && !mips_insn::is_count_or_compare_write(word))
      continue;
    const uint32_t at = virtual_line + i;
    // A line is scanned again after a store to it, and a second hook at the same address would
    // trace the instruction twice.
    if (!board.hooked_addresses.insert(at).second) continue;
    uc_hook hook;
    uc_hook_add(board.uc, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(on_traced_instruction), &board,
                at, at);
    added = true;
  }
  // RAN_BEFORE outlives the stores that clear the scanned bits, which lets check_block_lines tell
  // a repeated scan from a first one.
  flags |= scanned_bit | RAN_BEFORE;
  return added;
}

// Looks at the RAM lines a block is fetched from: finds traced instructions, checks the
// fetch's coherence and detects a halt. Returns false when the block must not run now.
bool check_block_lines(Board& board, uint32_t address, uint32_t size) {
  uint32_t phys = 0;
  if (size == 0 || !ram_address(board, address, phys) || phys + size > board.options.ram_size) return true;
  // A line has a scanned bit for each segment, since a hook at its kseg0 address does not fire for
  // the same code run through kseg1.
  const uint8_t scanned_bit = (address & ~kSegmentMask) == kKseg0 ? SCANNED_KSEG0 : SCANNED_KSEG1;
  const uint32_t first = phys >> kLineShift;
  // The last byte picks the last line: 8 bytes at 0x6001c end at 0x60023 and so touch two 32-byte
  // lines.
  const uint32_t last = (phys + size - 1) >> kLineShift;
  bool hooks_added = false;
  bool retranslated = false;
  uint8_t seen = 0;
  for (uint32_t line = first; line <= last; ++line) {
    if (!(board.lines[line] & scanned_bit)) {
      // Read before scan_line, which sets RAN_BEFORE itself.
      retranslated |= (board.lines[line] & RAN_BEFORE) != 0;
      hooks_added |= scan_line(board, address, line, scanned_bit);
    }
    const uint8_t flags = board.lines[line];
    seen |= flags;
    if (flags & (DATA_DIRTY | INSTR_STALE)) check_fetch_line(board, address, line);
  }
  // A store into a block's code makes Unicorn translate the whole block again.
  if (retranslated) board.retranslated_bytes += size;
  if (hooks_added) {
    // The block runs again, hooked, once its stale translation is gone.
    const uint32_t segment = address & ~kSegmentMask;
    uc_ctl_remove_cache(board.uc, segment | (first << kLineShift), segment | ((last + 1) << kLineShift));
    restart_at(board, address);
    return false;
  }
  // Only the first word is tested. A self-branch at the end of a longer block is caught one turn
  // later, when its own address starts a block.
  if (mips_insn::is_branch_to_self(ram_word(board, phys), address)) {
    stop(board, Outcome::HALTED, address);
    return false;
  }
  // on_block skips this check while the same block repeats and no store has reached RAM, so a
  // tight loop without stores is checked once.
  board.checked_block = address;
  board.checked_epoch = board.write_epoch;
  board.checked_block_moves_sp = (seen & MOVES_SP) != 0;
  if (board.checked_block_moves_sp && board.phase != PHASE_KERNEL) board.sp_sample_pending = true;
  return true;
}

void on_block(uc_engine* uc, uint64_t address64, uint32_t size, void* user_data) {
  Board& board = board_of(user_data);
  const uint32_t address = static_cast<uint32_t>(address64);
  board.block_start = address;
  board.block_size = size;
  // Between blocks no translation is running, so the whole cache may go.
  if (board.retranslated_bytes >= kRetranslatedBytesPerFlush) {
    // run_board zeroes retranslated_bytes along with the flush; otherwise the restarted block
    // would stop here again without end.
    board.flush_pending = true;
    return restart_at(board, address);
  }

  // The stack pointer is sampled at the block after one that may have moved it, so a dip
  // and return inside one block goes unseen.
  if (board.sp_sample_pending) {
    const uint32_t sp = read_reg(uc, UC_MIPS_REG_SP);
    if (sp < board.min_sp) board.min_sp = sp;
    board.sp_sample_pending = false;
  }
  // Phases go by physical address: an image entered through kseg1 relocates like any other.
  uint32_t phys = 0;
  const bool in_ram = ram_address(board, address, phys);
  // A block sent back for a restart comes here twice, but the phase has moved on by then, so a
  // transition happens once.
  if (board.phase == PHASE_RELOCATION && in_ram && phys >= board.image_area_phys_begin &&
      phys < board.image_area_phys_end) {
    enter_phase(board, PHASE_LOADER);
    board.loader_sp = read_reg(uc, UC_MIPS_REG_SP);
  } else if (board.phase == PHASE_LOADER && in_ram && phys == kLoadAreaPhysical) {
    board.kernel_entered = true;
    enter_phase(board, PHASE_KERNEL);
    if (board.options.stop_at_kernel) return stop(board, Outcome::KERNEL, address);
  }

  if (address == board.checked_block && board.write_epoch == board.checked_epoch) {
    // The pending flag was cleared above, so a repeated block has to ask for its sample again.
    if (board.checked_block_moves_sp && board.phase != PHASE_KERNEL) board.sp_sample_pending = true;
  } else if (!check_block_lines(board, address, size)) {
    // Leaving before the count keeps a restarted block from being counted twice.
    return;
  }

  const uint64_t count = size >> 2;
  // The block is refused as a whole: with a limit of 100 and 96 counted, a block of 8 stops the
  // run at 96. A limit of 0 means none.
  if (board.options.max_insns != 0 && board.instructions + count > board.options.max_insns)
    return stop(board, Outcome::LIMIT, address);
  board.instructions += count;
  board.instructions_by_phase[board.phase] += count;
  if (board.instructions >= board.progress.next_check) progress_tick(board);
}

void on_write(uc_engine*, uc_mem_type, uint64_t address64, int size, int64_t, void* user_data) {
  Board& board = board_of(user_data);
  const uint32_t address = static_cast<uint32_t>(address64);
  uint32_t phys = 0;
  if (!ram_address(board, address, phys)) return;
  note_ram_write(board, address, phys);
  const uint32_t load_area_offset = phys - kLoadAreaPhysical;  // wraps below the load area
  if (board.phase == PHASE_LOADER && load_area_offset < memory_map::kLoadAreaSize) {
    // This is the furthest end reached, not a sum, so rewriting the same bytes adds nothing: 4
    // bytes at offset 0x100 give 0x104.
    const uint32_t decoded = load_area_offset + static_cast<uint32_t>(size);
    if (decoded > board.progress.decoded_bytes) board.progress.decoded_bytes = decoded;
  }
  if (board.phase == PHASE_LOADER && phys < board.image_area_phys_end &&
      phys + static_cast<uint32_t>(size) > board.image_area_phys_begin) {
    char detail[96];
    std::snprintf(detail, sizeof detail, "%d-byte write into the image area after the relocation", size);
    add_violation(board, "image_write", address, locate_access(board, mips_insn::Access::STORE, address),
                  detail);
  }
}

bool on_unmapped(uc_engine*, uc_mem_type type, uint64_t address64, int size, int64_t, void* user_data) {
  Board& board = board_of(user_data);
  const uint32_t address = static_cast<uint32_t>(address64);
  const bool fetch = type == UC_MEM_FETCH_UNMAPPED;
  const bool store = type == UC_MEM_WRITE_UNMAPPED;
  const uint32_t pc = fetch ? address
                            : locate_access(board, store ? mips_insn::Access::STORE : mips_insn::Access::LOAD,
                                            address);
  char detail[96];
  std::snprintf(detail, sizeof detail, "%s of %d bytes outside RAM and the UART",
                fetch ? "instruction fetch" : store ? "write" : "read", fetch ? 4 : size);
  add_violation(board, "unmapped", address, pc, detail);
  board.fault_address = address;
  // Returning false makes uc_emu_start fail, but as the outcome is already FAULT, run_board does
  // not add its own message.
  stop(board, Outcome::FAULT, pc);
  return false;
}

void on_exception(uc_engine*, uint32_t intno, void* user_data) {
  Board& board = board_of(user_data);
  uint32_t pc = 0;
  uint32_t fault_address = 0;
  const char* name = locate_exception(board, intno, pc, fault_address);
  board.fault_address = fault_address;
  progress_clear(board);
  std::fprintf(stderr, "tavrune-sim: CPU exception %u (%s) at pc 0x%08x, address 0x%08x\n", intno, name, pc,
               fault_address);
  stop(board, Outcome::FAULT, pc);
}

// Unicorn passes no address to this callback, so the start of the current block is reported as the
// pc.
bool on_invalid_instruction(uc_engine*, void* user_data) {
  Board& board = board_of(user_data);
  board.fault_address = board.block_start;
  progress_clear(board);
  std::fprintf(stderr, "tavrune-sim: invalid instruction in the block at 0x%08x\n", board.block_start);
  stop(board, Outcome::FAULT, board.block_start);
  return false;
}

}  // namespace

void add_violation(Board& board, const char* kind, uint32_t address, uint32_t pc, std::string detail) {
  ++board.violations_total;
  if (board.violations.size() < kMaxListedViolations)
    board.violations.push_back({kind, address, pc, std::move(detail)});
}

// Has to come after boot_firmware, which opens the CPU; hooks added any earlier would count and
// check the boot ROM's blocks like the image's own.
bool install_board_hooks(Board& board, std::string& error) {
  uc_engine* uc = board.uc;
  uc_hook hook;
  // The initialisers run in order, and all of them run even after a failure; the loop reports the
  // first error. A begin of 1 with an end of 0 is Unicorn's form for every address.
  const uc_err errors[] = {
      uc_mmio_map(uc, kUartPhysical, kUartPageSize, uart_read, &board, uart_write, &board),
      uc_hook_add(uc, &hook, UC_HOOK_BLOCK, reinterpret_cast<void*>(on_block), &board, 1, 0),
      uc_hook_add(uc, &hook, UC_HOOK_MEM_WRITE, reinterpret_cast<void*>(on_write), &board, 1, 0),
      uc_hook_add(uc, &hook, UC_HOOK_MEM_UNMAPPED, reinterpret_cast<void*>(on_unmapped), &board, 1, 0),
      uc_hook_add(uc, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(on_exception), &board, 1, 0),
      uc_hook_add(uc, &hook, UC_HOOK_INSN_INVALID, reinterpret_cast<void*>(on_invalid_instruction), &board, 1,
                  0),
  };
  for (uc_err e : errors) {
    if (e != UC_ERR_OK) {
      error = std::string("setting up the board failed: ") + uc_strerror(e);
      return false;
    }
  }
  return true;
}
