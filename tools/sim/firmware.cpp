/*
 * Prepares RAM and the CPU so that the run can begin at the image's entry as if firmware had just
 * jumped there. boot_firmware checks that the segment fits, opens the CPU, fills RAM and copies
 * the segment in; run_rom then executes a short stub that sets CP0 registers, and the general
 * registers are written last because the stub uses t0. What was acquired stays in the Board even
 * on failure, and release_board gives it back.
 */
#include "tools/sim/firmware.h"

#include <unicorn/mips.h>

#include <cstdlib>
#include <cstring>

namespace {

// The firmware's last steps run as MIPS code from a boot ROM, since Unicorn's register
// interface cannot set CP0 Config, WatchLo, WatchHi or Cause. The ROM is gone before the
// image's first instruction.
constexpr uint32_t kRomPhysical = 0x1FC00000u;
constexpr uint32_t kRomAddress = kKseg1 | kRomPhysical;
constexpr uint32_t kRomSize = 0x1000;

// lui and ori together load t0 with a full word. ori zero-extends, so the halves need no
// adjustment: 0x80060008 becomes 0x3c088006 and 0x35080008.
constexpr uint32_t lui_t0(uint32_t value) { return 0x3C080000u | (value >> 16); }
constexpr uint32_t ori_t0(uint32_t value) { return 0x35080000u | (value & 0xFFFF); }
// The register number goes in bits 11 to 15, with select 0: 12 << 11 is 0x6000.
constexpr uint32_t mtc0_t0(uint32_t cp0_register) { return 0x40880000u | (cp0_register << 11); }
constexpr uint32_t kJrT0 = 0x01000008u;
constexpr uint32_t kEhb = 0x000000C0u;
constexpr uint32_t kNop = 0;
constexpr uint32_t kCp0Cause = 13;
constexpr uint32_t kCp0Status = 12;
constexpr uint32_t kCp0Config = 16;
constexpr uint32_t kCp0WatchLo = 18;
constexpr uint32_t kCp0WatchHi = 19;
static_assert(mtc0_t0(kCp0Status) == 0x40886000u);

constexpr uint32_t kStatusIe = 1u << 0;
constexpr uint32_t kStatusExlErl = 3u << 1;
constexpr uint32_t kCauseSoftwareInterrupts = 3u << 8;  // IP1, IP0

// IP1 and IP0 are left pending only where the firmware's Status keeps them from being taken.
uint32_t firmware_cause(uint32_t status) {
  const bool takes_interrupts = (status & kStatusIe) != 0 && (status & kStatusExlErl) == 0;
  // Under a Status that takes interrupts, 0x08800300 loses bits 8 and 9 and becomes 0x08800000.
  return takes_interrupts ? kFirmwareCause & ~kCauseSoftwareInterrupts : kFirmwareCause;
}

void put_be32(uint8_t* p, uint32_t word) {
  p[0] = static_cast<uint8_t>(word >> 24);
  p[1] = static_cast<uint8_t>(word >> 16);
  p[2] = static_cast<uint8_t>(word >> 8);
  p[3] = static_cast<uint8_t>(word);
}

bool run_rom(Board& board, uint32_t entry, std::string& error) {
  // Cause before Status: the reset Status (ERL set) takes no interrupt while IP1/IP0 go up.
  const uint32_t cause = firmware_cause(board.options.status);
  // t0 serves for all the loads, ending with the jump target. ehb makes the Status write take
  // effect before the code goes on, and the last nop fills the delay slot of jr.
  const uint32_t code[] = {
      lui_t0(kFirmwareWatchLo),     ori_t0(kFirmwareWatchLo),     mtc0_t0(kCp0WatchLo),
      lui_t0(kFirmwareWatchHi),     ori_t0(kFirmwareWatchHi),     mtc0_t0(kCp0WatchHi),
      lui_t0(cause),                ori_t0(cause),                mtc0_t0(kCp0Cause),
      lui_t0(board.options.config), ori_t0(board.options.config), mtc0_t0(kCp0Config),
      lui_t0(board.options.status), ori_t0(board.options.status), mtc0_t0(kCp0Status), kEhb,
      lui_t0(entry),                ori_t0(entry),                kJrT0,
      kNop,
  };
  uint8_t bytes[sizeof code];
  for (size_t i = 0; i < sizeof code / 4; ++i) put_be32(bytes + 4 * i, code[i]);
  uc_err e = uc_mem_map(board.uc, kRomPhysical, kRomSize, UC_PROT_READ | UC_PROT_EXEC);
  if (e == UC_ERR_OK) e = uc_mem_write(board.uc, kRomPhysical, bytes, sizeof bytes);
  // The entry is given as the stop address, so the image's first instruction is not run yet.
  if (e == UC_ERR_OK) e = uc_emu_start(board.uc, kRomAddress, entry, 0, 0);
  if (e == UC_ERR_OK) e = uc_mem_unmap(board.uc, kRomPhysical, kRomSize);
  // Unicorn keeps the translation that stopped the stub at the entry; at physical 0 it does
  // not drop it, and the run proper would stop there before its first instruction.
  if (e == UC_ERR_OK) e = uc_ctl_remove_cache(board.uc, entry, entry + 4);
  uint32_t pc = 0;
  uc_reg_read(board.uc, UC_MIPS_REG_PC, &pc);
  if (e != UC_ERR_OK || pc != entry) {
    error = std::string("the firmware stub did not reach the entry: ") + uc_strerror(e);
    return false;
  }
  return true;
}

}  // namespace

