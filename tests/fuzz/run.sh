#!/usr/bin/env bash
# Builds the stream decoder's libFuzzer target (clang, ASan + UBSan) into BUILD_DIR/fuzz and
# runs it for SECONDS from a seed corpus of valid streams. Fails on any crash.
# Usage: tests/fuzz/run.sh SECONDS BUILD_DIR   (the host build must exist: make build)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:?usage: tests/fuzz/run.sh SECONDS BUILD_DIR}"
build="${2:?usage: tests/fuzz/run.sh SECONDS BUILD_DIR}"
out="$build/fuzz"
mkdir -p "$out/corpus"

clang++ -std=c++20 -g -O1 -I. -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  tests/fuzz/stream_decode_fuzz.cpp decode/stream_decode.cpp decode/stream_header.cpp \
  hal/host/memory_seams.cpp hal/host/recording_fakes.cpp -o "$out/stream_decode_fuzz"

"$build/bin/tavrune_fuzz_seeds" "$out/seeds"

# -rss_limit_mb: a workspace for lc + lp = 12 is 12.6 MB, plus ASan's shadow and the default
# host buffers that hal reset() keeps.
"$out/stream_decode_fuzz" "$out/corpus" "$out/seeds" -max_total_time="$seconds" -max_len=65536 \
  -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$out/" 2>"$out/fuzz.log" || {
  tail -n 60 "$out/fuzz.log"
  echo "fuzz: stream_decode_fuzz FAILED (log: $out/fuzz.log)" >&2
  exit 1
}
runs=$(grep -E '^stat::number_of_executed_units' "$out/fuzz.log" | awk '{print $2}')
echo "fuzz: stream_decode_fuzz ran ${seconds}s, ${runs:-?} executions, no crash"
