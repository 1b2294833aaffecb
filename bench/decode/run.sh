#!/usr/bin/env bash
# Decoder figures: host throughput against liblzma, and the MIPS .text bytes of decode/.
# Expects a finished build in $TAVRUNE_BUILD (default build).
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${TAVRUNE_BUILD:-build}"

"$build/bin/tavrune_decode_bench" "$build/mips/demo/demo-kernel-16m.bin"

objects=$(find "$build/mips/decode" -path '*tavrune_decode_target.dir*' -name '*.obj' | sort)
if [ -z "$objects" ]; then
  echo "decode bench: no MIPS objects of tavrune_decode_target under $build/mips" >&2
  exit 1
fi
# Only .text: `size` would add .reginfo and .MIPS.abiflags, which the image discards.
text=0
for o in $objects; do
  bytes=$(mips-linux-gnu-size -A "$o" | awk '$1 == ".text" { print $2 }')
  text=$((text + bytes))
done
echo "decode_text_bytes: $text"
