#!/usr/bin/env python3
"""Fails when JSON is parsed anywhere but in the engine's guarded parser.

Every JSON text of the game and the engine goes through engine::JsonParser
(engine/base/JsonParser.*), which turns deep nesting and reader exceptions
into a failed parse. A jsoncpp reader used anywhere else would skip those
guards. The tests' fake peers and checks parse on their own on purpose (a
shared mistake must not hide), so tests/ is not searched.
"""
import pathlib
import re
import sys
import tempfile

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


def finds_a_stray_reader():
    """The search itself: a reader outside the parser is found, the parser's own is not."""
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp)
        (root / "engine" / "base").mkdir(parents=True)
        (root / "Classes" / "x").mkdir(parents=True)
        (root / "engine" / "base" / "JsonParser.cpp").write_text("Json::CharReaderBuilder b;\n")
        (root / "Classes" / "x" / "Y.cpp").write_text("int a;\n  Json::Reader r;\n")
        (root / "Classes" / "x" / "Z.h").write_text("// Json::Value only\n")
        return list(offenders(root)) == ["Classes/x/Y.cpp:2: Json::Reader r;"]


def main():
    if not finds_a_stray_reader():
        print("the search misses a stray reader")
        return 2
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
