#pragma once
// The decoder's primitives and steps run for every bit of a kernel of many megabytes: each is
// expanded at its site, even where -Os would rather keep one call.
#define TAVRUNE_ALWAYS_INLINE __attribute__((always_inline)) inline
