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

include(${CMAKE_CURRENT_LIST_DIR}/target_flags.cmake)
list(JOIN TAVRUNE_TARGET_ASM_FLAGS " " CMAKE_ASM_FLAGS_INIT)
list(JOIN TAVRUNE_TARGET_C_FLAGS " " CMAKE_C_FLAGS_INIT)
list(JOIN TAVRUNE_TARGET_CXX_FLAGS " " CMAKE_CXX_FLAGS_INIT)
# Each library chooses its own optimisation. The build types' defaults (-O3 -DNDEBUG for
# Release) are added by CMake's GNU compiler module after this file is read, so they are
# cleared where CMake reads overrides, after that module.
set(CMAKE_USER_MAKE_RULES_OVERRIDE ${CMAKE_CURRENT_LIST_DIR}/mips-no-build-type-flags.cmake)

# Nothing is linked by CMake for the target: images are linked by tavrune-mkimage.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
