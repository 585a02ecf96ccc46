#!/usr/bin/env python3
"""Fails when JSON is parsed anywhere but in the engine's guarded parser.

Every JSON text of the game and the engine goes through engine::JsonParser
(engine/base/JsonParser.*), which turns deep nesting and reader exceptions
into a failed parse. A jsoncpp reader used anywhere else would skip those
guards. The tests' fake peers and checks parse on their own on purpose (a
shared mistake must not hide), so tests/ is not searched.

Usage: check_one_json_parser.py [SOURCE_ROOT]. Prints one line a finding and
exits with 1 when there is any.
"""
import pathlib
import re
import sys

SEARCHED = ["engine", "Classes", "shell", "bench", "fuzz", "tools"]
ALLOWED = {"engine/base/JsonParser.h", "engine/base/JsonParser.cpp"}
SUFFIXES = {".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".inl"}
# Readers of jsoncpp, old and new, and its stream entry points.
PATTERN = re.compile(r"\bJson::(CharReaderBuilder|CharReader|Reader|OurReader|parseFromStream)\b")


def offenders(root):
    for folder in SEARCHED:
        base = root / folder
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            if path.suffix not in SUFFIXES or not path.is_file():
                continue
            rel = path.relative_to(root).as_posix()
            if rel in ALLOWED:
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            for number, line in enumerate(text.splitlines(), 1):
                if PATTERN.search(line):
                    yield f"{rel}:{number}: {line.strip()}"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    if not (root / "engine" / "base" / "JsonParser.h").is_file():
        print(f"not the source tree: {root}")
        return 2
    found = list(offenders(root))
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} use(s) of a jsoncpp reader outside engine/base/JsonParser: parse through "
              "engine::JsonParser or jsonParse instead")
        return 1
    print("every JSON parse goes through engine::JsonParser")
    return 0


if __name__ == "__main__":
    sys.exit(main())
