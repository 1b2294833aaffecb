#!/usr/bin/env python3
"""Fails when a folder includes a header of a folder above it, or beside it.

The folders depend one way: board/ at the bottom; hal/ on board/; decode/ and console/ on
board/ and hal/ (and the loader code reaches hal/ only through hal/hal.h); boot/ on all of
them; each tool on what it uses, never on another tool or on tests/. tests/ and bench/
may include anything. Prints every wrong-way include with its file and line.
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
    "tools/mkimage": {"board", "hal", "decode", "tools/mkimage"},
    "tools/sim": {"board", "tools/sim"},
}
KNOWN = set(ALLOWED) | {"tests", "bench"}
LOADER_CODE = {"decode", "console", "boot"}
SUFFIXES = {".h", ".cpp", ".S"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path):
    parts = path.parts
    return "/".join(parts[:2]) if parts[0] == "tools" else parts[0]


def main():
    root = pathlib.Path(sys.argv[1])
    faults = []
    checked = 0
    for folder in ALLOWED:
        for file in sorted((root / folder).rglob("*")):
            if file.suffix not in SUFFIXES or not file.is_file():
                continue
            checked += 1
            source = file.relative_to(root)
            for number, line in enumerate(file.read_text().splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = pathlib.PurePosixPath(match.group(1))
                where = folder_of(target)
                if where not in KNOWN:
                    continue  # not one of the tree's folders
                if where not in ALLOWED[folder]:
                    faults.append(f"{source}:{number}: {folder}/ includes {target}, from {where}/")
                elif folder in LOADER_CODE and where == "hal" and str(target) != "hal/hal.h":
                    faults.append(f"{source}:{number}: loader code includes {target}; only hal/hal.h")
    for fault in faults:
        print(fault)
    if checked == 0:
        print(f"no sources found under {root}")
        return 1
    print(f"{checked} files checked, {len(faults)} wrong-way includes")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
