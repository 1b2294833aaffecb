#!/usr/bin/env bash
# make install's tree stands on its own and may be moved: installs the build tree into a
# temporary prefix, renames the prefix, makes an image of the demo kernel with the moved
# tavrune-mkimage and boots it with the moved tavrune-sim. Then takes the linker script
# away: the moved tool must name the file it looked for, under the moved prefix (no path
# into the build tree stands in for it).
# Usage: install_test.sh CMAKE BUILD_DIR DEMO_KERNEL
set -euo pipefail
cmake=$1 build=$2 kernel=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/tavrune-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "install: $*" >&2
  exit 1
}

"$cmake" --install "$build" --prefix "$work/installed" > "$work/install.log"
mv "$work/installed" "$work/moved"
prefix=$work/moved
for file in bin/tavrune-mkimage bin/tavrune-sim lib/tavrune/tavrune-loader.o lib/tavrune/loader.ld; do
  [ -f "$prefix/$file" ] || fail "make install did not install $file"
done

"$prefix/bin/tavrune-mkimage" --kernel "$kernel" -o "$work/demo.elf" > "$work/mkimage.out" ||
  fail "the moved tavrune-mkimage failed"
"$prefix/bin/tavrune-sim" "$work/demo.elf" --args 1,2,3,4 > "$work/console" 2> "$work/sim.err" ||
  fail "the moved tavrune-sim failed: $(cat "$work/sim.err")"
tr -d '\r' < "$work/console" > "$work/console.txt"
for line in "Starting kernel at 80060000..." "demo: a0=00000001 a1=00000002 a2=00000003 a3=00000004"; do
  grep -qxF "$line" "$work/console.txt" || fail "the boot did not print '$line':$(printf '\n'; cat "$work/console.txt")"
done

mv "$prefix/lib/tavrune/loader.ld" "$work/"
if "$prefix/bin/tavrune-mkimage" --kernel "$kernel" -o "$work/again.elf" 2> "$work/missing.err"; then
  fail "tavrune-mkimage made an image without its linker script"
fi
grep -qF "the loader's file $prefix/lib/tavrune/loader.ld cannot be read" "$work/missing.err" ||
  fail "the missing linker script was not named: $(cat "$work/missing.err")"
[ ! -e "$work/again.elf" ] || fail "a failed run left $work/again.elf"
echo "install: the moved prefix made and booted an image"
