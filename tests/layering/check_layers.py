#!/usr/bin/env python3
"""Fails when a folder includes a header of a folder above it, or beside it.

The folders depend one way: board/ at the bottom; hal/ on board/; decode/ and console/ on
board/ and hal/ (and the loader code reaches hal/ only through hal/hal.h); boot/ on all of
them; each tool on what it uses (tools/files/ holds what they share), never on another tool
or on tests/. tests/ and bench/ may include anything but another test area's files: what
several areas use lives in tests/support/. Prints every wrong-way include with its file and line.
Usage: check_layers.py SOURCE_DIR
"""
import pathlib
import re
import sys

# Folder -> the folders its files may include from (its own included).
ALLOWED = {
    "board": {"board"},
    "hal": {"board", "hal"},
    "decode": {"board", "hal", "decode"},
    "console": {"board", "hal", "console"},
    "boot": {"board", "hal", "decode", "console", "boot"},
    "demo": {"board"},
    "tools/files": {"tools/files"},
    "tools/mkimage": {"board", "hal", "decode", "tools/files", "tools/mkimage"},
    "tools/sim": {"board", "tools/files", "tools/sim"},
}
KNOWN = set(ALLOWED) | {"tests", "bench"}
LOADER_CODE = {"decode", "console", "boot"}
SHARED_TEST_HELPERS = pathlib.PurePosixPath("tests/support")
SUFFIXES = {".h", ".cpp", ".S"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path):
    parts = path.parts
    return "/".join(parts[:2]) if parts[0] == "tools" else parts[0]


def includes(root, folders):
    """(file relative to root, line number, included path) of every quoted include."""
    for folder in folders:
        for file in sorted((root / folder).rglob("*")):
            if file.suffix not in SUFFIXES or not file.is_file():
                continue
            source = file.relative_to(root)
            for number, line in enumerate(file.read_text().splitlines(), 1):
                match = INCLUDE.match(line)
                if match:
                    yield source, number, pathlib.PurePosixPath(match.group(1))


def wrong_way(source, target):
    folder, where = folder_of(source), folder_of(target)
    if where not in KNOWN:
        return None  # not one of the tree's folders
    if folder in ("tests", "bench"):
        if where == "tests" and target.parent not in (SHARED_TEST_HELPERS, source.parent):
            return f"includes {target} of another test area; shared helpers go to tests/support/"
        return None
    if where not in ALLOWED[folder]:
        return f"{folder}/ includes {target}, from {where}/"
    if folder in LOADER_CODE and where == "hal" and str(target) != "hal/hal.h":
        return f"loader code includes {target}; only hal/hal.h"
    return None


def main():
    root = pathlib.Path(sys.argv[1])
    faults = []
    files = set()
    for source, number, target in includes(root, list(ALLOWED) + ["tests", "bench"]):
        files.add(source)
        fault = wrong_way(source, target)
        if fault:
            faults.append(f"{source}:{number}: {fault}")
    for fault in faults:
        print(fault)
    if not files:
        print(f"no sources found under {root}")
        return 1
    print(f"{len(files)} files checked, {len(faults)} wrong-way includes")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
