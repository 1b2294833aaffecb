#!/usr/bin/env bash
# Checks the console's MIPS objects, joined into one relocatable file, for what would
# break the image link or its layout: symbols it needs from outside, and allocated
# sections other than code (one per routine) and its two string pool entries.
set -euo pipefail
object="$1"
[[ -s "$object" ]] || { echo "missing $object (build the MIPS tree first)"; exit 1; }

undefined="$(mips-linux-gnu-nm -u "$object")"
if [[ -n "$undefined" ]]; then
  echo "$object needs symbols from outside the console:"
  echo "$undefined"
  exit 1
fi

# Allocated sections with a non-zero size, by name.
allocated="$(mips-linux-gnu-readelf -SW "$object" |
  awk '/^ *\[ *[0-9]+\]/ { sub(/^ *\[ *[0-9]+\] */, ""); if ($7 ~ /A/ && $5 !~ /^0+$/) print $1 }' |
  grep -v -x -e '\.text' -e '\.text\..*' -e '.string_pool.00' -e '.string_pool.01' -e '.MIPS.abiflags' -e '.reginfo' || true)"
if [[ -n "$allocated" ]]; then
  echo "$object holds data outside the code and the string pool:"
  echo "$allocated"
  exit 1
fi
mips-linux-gnu-size -A "$object" | awk '$1 ~ /^\.text/ || $1 ~ /^\.string_pool/'
