#pragma once
// Decoding of the few MIPS32 instruction forms the emulator must recognise by itself: the
// ones Unicorn does not report (cache, sync) or does not keep (mtc0 to Count and Compare),
// the halt loop, the instructions that move the stack pointer, and the loads and stores whose
// address a fault names.
#include <cstdint>

namespace mips_insn {

constexpr uint32_t opcode(uint32_t w) { return w >> 26; }
constexpr uint32_t rs(uint32_t w) { return (w >> 21) & 31; }
constexpr uint32_t rt(uint32_t w) { return (w >> 16) & 31; }
constexpr uint32_t rd(uint32_t w) { return (w >> 11) & 31; }
constexpr int32_t simm16(uint32_t w) { return static_cast<int16_t>(w & 0xFFFF); }

constexpr uint32_t kOpCache = 0x2F;
constexpr uint32_t kOpCop0 = 0x10;
constexpr uint32_t kCop0Mt = 0x04;
constexpr uint32_t kRegSp = 29;
constexpr uint32_t kCp0Count = 9;
constexpr uint32_t kCp0Compare = 11;

constexpr bool is_cache(uint32_t w) { return opcode(w) == kOpCache; }
constexpr uint32_t cache_operation(uint32_t w) { return rt(w); }
// sync carries its stype in bits 6..10; every stype is a sync.
constexpr bool is_sync(uint32_t w) { return (w & 0xFFFFF83Fu) == 0x0000000Fu; }

// mtc0 rt, rd, sel: writes GPR rt to CP0 register rd, select sel (bits 0..2).
constexpr bool is_mtc0(uint32_t w) { return opcode(w) == kOpCop0 && rs(w) == kCop0Mt && (w & 0x7F8u) == 0; }
constexpr uint32_t mtc0_select(uint32_t w) { return w & 7; }
// The CP0 writes Unicorn drops: Count and Compare always read 0 on its CPU.
constexpr bool is_count_or_compare_write(uint32_t w) {
  return is_mtc0(w) && mtc0_select(w) == 0 && (rd(w) == kCp0Count || rd(w) == kCp0Compare);
}

// A branch or jump that always goes back to its own address: the way code halts for good.
constexpr bool is_branch_to_self(uint32_t w, uint32_t address) {
  const uint32_t op = opcode(w);
  if ((op == 0x04 && rs(w) == rt(w)) && simm16(w) == -1) return true;   // beq rX, rX, .
  if (op == 0x01 && rt(w) == 0x01 && rs(w) == 0 && simm16(w) == -1) return true;  // bgez $0, .
  if (op == 0x02) return (((address + 4) & 0xF0000000u) | ((w & 0x03FFFFFFu) << 2)) == address;
  return false;
}

// True for every instruction form that may write GPR 29. Over-approximate on purpose:
// a false hit costs one register read, a miss loses a stack-depth sample.
constexpr bool may_write_sp(uint32_t w) {
  const uint32_t op = opcode(w);
  if (op == 0x00 || op == 0x1C) return rd(w) == kRegSp;                 // SPECIAL, SPECIAL2
  if (op == 0x1F) return rd(w) == kRegSp || rt(w) == kRegSp;            // SPECIAL3: ext/ins, bshfl
  if (op == 0x10) return rs(w) == 0 && rt(w) == kRegSp;                 // mfc0
  if ((op >= 0x08 && op <= 0x0F) || (op >= 0x20 && op <= 0x26) || op == 0x30)
    return rt(w) == kRegSp;                                             // ALU immediate, loads, ll
  return false;
}

enum class Access { NONE, LOAD, STORE };

struct MemoryForm {
  Access access;
  uint32_t size;  // bytes; 0 when not an access
};

// Loads and stores of the integer unit; size 0 marks lwl/lwr/swl/swr, which touch part of a word.
constexpr MemoryForm memory_form(uint32_t w) {
  switch (opcode(w)) {
    case 0x20: case 0x24: return {Access::LOAD, 1};
    case 0x21: case 0x25: return {Access::LOAD, 2};
    case 0x23: case 0x30: return {Access::LOAD, 4};
    case 0x22: case 0x26: return {Access::LOAD, 0};
    case 0x28: return {Access::STORE, 1};
    case 0x29: return {Access::STORE, 2};
    case 0x2B: case 0x38: return {Access::STORE, 4};
    case 0x2A: case 0x2E: return {Access::STORE, 0};
    default: return {Access::NONE, 0};
  }
}

static_assert(is_branch_to_self(0x1000FFFFu, 0x80060000u));
static_assert(!is_branch_to_self(0x1000FFFEu, 0x80060000u));
static_assert(is_branch_to_self(0x08018000u, 0x80060000u));  // j 0x80060000
static_assert(is_sync(0x0000000Fu) && is_sync(0x0000040Fu) && !is_sync(0x0000000Cu));
static_assert(is_count_or_compare_write(0x40804800u) && is_count_or_compare_write(0x40805800u));  // mtc0 zero
static_assert(!is_count_or_compare_write(0x40804801u) && !is_count_or_compare_write(0x40005800u));  // sel 1; mfc0
static_assert(may_write_sp(0x27BDFFC0u) && !may_write_sp(0xAFBF0010u));  // addiu sp; sw ra

}  // namespace mips_insn
