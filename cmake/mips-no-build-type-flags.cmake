# Read by CMake after its compiler modules have set their per-build-type defaults (see
# mips-linux-gnu.cmake): the target's objects get no flags from the build type.
foreach(lang C CXX ASM)
  foreach(config DEBUG RELEASE MINSIZEREL RELWITHDEBINFO)
    set(CMAKE_${lang}_FLAGS_${config}_INIT "")
  endforeach()
endforeach()
