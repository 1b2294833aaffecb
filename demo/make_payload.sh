#!/bin/sh
# Writes the payload of the large demo kernel: the regular files named *.so* in DIR (the
# cross sysroot's libraries: real MIPS big-endian code and data), sorted by name and taken
# again from the first when the list runs out, until BASE_FILE's size plus the payload's
# passes TOTAL bytes.
# Usage: make_payload.sh OUT DIR TOTAL BASE_FILE
set -eu
out=$1 dir=$2 total=$3 base=$4
files=$(find "$dir" -maxdepth 1 -type f -name '*.so*' | LC_ALL=C sort)
[ -n "$files" ] || { echo "make_payload.sh: no *.so* files in $dir" >&2; exit 1; }
size=$(wc -c < "$base")
: > "$out.tmp"
while [ "$size" -le "$total" ]; do
  for f in $files; do
    cat "$f" >> "$out.tmp"
    size=$((size + $(wc -c < "$f")))
    [ "$size" -gt "$total" ] && break
  done
done
mv "$out.tmp" "$out"
