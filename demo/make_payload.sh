#!/bin/sh
# Writes the payload of the large demo kernel: real MIPS big-endian code and data, each file
# once, so that it compresses like a kernel and not like a repeated block. In this order: the
# regular files named *.so* in LIBDIR (the cross C library's directory), sorted by name; the
# other regular files there; then the *.a archives of GCCDIR (the cross compiler's own
# libraries), sorted by name. Cut so that BASE_FILE's size plus the payload's is TOTAL bytes.
# Usage: make_payload.sh OUT LIBDIR GCCDIR TOTAL BASE_FILE
set -eu
out=$1 libdir=$2 gccdir=$3 total=$4 base=$5
need=$((total - $(wc -c < "$base")))
{
  find "$libdir" -maxdepth 1 -type f -name '*.so*' | LC_ALL=C sort
  find "$libdir" -maxdepth 1 -type f ! -name '*.so*' | LC_ALL=C sort
  find "$gccdir" -maxdepth 1 -type f -name '*.a' | LC_ALL=C sort
} | while read -r f; do cat "$f"; done | head -c "$need" > "$out.tmp"
have=$(wc -c < "$out.tmp")
if [ "$have" -ne "$need" ]; then
  echo "make_payload.sh: only $have of $need bytes of libraries in $libdir and $gccdir" >&2
  rm -f "$out.tmp"
  exit 1
fi
mv "$out.tmp" "$out"
