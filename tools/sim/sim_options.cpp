/*
 * Turns the command line into a SimOptions in one pass over argv, then checks what depends on
 * several options together. Small parsers turn text into numbers, argument words and dump requests
 * and report only success or failure; the main loop knows the option's name and prints the
 * message. The first error ends parsing, so options may be partly filled when the result is not 0.
 * Whether the files can be read or written is not looked at here.
 */
#include "tools/sim/sim_options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/sim/address_space.h"

namespace {

// The defaults and limits quoted in this text are typed by hand, not taken from SimOptions or its
// constants, so a change there has to be made here too. As a raw string it ends at the first
// closing parenthesis directly followed by a double quote, which the text therefore must not
// contain.
constexpr const char* kHelp = R"(usage: tavrune-sim IMAGE.elf [options]

Boots IMAGE.elf on an emulated AR7XXX/AR9XXX board (MIPS 24Kc, big-endian) and prints
exactly the bytes written to the UART on stdout. A summary and every violation go to stderr.
When stderr is a terminal, a line there shows the run's progress a few times a second: its
phase and, while the loader decodes, how much of the declared kernel is written (or the
instructions run so far); it is taken away before any other output and at the end.

The firmware's part: the ELF file (32-bit big-endian MIPS executable, one loadable segment,
entry at its first byte, 4-byte aligned) is copied to its address, the rest of RAM is filled,
CP0 Status and Config are set, a0-a3 receive the boot arguments, sp is the top of RAM less 16
(kseg0), and the CPU jumps to the segment's first byte. The firmware also leaves, for the
loader's startup to clear, WatchLo 0x80060008 and WatchHi 0x40ff0ff8 (no watch armed), Cause
0x08800300 (DC, IV, IP1, IP0; 0x08800000 when Status takes interrupts: IE set, EXL and ERL
clear), Count 0x01234567 and Compare 0x89abcdef.

Options (numbers in C notation: 0x... hexadecimal or decimal; sizes in bytes):
  --args A0,A1,A2,A3   boot arguments in a0-a3 (default 0xa0a0a0a0,0xa1a1a1a1,0xa2a2a2a2,0xa3a3a3a3)
  --ram-size BYTES     RAM from physical 0, a multiple of 4096 from 1 MiB to 0x18000000
                       (default 0x4000000, 64 MiB); reached through kseg0 and kseg1
  --enter-at ADDR      load the segment at ADDR instead of its own address and enter there
  --stop-at-kernel     end the run at the jump to the kernel entry 0x80060000 (outcome "kernel")
  --dump ADDR:LEN:FILE at the end of the run write LEN bytes of RAM from ADDR (kseg0 or kseg1)
                       to FILE; may be given more than once
  --max-insns N        end the run (outcome "limit") before the block that would pass N executed
                       instructions (default 10000000000; 0: no limit)
  --report FILE.json   write the run's report as JSON
  --status WORD        the CP0 Status the firmware leaves (default 0x00400006: BEV, ERL, EXL)
  --config WORD        the CP0 Config the firmware leaves; only its writable bits (K0) take
                       (default 0x00000002: K0 uncached)
  --uart-busy N        line status reads that show the transmitter busy after each write (default 3)
  --no-fill            leave RAM outside the loaded segment zero (default: 0xdeadbeef words)
  -h, --help           this text

The board: RAM as above; the UART at physical 0x18020000 (0xb8020000), 32-bit registers:
transmit holding at 0x00 (low 8 bits to stdout), line status at 0x14 (0x60 when the
transmitter is empty, 0x00 while busy). Any other access outside RAM and that 4 KiB page
stops the run ("fault"), as does a CPU exception.

Phases, by physical address (kseg0 and kseg1 alike): "relocation" runs until the first
instruction fetched from the image area [0x81800000, 0x81800000 + segment size rounded up
to 32); "loader" from there until the block at the kernel entry 0x80060000; "kernel" after
it. Entered at the link base, the relocation phase is empty.

Ends of a run (report "outcome"): "kernel" (with --stop-at-kernel), "halted" (a branch or jump
to itself, e.g. the loader's halt or the kernel's idle loop), "fault" (CPU exception or
unmapped access; fault_address names it), "limit" (--max-insns).

Traced: every cache and sync instruction executed, summarised for the relocation phase
(report cache.relocation) and for the loader phase (cache.kernel, the pass over the kernel);
d_before_i tells whether every Hit_Invalidate_I (0x10) found a Hit_Writeback_Inv_D (0x15) on its
line earlier in the phase, since that line's previous Hit_Invalidate_I.

