#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need.
# A no-op when all of them are present; otherwise apt-get, non-interactive.
set -euo pipefail

packages=(
  make cmake g++ pkg-config
  g++-mips-linux-gnu binutils-mips-linux-gnu
  liblzma-dev libunicorn-dev
  googletest libgtest-dev
  clang-14 libclang-rt-14-dev
  nlohmann-json3-dev python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}" >&2
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
