#!/usr/bin/env bash
# Runs every benchmark area's run.sh; each prints `key: value` lines.
# Usage: bench/run.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
export TAVRUNE_BUILD="${1:-${TAVRUNE_BUILD:-build}}"
for script in bench/*/run.sh; do
  [ -f "$script" ] && bash "$script"
done
