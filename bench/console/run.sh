#!/usr/bin/env bash
# Console figure: the MIPS code bytes of console/. Expects a finished build in $TAVRUNE_BUILD.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${TAVRUNE_BUILD:-build}"
echo "console_text_bytes: $(bash bench/text_bytes.sh "$build" tavrune_console_target)"
