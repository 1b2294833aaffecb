#!/usr/bin/env bash
# Builds the decoder's libFuzzer targets (clang, ASan + UBSan) into BUILD_DIR/fuzz and runs
# each for SECONDS, side by side, from seed corpora of valid streams and payloads. Fails on
# any crash. The targets:
#   stream_decode_fuzz            any bytes as a stream, the host's branch-free bit form
#   stream_decode_branching_fuzz  the same in the target's branching bit form
#   round_trip_fuzz               liblzma compresses a payload the fuzzer chooses; the decode
#                                 must give it back exactly (branching form)
# Usage: tests/fuzz/run.sh SECONDS BUILD_DIR   (the host build must exist: make build)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:?usage: tests/fuzz/run.sh SECONDS BUILD_DIR}"
build="${2:?usage: tests/fuzz/run.sh SECONDS BUILD_DIR}"
out="$build/fuzz"
mkdir -p "$out"

flags=(-std=c++20 -g -O1 -I. -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
# Warnings as the rest of the build has them: errors when TAVRUNE_WERROR=ON (make does so in CI).
flags+=(-Wall -Wextra)
if [ "${TAVRUNE_WERROR:-OFF}" = ON ]; then flags+=(-Werror); fi
decoder=(decode/stream_decode.cpp decode/stream_header.cpp hal/host/memory_seams.cpp)
build_target() {  # NAME SOURCES... (with any extra flags among them)
  local name="$1"
  shift
  clang++-14 "${flags[@]}" "$@" "${decoder[@]}" -o "$out/$name" 2>"$out/$name.build.log" || {
    cat "$out/$name.build.log" >&2
    echo "fuzz: $name does not build" >&2
    return 1
  }
}
build_target stream_decode_fuzz tests/fuzz/stream_decode_fuzz.cpp &
build_target stream_decode_branching_fuzz -DTAVRUNE_BRANCHING_BITS tests/fuzz/stream_decode_fuzz.cpp &
build_target round_trip_fuzz -DTAVRUNE_BRANCHING_BITS tests/fuzz/round_trip_fuzz.cpp \
  tests/support/lzma_streams.cpp -llzma &
for job in $(jobs -p); do wait "$job"; done

"$build/bin/tavrune_fuzz_seeds" "$out/seeds" "$out/payload_seeds"

# -rss_limit_mb: a workspace for lc + lp = 12 is 12.6 MB, plus ASan's shadow and the default
# host buffers that the memory seams keep.
run_target() {  # NAME SEEDS MAX_LEN
  local name="$1" log="$out/$1.log"
  mkdir -p "$out/corpus-$name"
  "$out/$name" "$out/corpus-$name" "$2" -max_total_time="$seconds" -max_len="$3" -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$out/$name-" 2>"$log" || {
    tail -n 60 "$log"
    echo "fuzz: $name FAILED (log: $log)" >&2
    return 1
  }
  local runs
  runs=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}')
  echo "fuzz: $name ran ${seconds}s, ${runs:-?} executions, no crash"
}
run_target stream_decode_fuzz "$out/seeds" 65536 &
run_target stream_decode_branching_fuzz "$out/seeds" 65536 &
run_target round_trip_fuzz "$out/payload_seeds" 16384 &
failed=0
for job in $(jobs -p); do wait "$job" || failed=1; done
exit "$failed"
