#pragma once
// What tavrune-mkimage links each image from. The loader's objects and its linker script
// lie in lib/tavrune beside the folder that holds the executable itself (found through
// /proc/self/exe): build/bin/../lib/tavrune in the build tree, PREFIX/bin/../lib/tavrune
// once installed, wherever PREFIX was moved. The cross linker is a system program, run
// from where the build found it.
#include <string>

struct LoaderFiles {
  std::string object;  // tavrune-loader.o: every target object of the loader, joined
  std::string script;  // loader.ld: the preprocessed linker script
  std::string linker;  // mips-linux-gnu-ld
  std::string error;   // empty when all three are there
};

LoaderFiles find_loader_files();
