/*
 * Works out which instruction caused a memory access or CPU exception by walking the current block
 * word by word. Each load or store has its address recomputed from the registers' present values
 * and compared with the event, and the first match in program order wins. When nothing matches, or
 * the walk leaves RAM, the answer falls back to the block's start.
 */
#include "tools/sim/access_locator.h"

#include <unicorn/mips.h>

namespace {

using mips_insn::Access;

// Exception numbers as Unicorn's MIPS core reports them to an interrupt hook.
constexpr uint32_t kExcAddressLoad = 12;
constexpr uint32_t kExcAddressStore = 13;
constexpr uint32_t kExcSyscall = 17;
constexpr uint32_t kExcBreak = 18;
constexpr uint32_t kExcReserved = 20;
constexpr uint32_t kExcTrap = 22;
constexpr uint32_t kExcTlbLoad = 26;
constexpr uint32_t kExcTlbStore = 27;
constexpr uint32_t kExcBusData = 28;

const char* exception_name(uint32_t intno) {
  switch (intno) {
    case 8: return "interrupt";
    case kExcAddressLoad: return "address error on load or fetch";
    case kExcAddressStore: return "address error on store";
    case 15: return "bus error on fetch";
    case kExcSyscall: return "syscall";
    case kExcBreak: return "break";
    case 19: return "coprocessor unusable";
    case kExcReserved: return "reserved instruction";
    case 21: return "arithmetic overflow";
    case kExcTrap: return "trap";
    case kExcTlbLoad: return "TLB miss on load or fetch";
    case kExcTlbStore: return "TLB miss on store";
    case kExcBusData: return "bus error on data";
    default: return "CPU exception";
  }
}

bool block_word(const Board& board, uint32_t address, uint32_t& word) {
  uint32_t phys = 0;
  if (!ram_address(board, address, phys)) return false;
  word = ram_word(board, phys);
  return true;
}

// The offset is signed and the sum wraps at 32 bits: base 0x80001000 with immediate 0xFFFC gives
// 0x80000FFC.
uint32_t effective_address(Board& board, uint32_t word) {
  return read_gpr(board.uc, mips_insn::rs(word)) + static_cast<uint32_t>(mips_insn::simm16(word));
}

// Dropping the low two bits lets a byte or halfword access match anywhere in its word. Addresses
// in kseg0 and kseg1 are compared without their segment, so 0x80001002 and 0xA0001000 match; any
// other pair must agree in the upper bits too.
bool same_word(uint32_t a, uint32_t b) {
  if (unmapped_segment(a) && unmapped_segment(b)) return ((a ^ b) & kSegmentMask & ~3u) == 0;
  return ((a ^ b) & ~3u) == 0;
}

bool is_exception_instruction(uint32_t word, uint32_t intno) {
  const uint32_t op = mips_insn::opcode(word);
  const uint32_t funct = word & 0x3F;
  if (intno == kExcSyscall) return op == 0 && funct == 0x0C;
  if (intno == kExcBreak) return op == 0 && funct == 0x0D;
  // The register forms of trap share opcode 0 and differ in the function field; the immediate
  // forms have opcode 1 and are told apart by the rt field.
  if (intno == kExcTrap)
    return (op == 0 && funct >= 0x30 && funct <= 0x36) ||
           (op == 0x01 && mips_insn::rt(word) >= 0x08 && mips_insn::rt(word) <= 0x0E);
  return false;
}

}  // namespace

uint32_t locate_access(Board& board, Access access, uint32_t address) {
  for (uint32_t pc = board.block_start; pc < board.block_start + board.block_size; pc += 4) {
    uint32_t word = 0;
    if (!block_word(board, pc, word)) break;
    const mips_insn::MemoryForm form = mips_insn::memory_form(word);
    if (form.access == access && same_word(effective_address(board, word), address)) return pc;
  }
  return board.block_start;
}

const char* locate_exception(Board& board, uint32_t intno, uint32_t& pc, uint32_t& fault_address) {
  const bool data_fault = intno == kExcAddressLoad || intno == kExcAddressStore ||
                          intno == kExcTlbLoad || intno == kExcTlbStore || intno == kExcBusData;
  // These defaults stand if the walk finds no culprit, so both outputs are set on every path.
  pc = board.block_start;
  fault_address = board.block_start;
  for (uint32_t at = board.block_start; at < board.block_start + board.block_size; at += 4) {
    uint32_t word = 0;
    if (!block_word(board, at, word)) break;
    if (is_exception_instruction(word, intno)) {
      pc = fault_address = at;
      break;
    }
    const mips_insn::MemoryForm form = mips_insn::memory_form(word);
    // Loads and stores are suspects only for data faults; for other exceptions the walk looks for
    // the raising instruction alone.
    if (!data_fault || form.access == Access::NONE) continue;
    const uint32_t ea = effective_address(board, word);
    // A 4-byte access at 0x80000002 leaves remainder 2 and counts as misaligned; single bytes
    // never do.
    const bool misaligned = form.size > 1 && ea % form.size != 0;
    // An address outside kseg0 and kseg1 is suspect even when aligned, since it does not reach
    // memory through an unmapped segment.
    if (misaligned || !unmapped_segment(ea)) {
      pc = at;
      fault_address = ea;
      break;
    }
  }
  return exception_name(intno);
}
