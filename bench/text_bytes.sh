#!/usr/bin/env bash
# Prints the bytes of code (.text and .text.* sections) of one MIPS object library.
# Usage: bench/text_bytes.sh BUILD_DIR SUBDIR TARGET   e.g. build decode tavrune_decode_target
set -euo pipefail
build=$1 subdir=$2 target=$3
objects=$(find "$build/mips/$subdir" -path "*$target.dir*" -name '*.obj' | sort)
if [ -z "$objects" ]; then
  echo "bench: no MIPS objects of $target under $build/mips/$subdir" >&2
  exit 1
fi
# Only code: `size` would add .reginfo and .MIPS.abiflags, which the image discards.
for o in $objects; do
  mips-linux-gnu-size -A "$o"
done | awk '$1 ~ /^\.text/ { total += $2 } END { print total + 0 }'
