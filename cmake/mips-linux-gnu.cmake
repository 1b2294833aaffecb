# Debian's mips-linux-gnu cross compiler, used freestanding for the loader image
# and the demo kernel (MIPS32r2, big-endian, no PIC, no small-data section).
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR mips)

set(CMAKE_C_COMPILER   mips-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER mips-linux-gnu-g++)
set(CMAKE_ASM_COMPILER mips-linux-gnu-gcc)
set(CMAKE_AR           mips-linux-gnu-ar)
set(CMAKE_RANLIB       mips-linux-gnu-ranlib)
set(CMAKE_OBJCOPY      mips-linux-gnu-objcopy)
set(CMAKE_LINKER       mips-linux-gnu-ld)

set(TAVRUNE_TARGET_FLAGS "-march=mips32r2 -EB -mno-abicalls -fno-pic -G0 -ffreestanding -fno-asynchronous-unwind-tables -fno-jump-tables -nostdlib -fno-tree-loop-distribute-patterns")
set(CMAKE_C_FLAGS_INIT   "${TAVRUNE_TARGET_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${TAVRUNE_TARGET_FLAGS} -fno-exceptions -fno-rtti -fno-threadsafe-statics")
set(CMAKE_ASM_FLAGS_INIT "-march=mips32r2 -EB -mno-abicalls -fno-pic -G0")
# Release must not add -O3/-DNDEBUG defaults on top of the sizes we choose per library.
set(CMAKE_CXX_FLAGS_RELEASE_INIT "")
set(CMAKE_C_FLAGS_RELEASE_INIT "")

# Nothing is linked by CMake for the target: images are linked by tavrune-mkimage.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
