#!/usr/bin/env bash
# Whole boots on the emulated board, counted in executed MIPS instructions: the sysroot
# payload that the MIPS build writes (demo/sysroot_payload.sh) and the 16 MB demo kernel,
# each made into an image by tavrune-mkimage with its defaults and booted from the load
# address up to the jump into the kernel.
#
# Per image (prefix sysroot_ or kernel16m_):
#   image_code_and_pool_bytes   the image less its stream: code and string pool
#   boot_instructions           from the firmware's jump to the jump into the kernel
#   boot_instructions_per_byte  the same per byte of kernel
#   relocation_instructions     startup up to its jump to the link base (copy and cache pass)
#   decode_instructions         the rest: the loader phase, which also holds the workspace
#                               set-up, the messages and the cache pass over the kernel
#   relocation_share, decode_share   of boot_instructions
#   stack_bytes_used            the first stack pointer less the lowest one seen
# Usage: bench/boot/run.sh [BUILD_DIR]   (default: $TAVRUNE_BUILD or build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-${TAVRUNE_BUILD:-build}}"
mkimage="$build/bin/tavrune-mkimage"
sim="$build/bin/tavrune-sim"
demo="$build/mips/demo"
for file in "$mkimage" "$sim" "$demo/sysroot-payload.bin" "$demo/demo-kernel-16m.bin"; do
  [ -e "$file" ] || { echo "bench/boot: $file is missing (make build)" >&2; exit 1; }
done

work="$(mktemp -d "${TMPDIR:-/tmp}/tavrune-bench-boot.XXXXXX")"
trap 'rm -rf "$work"' EXIT

measure() {
  local prefix="$1" kernel="$2"
  "$mkimage" --kernel "$kernel" -o "$work/$prefix.elf" --report "$work/$prefix.image.json" > /dev/null
  "$sim" "$work/$prefix.elf" --stop-at-kernel --report "$work/$prefix.json" > /dev/null 2> "$work/$prefix.sim"
  python3 - "$prefix" "$kernel" "$work/$prefix.image.json" "$work/$prefix.json" <<'PY'
import json, os, sys
prefix, kernel, image_path, report_path = sys.argv[1:]
image = json.load(open(image_path))
report = json.load(open(report_path))
if report["outcome"] != "kernel" or report["violations"]:
    sys.exit(f"bench/boot: {prefix}: the boot did not reach the kernel cleanly: {report['outcome']}")
kernel_bytes = os.path.getsize(kernel)
phases = report["instructions_by_phase"]
boot = phases["relocation"] + phases["loader"]
figures = [
    ("kernel_bytes", kernel_bytes),
    ("stream_bytes", image["stream_bytes"]),
    ("image_code_and_pool_bytes", image["code_and_pool_bytes"]),
    ("boot_instructions", boot),
    ("boot_instructions_per_byte", f"{boot / kernel_bytes:.2f}"),
    ("relocation_instructions", phases["relocation"]),
    ("decode_instructions", phases["loader"]),
    ("relocation_share", f"{phases['relocation'] / boot:.4f}"),
    ("decode_share", f"{phases['loader'] / boot:.4f}"),
    ("stack_bytes_used", image["first_stack_pointer"] - report["min_sp"]),
]
for key, value in figures:
    print(f"{prefix}_{key}: {value}")
PY
}

measure sysroot "$demo/sysroot-payload.bin"
measure kernel16m "$demo/demo-kernel-16m.bin"
