#!/usr/bin/env bash
# Fails when a shipped program defines a symbol of a test double: the recording fakes of
# hal/host are for tests, and tavrune-mkimage decodes with the memory seams alone.
# Usage: check_no_test_doubles.sh PROGRAM FAKE_LIBRARY
set -euo pipefail
program=$1 fakes=$2
symbols() { nm -g --defined-only --format=posix "$1" | awk '$2 ~ /^[BDRT]$/ { print $1 }' | LC_ALL=C sort -u; }
shared=$(LC_ALL=C comm -12 <(symbols "$fakes") <(symbols "$program"))
if [ -n "$shared" ]; then
  echo "$program holds the test double's symbols (from $fakes):" >&2
  c++filt <<< "$shared" >&2
  exit 1
fi
echo "$program: none of the $(symbols "$fakes" | wc -l) symbols of $(basename "$fakes")"
