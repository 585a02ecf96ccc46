#!/usr/bin/env python3
"""Fails when a class that registers message handlers has no screen in the dispatch fuzzer.

A class registers when its code calls SocketDataAndLoad::registerOnMsg (the
class is the one of the member function the call sits in, the file's name
where no definition encloses it) or declares a MessageRoutes table (the
class is the one each msg_selector in the table names, the file's name for a
row whose handler the class was handed). Each entry of kScreens in
fuzz/fuzz_dispatch.cpp names, in its text, the classes whose handlers its
start function brings up. Every registering class must be named there, and
every name there must still register.

Usage: check_fuzz_screens.py [SOURCE_ROOT]. Prints one line a finding and
exits with 1 when there is any.
"""
import pathlib
import re
import sys

FUZZER = "fuzz/fuzz_dispatch.cpp"
# The registry itself and the route tables' own code.
REGISTRY = {"Classes/socket/SocketDataAndLoad.h", "Classes/socket/SocketDataAndLoad.cpp",
            "Classes/socket/MessageRoutes.h", "Classes/socket/MessageRoutes.cpp"}
SUFFIXES = {".cpp", ".h"}
CALL = re.compile(r"\bSocketDataAndLoad::registerOnMsg\s*\(")
ROUTES = re.compile(r"\bMessageRoutes\b")
ROUTED = re.compile(r"\bmsg_selector\s*\(\s*([A-Za-z_]\w*)::")
# A message row whose handler is a variable: "{kBuyMsg, replyHandler}".
HANDED = re.compile(r"\{\s*[\w:]+\s*,\s*[a-z_]\w*[Hh]andler\w*\s*\}")
# A member function defined at the start of a line: "void Foo::onEnter() {".
DEFINITION = re.compile(r"^[A-Za-z_][\w:<>,\*& ]*?\b([A-Za-z_]\w*)::~?[A-Za-z_]\w*\s*\(", re.M)
TABLE = re.compile(r"\bkScreens\[\]\s*=\s*\{(.*?)\n\};", re.S)


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def registering_classes(root):
    """{class: the file of its first registration}"""
    found = {}
    for path in sorted((root / "Classes").rglob("*")):
        rel = path.relative_to(root).as_posix()
        if path.suffix not in SUFFIXES or not path.is_file() or rel in REGISTRY:
            continue
        text = strip_comments(path.read_text(encoding="utf-8", errors="replace"))
        for call in CALL.finditer(text):
            enclosing = [m.group(1) for m in DEFINITION.finditer(text, 0, call.start())]
            found.setdefault(enclosing[-1] if enclosing else path.stem, rel)
        if ROUTES.search(text):
            for routed in ROUTED.finditer(text):
                found.setdefault(routed.group(1), rel)
            if HANDED.search(text):
                found.setdefault(path.stem, rel)
    return found


def fuzzer_classes(root):
    """The class names of kScreens' entries; None when there is no table."""
    path = root / FUZZER
    if not path.is_file():
        return None
    table = TABLE.search(strip_comments(path.read_text(encoding="utf-8", errors="replace")))
    if not table:
        return None
    return {name for text in re.findall(r'"([^"]*)"', table.group(1)) for name in text.split()}


def findings(root):
    registering = registering_classes(root)
    named = fuzzer_classes(root)
    if named is None:
        return [f"{FUZZER}: no kScreens table"]
    out = [f"{rel}: {cls} registers message handlers, but no entry of kScreens in {FUZZER} names it"
           for cls, rel in sorted(registering.items()) if cls not in named]
    out += [f"{FUZZER}: kScreens names {cls}, which registers no message handler"
            for cls in sorted(named - set(registering))]
    return out


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    if not (root / "Classes").is_dir():
        print(f"not the source tree: {root}")
        return 2
    found = findings(root)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} finding(s): give each registering class a start function in kScreens "
              "(append, never reorder) and seeds in fuzz/corpus/dispatch/")
        return 1
    print(f"every one of {len(registering_classes(root))} registering classes has a screen in the dispatch fuzzer")
    return 0


if __name__ == "__main__":
    sys.exit(main())