bool boot_firmware(Board& board, const LoadSegment& segment, uint32_t& entry, std::string& error) {
  const SimOptions& options = board.options;
  entry = options.enter_at_given ? options.enter_at : segment.address;
  uint32_t phys = 0;
  // This check bounds the copy and the clearing further down, and sets phys for them.
  if (!ram_range(entry, segment.memory_size, options.ram_size, phys)) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "the segment of %u bytes at 0x%08x does not fit in RAM (kseg0/kseg1, %u bytes)",
                  segment.memory_size, entry, options.ram_size);
    error = options.image + ": " + text;
    return false;
  }

  if (uc_open(UC_ARCH_MIPS, static_cast<uc_mode>(UC_MODE_MIPS32 | UC_MODE_BIG_ENDIAN), &board.uc) != UC_ERR_OK ||
      uc_ctl_set_cpu_model(board.uc, UC_CPU_MIPS32_24KC) != UC_ERR_OK) {
    error = "cannot open the MIPS 24Kc CPU";
    return false;
  }
  board.ram = static_cast<uint8_t*>(std::aligned_alloc(4096, options.ram_size));
  if (board.ram == nullptr || uc_mem_map_ptr(board.uc, 0, options.ram_size, UC_PROT_ALL, board.ram) != UC_ERR_OK) {
    error = "cannot map the board's RAM";
    return false;
  }
  if (options.fill) {
    for (uint32_t at = 0; at < options.ram_size; at += 4) put_be32(board.ram + at, kRamFillWord);
  } else {
    std::memset(board.ram, 0, options.ram_size);
  }
  std::memcpy(board.ram + phys, segment.bytes.data(), segment.bytes.size());
  // The tail is cleared even when RAM holds the fill pattern. read_load_segment made sure that the
  // file part is no larger than memory_size, so the difference cannot wrap.
  std::memset(board.ram + phys + segment.bytes.size(), 0, segment.memory_size - segment.bytes.size());
  board.lines.assign(options.ram_size >> kLineShift, 0);

  // The image area lies at the link address, wherever the segment was loaded, and its size is
  // rounded up to whole cache lines: 0x1001 bytes take 0x1020.
  board.image_area_phys_begin = memory_map::kLinkBase & kSegmentMask;
  board.image_area_phys_end =
      board.image_area_phys_begin + memory_map::align_up(segment.memory_size, memory_map::kCacheLine);

  if (!run_rom(board, entry, error)) return false;
  board.cp0_count = kFirmwareCount;
  board.cp0_compare = kFirmwareCompare;
  const int regs[] = {UC_MIPS_REG_A0, UC_MIPS_REG_A1, UC_MIPS_REG_A2, UC_MIPS_REG_A3};
  for (int i = 0; i < 4; ++i) uc_reg_write(board.uc, regs[i], &options.args[i]);
  const uint32_t zero = 0;
  uc_reg_write(board.uc, UC_MIPS_REG_T0, &zero);
  // With 64 MiB of RAM this is 0x83fffff0, 16 bytes below the top.
  const uint32_t sp = kKseg0 + options.ram_size - 16;
  uc_reg_write(board.uc, UC_MIPS_REG_SP, &sp);
  return true;
}

void release_board(Board& board) {
  // The CPU goes first because its memory map points into the RAM. Clearing the pointers makes a
  // second call do nothing.
  if (board.uc != nullptr) uc_close(board.uc);
  board.uc = nullptr;
  std::free(board.ram);
  board.ram = nullptr;
}
