#!/usr/bin/env bash
# Prints the bytes of code (.text and .text.* sections) of one part of the loader: the
# MIPS objects of a target, as the MIPS build lists them in target_objects/TARGET.txt.
# Usage: bench/text_bytes.sh BUILD_DIR TARGET   e.g. build tavrune_decode_target
set -euo pipefail
build=$1 target=$2
list="$build/mips/target_objects/$target.txt"
if [ ! -s "$list" ]; then
  echo "bench: no list of the MIPS objects of $target ($list is missing: make build)" >&2
  exit 1
fi
mapfile -t objects < "$list"
for o in "${objects[@]}"; do
  [ -f "$o" ] || { echo "bench: $o, an object of $target, is missing (make build)" >&2; exit 1; }
done
# Only code: `size` would add .reginfo and .MIPS.abiflags, which the image discards.
mips-linux-gnu-size -A "${objects[@]}" | awk '$1 ~ /^\.text/ { total += $2 } END { print total + 0 }'
