# The host build takes the loader's object, its linker script, the demo kernels and the
# sysroot payload from a MIPS build of the same source tree. Stops the configuration,
# saying why, unless TAVRUNE_MIPS_BUILD_DIR names one.
string(CONCAT how "make build configures both; by hand, configure the MIPS build with "
                  "-DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mips-linux-gnu.cmake and give "
                  "its tree to this one with -DTAVRUNE_MIPS_BUILD_DIR=DIR.")
set(dir ${TAVRUNE_MIPS_BUILD_DIR})
if(NOT dir)
  message(FATAL_ERROR "TAVRUNE_MIPS_BUILD_DIR is not set: the host build needs the MIPS build's "
                      "loader object to make images. ${how}")
endif()
if(NOT EXISTS ${dir}/CMakeCache.txt)
  message(FATAL_ERROR "TAVRUNE_MIPS_BUILD_DIR=${dir} is not a configured build tree. ${how}")
endif()
load_cache(${dir} READ_WITH_PREFIX mips_ TAVRUNE_BUILD_KIND CMAKE_HOME_DIRECTORY)
if(NOT mips_TAVRUNE_BUILD_KIND STREQUAL "mips")
  message(FATAL_ERROR "TAVRUNE_MIPS_BUILD_DIR=${dir} is not Tavrune's MIPS build. ${how}")
endif()
file(REAL_PATH ${mips_CMAKE_HOME_DIRECTORY} mips_source)
file(REAL_PATH ${CMAKE_SOURCE_DIR} host_source)
if(NOT mips_source STREQUAL host_source)
  message(FATAL_ERROR "TAVRUNE_MIPS_BUILD_DIR=${dir} is the MIPS build of ${mips_CMAKE_HOME_DIRECTORY}, "
                      "not of this source tree ${CMAKE_SOURCE_DIR}.")
endif()
unset(how)
unset(dir)
