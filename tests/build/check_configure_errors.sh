#!/usr/bin/env bash
# The host build configures only complete, and says why when it cannot: each case below
# configures a fresh tree that must stop with the reason. MIPS build trees are stood in for
# by a bare CMakeCache.txt, which is all the host build reads of one.
# Usage: check_configure_errors.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tavrune-configure.XXXXXX")
trap 'rm -rf "$work"' EXIT

fake_mips_tree() {  # DIR KIND HOME
  mkdir -p "$1"
  printf 'TAVRUNE_BUILD_KIND:INTERNAL=%s\nCMAKE_HOME_DIRECTORY:INTERNAL=%s\n' "$2" "$3" > "$1/CMakeCache.txt"
}

failures=0
expect_refusal() {  # NAME SOURCE EXPECTED_TEXT CMAKE_ARGS...
  local name=$1 source=$2 expected=$3
  shift 3
  if cmake -S "$source" -B "$work/$name" "$@" > "$work/$name.log" 2>&1; then
    echo "$name: configured, but must stop"
    failures=$((failures + 1))
  elif ! tr -s ' \n' ' ' < "$work/$name.log" | grep -qF "$expected"; then
    echo "$name: stopped without saying '$expected':"
    cat "$work/$name.log"
    failures=$((failures + 1))
  else
    echo "$name: stops: $expected"
  fi
}

fake_mips_tree "$work/host-tree" "" "$source_dir"
fake_mips_tree "$work/other-mips" mips /elsewhere
expect_refusal unset "$source_dir" "TAVRUNE_MIPS_BUILD_DIR is not set"
expect_refusal missing "$source_dir" "$work/none is not a configured build tree" \
  -DTAVRUNE_MIPS_BUILD_DIR="$work/none"
expect_refusal not-mips "$source_dir" "$work/host-tree is not Tavrune's MIPS build" \
  -DTAVRUNE_MIPS_BUILD_DIR="$work/host-tree"
expect_refusal other-source "$source_dir" "is the MIPS build of /elsewhere, not of this source tree" \
  -DTAVRUNE_MIPS_BUILD_DIR="$work/other-mips"

# A tree with a folder missing: the configuration names the folder instead of skipping it.
# It stops before any source file is looked for, so the CMake files are all the copy needs.
mkdir "$work/partial"
git -C "$source_dir" ls-files --cached --others --exclude-standard -- CMakeLists.txt '*/CMakeLists.txt' '*.cmake' |
  (cd "$source_dir" && xargs cp --parents -t "$work/partial")
rm -rf "$work/partial/tools/sim"
fake_mips_tree "$work/partial-mips" mips "$work/partial"
expect_refusal partial-tree "$work/partial" 'given source "sim" which is not an existing directory' \
  -DTAVRUNE_MIPS_BUILD_DIR="$work/partial-mips"

[ "$failures" -eq 0 ]
