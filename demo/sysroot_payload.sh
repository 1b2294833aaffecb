#!/bin/sh
# Writes the sysroot payload, real big-endian MIPS code and data that compresses like a
# kernel: the regular files named *.so* in LIBDIR (the cross C library's directory), sorted
# by name, concatenated. The one definition of it: the large demo kernel starts with it,
# and the tests and the benchmarks read the file this writes.
# Usage: sysroot_payload.sh OUT LIBDIR
set -eu
out=$1 libdir=$2
find "$libdir" -maxdepth 1 -type f -name '*.so*' | LC_ALL=C sort | while read -r f; do cat "$f"; done > "$out.tmp"
if [ ! -s "$out.tmp" ]; then
  echo "sysroot_payload.sh: no *.so* files in $libdir" >&2
  rm -f "$out.tmp"
  exit 1
fi
mv "$out.tmp" "$out"