Violations (report "violations", stderr; the run goes on after each, at most 10000 listed):
  uart         an access to the UART that is not 32 bits wide or not to 0x00/0x14 (ignored:
               nothing is sent), or a write to 0x00 while the line status still reads busy
               (the byte is still sent)
  image_write  a write into the image area in the loader phase
  unmapped     an access outside RAM and the UART (ends the run with outcome "fault")
  coherence    an instruction fetched from a 32-byte line that, per the model below, the
               caches do not hold coherently; named once per line until the line is clean again
Cache model, per 32-byte line of RAM (Unicorn itself models no cache): a write through kseg0
makes the line dirty (kseg0 counts as cached whatever Config K0 says) and its instruction
copy stale; a write through kseg1 makes only the instruction copy stale. Hit_Writeback_Inv_D
cleans a dirty line; Hit_Invalidate_I refreshes the instruction copy only when the line is
not dirty at that moment. A fetch through kseg0 from a dirty or stale line, or through kseg1
from a dirty line, is a coherence violation. The firmware's loaded segment starts clean.
Other cache operations have no effect in the model.

CP0 Count and Compare: Unicorn keeps neither (mfc0 reads 0), so the emulator holds each as
last written by mtc0 with select 0 (report "count", "compare"); Count does not advance.

Report, besides the above: pc, a0-a3 and sp at the end, min_sp (lowest sp seen before the
kernel phase), loader_sp (sp at the loader phase's first instruction: at boot_sequence once
relocated), instructions, instructions_by_phase, sync_count, console, kernel_entered.

Not modelled: real cache contents and timing, CP0 Count's counting, interrupts,
the TLB beyond Unicorn's own, UART input and settings, UART reached through kseg0, the
firmware's own code. pc of a fault is the instruction found for the access in its block.

Files: every option, the --dump ranges and whether each FILE can be written are checked
before the CPU starts. A FILE is written at the end of the run, whole or not at all: a regular
file through a temporary file beside it, renamed into place; a device or pipe in place.

Exit status: 0 when the run ended "halted" or "kernel" with no violation; 1 on "fault" or
"limit"; 2 on a bad command line, an unreadable or unsuitable ELF file, or a dump or report
that cannot be written (the reason on stderr); 3 when the run ended "halted" or "kernel" but
with violations.
)";

// Accepts a number only when the whole text is used up. A leading sign is refused because strtoull
// would take "-1" and wrap it to the largest 64-bit value. On failure value may already have been
// overwritten.
bool parse_u64(const char* text, uint64_t& value) {
  if (*text == '\0' || *text == '-' || *text == '+') return false;
  // strtoull sets errno on overflow but does not clear it on success, so an older error left
  // standing would make a good number look bad.
  errno = 0;
  char* end = nullptr;
  value = std::strtoull(text, &end, 0);
  // "12k" stops at the k and is refused; a number past 64 bits sets errno and is refused as well.
  return errno == 0 && *end == '\0';
}

// Parses in 64 bits first so that a number that is too large is refused, not cut down: 0x100000000
// would otherwise become 0. On failure value keeps what it had.
bool parse_u32(const char* text, uint32_t& value) {
  uint64_t wide = 0;
  if (!parse_u64(text, wide) || wide > 0xFFFFFFFFull) return false;
  value = static_cast<uint32_t>(wide);
  return true;
}

// Returns the status for a bad command line, so that a caller can print the message and leave in
// one statement.
int bad(const char* option, const char* value, const char* why) {
  std::fprintf(stderr, "tavrune-sim: %s '%s': %s (see --help)\n", option, value, why);
  return 2;
}

// Splits the text at its commas into exactly four words. An empty word, as in "1,,3,4", fails in
// parse_u32. Words before the bad one have already been stored in args.
bool parse_args(const std::string& text, std::array<uint32_t, 4>& args) {
  size_t start = 0;
  for (size_t i = 0; i < 4; ++i) {
    const size_t comma = text.find(',', start);
    // A comma must follow each of the first three words and must not follow the fourth: "1,2,3"
    // fails at i = 2 and "1,2,3,4,5" at i = 3.
    if ((i < 3) != (comma != std::string::npos)) return false;
    const std::string word = text.substr(start, i < 3 ? comma - start : std::string::npos);
    if (!parse_u32(word.c_str(), args[i])) return false;
    // After the fourth word comma is npos and this wraps to 0, which is not used because the loop
    // ends.
    start = comma + 1;
  }
  return true;
}

