#!/usr/bin/env bash
# Decoder figures: host throughput against liblzma, and the MIPS .text bytes of decode/.
# Expects a finished build in $TAVRUNE_BUILD (default build).
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${TAVRUNE_BUILD:-build}"

"$build/bin/tavrune_decode_bench" "$build/mips/demo/demo-kernel-16m.bin"

echo "decode_text_bytes: $(bash bench/text_bytes.sh "$build" tavrune_decode_target)"
