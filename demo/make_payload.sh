#!/bin/sh
# Writes the payload of the large demo kernel: real MIPS big-endian code and data, each file
# once, so that it compresses like a kernel and not like a repeated block. In this order: the
# sysroot payload (SYSROOT_PAYLOAD, made by sysroot_payload.sh from LIBDIR); the regular files
# in LIBDIR that it leaves out, sorted by name; then the *.a archives of GCCDIR (the cross
# compiler's own libraries), sorted by name. Cut so that BASE_FILE's size plus the payload's
# is TOTAL bytes.
# Usage: make_payload.sh OUT SYSROOT_PAYLOAD LIBDIR GCCDIR TOTAL BASE_FILE
set -eu
out=$1 sysroot=$2 libdir=$3 gccdir=$4 total=$5 base=$6
need=$((total - $(wc -c < "$base")))
{
  cat "$sysroot"
  {
    find "$libdir" -maxdepth 1 -type f ! -name '*.so*' | LC_ALL=C sort
    find "$gccdir" -maxdepth 1 -type f -name '*.a' | LC_ALL=C sort
  } | while read -r f; do cat "$f"; done
} | head -c "$need" > "$out.tmp"
have=$(wc -c < "$out.tmp")
if [ "$have" -ne "$need" ]; then
  echo "make_payload.sh: only $have of $need bytes of libraries in $libdir and $gccdir" >&2
  rm -f "$out.tmp"
  exit 1
fi
mv "$out.tmp" "$out"
