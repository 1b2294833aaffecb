# The MIPS target's compiler flags, in one place: the toolchain file gives them to every
# target object of the MIPS build, and the host build's tests that compile target code of
# their own (tests/unit/console, tests/sim) use the same lists. Each is a CMake list.
#
# TAVRUNE_TARGET_ASM_FLAGS    MIPS32r2 big-endian, no PIC, no small-data section
# TAVRUNE_TARGET_C_FLAGS      freestanding: no library, no unwind tables, no jump tables,
#                             and no loop turned into a call of memset or memcpy
# TAVRUNE_TARGET_CXX_FLAGS    and no exceptions, no RTTI, no guarded statics
# TAVRUNE_TARGET_WARNING_FLAGS  -Wall -Wextra, and -Werror when TAVRUNE_WERROR is on
set(TAVRUNE_TARGET_ASM_FLAGS -march=mips32r2 -EB -mno-abicalls -fno-pic -G0)
set(TAVRUNE_TARGET_C_FLAGS ${TAVRUNE_TARGET_ASM_FLAGS}
    -ffreestanding -fno-asynchronous-unwind-tables -fno-jump-tables -nostdlib
    -fno-tree-loop-distribute-patterns)
set(TAVRUNE_TARGET_CXX_FLAGS ${TAVRUNE_TARGET_C_FLAGS} -fno-exceptions -fno-rtti -fno-threadsafe-statics)
set(TAVRUNE_TARGET_WARNING_FLAGS -Wall -Wextra)
if(TAVRUNE_WERROR)
  list(APPEND TAVRUNE_TARGET_WARNING_FLAGS -Werror)
endif()