// Checks only the form of the request. Whether the range lies in RAM has to wait until all options
// are read, since --ram-size may come after --dump.
bool parse_dump(const std::string& text, DumpRequest& dump) {
  const size_t first = text.find(':');
  if (first == std::string::npos) return false;
  // Only the first two colons separate, so the file name may contain more:
  // "0x80060000:16:out:1.bin" gives the address 0x80060000, the length 16 and the file
  // "out:1.bin".
  const size_t second = text.find(':', first + 1);
  // The second test refuses an empty file name, as in "0x80060000:16:".
  if (second == std::string::npos || second + 1 >= text.size()) return false;
  dump.text = text;
  dump.file = text.substr(second + 1);
  return parse_u32(text.substr(0, first).c_str(), dump.address) &&
         parse_u32(text.substr(first + 1, second - first - 1).c_str(), dump.length);
}

}  // namespace

int parse_sim_options(int argc, char** argv, SimOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Help ends parsing at once: what follows it is not checked, but a mistake before it has
    // already returned 2.
    if (arg == "-h" || arg == "--help") {
      std::fputs(kHelp, stdout);
      return 1;
    }
    if (arg == "--stop-at-kernel") { options.stop_at_kernel = true; continue; }
    if (arg == "--no-fill") { options.fill = false; continue; }
    // An empty argument also lands here and leaves the image unset.
    if (arg.size() < 2 || arg[0] != '-') {  // "-" alone is a file's name
      if (!options.image.empty()) return bad("image", argv[i], "only one ELF file may be given");
      options.image = arg;
      continue;
    }
    // A name added to this list also needs its own branch below, or its value would be stored as
    // the --uart-busy count by the final else.
    static const char* const kValued[] = {"--args",   "--ram-size", "--enter-at", "--dump",     "--max-insns",
                                          "--report", "--status",   "--config",   "--uart-busy"};
    bool valued = false;
    for (const char* name : kValued) valued |= arg == name;
    // Tested before the value is looked for, so that an unknown option in last place is called
    // unknown and not short of a value.
    if (!valued) return bad("option", argv[i], "unknown");
    if (i + 1 >= argc) return bad(argv[i], "", "needs a value");
    // The next argument is taken as the value whatever it looks like: "--report --no-fill" names a
    // file "--no-fill" and leaves the fill on.
    const char* value = argv[++i];
    if (arg == "--args") {
      if (!parse_args(value, options.args)) return bad("--args", value, "needs four 32-bit words A0,A1,A2,A3");
    } else if (arg == "--ram-size") {
      // Both limits are themselves allowed. 0x100800 is in range but leaves 2048 when divided by
      // 4096, so it is refused.
      if (!parse_u32(value, options.ram_size) || options.ram_size % 4096 != 0 ||
          options.ram_size < kMinRamSize || options.ram_size > kMaxRamSize)
        return bad("--ram-size", value, "must be a multiple of 4096 from 0x100000 to 0x18000000");
    } else if (arg == "--enter-at") {
      // MIPS instructions are 4 bytes long and must be aligned to that, so no other address could
      // be entered.
      if (!parse_u32(value, options.enter_at) || options.enter_at % 4 != 0)
        return bad("--enter-at", value, "needs a 4-byte aligned address");
      // Address 0 passes the check above, so the value alone cannot tell whether the option was
      // given.
      options.enter_at_given = true;
    } else if (arg == "--dump") {
      DumpRequest dump;
      if (!parse_dump(value, dump)) return bad("--dump", value, "needs ADDR:LEN:FILE");
      // Each --dump adds a request; for the other options with a value, a later one replaces the
      // earlier.
      options.dumps.push_back(dump);
    } else if (arg == "--max-insns") {
      if (!parse_u64(value, options.max_insns)) return bad("--max-insns", value, "needs a count");
    } else if (arg == "--report") {
      // An empty name could not be told from no --report at all, because the field starts out
      // empty.
      if (*value == '\0') return bad("--report", value, "needs a file name");
      options.report = value;
    } else if (arg == "--status") {
      if (!parse_u32(value, options.status)) return bad("--status", value, "needs a 32-bit word");
    } else if (arg == "--config") {
      if (!parse_u32(value, options.config)) return bad("--config", value, "needs a 32-bit word");
    } else {  // --uart-busy
      if (!parse_u32(value, options.uart_busy)) return bad("--uart-busy", value, "needs a count");
    }
  }
  // Tested after the loop because the image may stand anywhere among the options.
  if (options.image.empty()) {
    std::fprintf(stderr, "tavrune-sim: no ELF file given (see --help)\n");
    return 2;
  }
  // RAM's size is known only now; a dump outside it is refused before anything runs.
  for (const DumpRequest& dump : options.dumps) {
    // ram_range needs somewhere to put the physical address; only its verdict is used here.
    uint32_t phys = 0;
    if (!ram_range(dump.address, dump.length, options.ram_size, phys))
      return bad("--dump", dump.text.c_str(), "the range is not inside RAM (kseg0/kseg1)");
  }
  return 0;
}
