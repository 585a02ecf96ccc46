#!/usr/bin/env python3
"""Checks the include rules and the file names of the source tree.

- engine/ never includes anything from Classes/;
- Classes/ reaches the operating system only through engine/ and the game's
  socket wrapper: outside Classes/socket/ODSocket.*, a <...> include must be
  a C++ standard header (the ones for time, files and threads excepted: those
  go through engine/) or a library the game links (jsoncpp, zlib), and no
  code reads the environment or the clock itself;
- the foundation folders of Classes/ (base/, ui/, socket/, platform/), which
  every feature builds on, include no feature folder and no hub file (the
  files at Classes/ itself): what they need from above comes in through a
  seam that AppDelegate::installSeams installs;
- no two tracked names in one folder differ only in case (they collide on a
  case-insensitive file system).

Usage: check_source_layout.py [SOURCE_ROOT]. Prints one line a finding and
exits with 1 when there is any."""

import os
import re
import subprocess
import sys

# Standard C++ headers the game may use. Left out on purpose: <chrono>,
# <ctime>, <filesystem>, <fstream>, <thread>, <csignal> (the engine's job).
STANDARD_HEADERS = set("""
algorithm any array atomic bit bitset cassert cctype cerrno cfloat charconv cinttypes climits clocale cmath
compare complex concepts condition_variable cstdarg cstddef cstdint cstdio cstdlib cstring cwchar cwctype deque
exception functional initializer_list iomanip ios iosfwd iostream istream iterator limits list locale map memory
mutex new numbers numeric optional ostream queue random ranges ratio regex set shared_mutex source_location span
sstream stack stdexcept streambuf string string_view system_error tuple type_traits typeindex typeinfo
unordered_map unordered_set utility valarray variant vector version
""".split())
LIBRARY_HEADERS = {"json/json.h", "zlib.h"}
# The one place in Classes/ that talks to the operating system's sockets.
SOCKET_WRAPPER = {"Classes/socket/ODSocket.h", "Classes/socket/ODSocket.cpp"}
# Reads of the clock or the environment that must go through engine/platform/SystemEnv.
FORBIDDEN_CALLS = re.compile(r"\b(?:std::)?(?:getenv|secure_getenv)\s*\(|\bstd::time\s*\(|\btime\s*\(\s*(?:nullptr|NULL|0)\s*\)")

# The folders below the features: they may include each other and engine/.
FOUNDATION_FOLDERS = {"base", "ui", "socket", "platform"}

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def tracked_files(root):
    """Tracked paths relative to root, '/'-separated; every file when root is not a git checkout."""
    try:
        out = subprocess.run(["git", "-C", root, "ls-files", "-z"], capture_output=True, check=True)
        names = [n for n in out.stdout.decode("utf-8", "surrogateescape").split("\0") if n]
        if names:
            return names
    except (OSError, subprocess.CalledProcessError):
        pass
    names = []
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if d not in (".git", "build")]
        for f in files:
            names.append(os.path.relpath(os.path.join(folder, f), root).replace(os.sep, "/"))
    return names


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1), m.group(2)


def resolves_into_classes(root, source, name):
    if name.startswith("Classes/") or "/Classes/" in name:
        return True
    candidates = [os.path.join(os.path.dirname(os.path.join(root, source)), name), os.path.join(root, name)]
    for c in candidates:
        if os.path.isfile(c):
            rel = os.path.relpath(os.path.realpath(c), os.path.realpath(root)).replace(os.sep, "/")
            return rel.startswith("Classes/")
    return False


def classes_target(root, source, name):
    """What a quoted include of a Classes/ file names, as a path relative to
    Classes/: looked up beside the file, then in Classes/ and the source root
    (the include paths); None for anything else (engine/, a library, a name
    that is nowhere)."""
    classes = os.path.realpath(os.path.join(root, "Classes"))
    for base in (os.path.dirname(os.path.join(root, source)), classes, root):
        c = os.path.join(base, name)
        if os.path.isfile(c):
            rel = os.path.relpath(os.path.realpath(c), classes).replace(os.sep, "/")
            return None if rel.startswith("../") else rel
    return None


def foundation_findings(root, source):
    parts = source.split("/")
    if len(parts) < 3 or parts[1] not in FOUNDATION_FOLDERS:
        return []
    findings = []
    for number, kind, name in includes(os.path.join(root, source)):
        if kind != '"':
            continue
        target = classes_target(root, source, name)
        if target is None:
            continue
        if "/" not in target:
            findings.append(f"{source}:{number}: the foundation folder {parts[1]}/ includes the hub file {target}")
            continue
        folder = target.split("/")[0]
        if folder not in FOUNDATION_FOLDERS:
            findings.append(f"{source}:{number}: the foundation folder {parts[1]}/ includes the feature folder "
                            f"{folder}/ ({name})")
    return findings


def check(root):
    findings = []
    files = tracked_files(root)
    # Every source on disk, tracked or not yet.
    sources = []
    for top in ("engine", "Classes"):
        for folder, _dirs, names in os.walk(os.path.join(root, top)):
            for n in sorted(names):
                if n.endswith(SOURCE_SUFFIXES):
                    sources.append(os.path.relpath(os.path.join(folder, n), root).replace(os.sep, "/"))

    for f in sources:
        if not f.startswith("engine/"):
            continue
        for number, _, name in includes(os.path.join(root, f)):
            if resolves_into_classes(root, f, name):
                findings.append(f"{f}:{number}: engine/ includes Classes/ ({name})")

    for f in sources:
        if not f.startswith("Classes/") or f in SOCKET_WRAPPER:
            continue
        path = os.path.join(root, f)
        for number, kind, name in includes(path):
            if kind == "<" and name not in STANDARD_HEADERS and name not in LIBRARY_HEADERS:
                findings.append(f"{f}:{number}: <{name}> reaches the system outside engine/ and ODSocket")
        with open(path, encoding="utf-8", errors="replace") as src:
            for number, line in enumerate(strip_comments(src.read()).split("\n"), 1):
                if FORBIDDEN_CALLS.search(line):
                    findings.append(f"{f}:{number}: reads the clock or the environment outside engine::SystemEnv")
        findings.extend(foundation_findings(root, f))

    children = {}
    for f in files:
        parts = f.split("/")
        for depth in range(len(parts)):
            folder = "/".join(parts[:depth])
            children.setdefault(folder, set()).add(parts[depth])
    for folder, names in sorted(children.items()):
        by_case = {}
        for n in names:
            by_case.setdefault(n.lower(), []).append(n)
        for same in by_case.values():
            if len(same) > 1:
                where = folder + "/" if folder else ""
                findings.append(f"{where}: names differ only in case: {', '.join(sorted(same))}")
    return findings


def main(argv):
    root = os.path.abspath(argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
    findings = check(root)
    for line in findings:
        print(line)
    if findings:
        print(f"{len(findings)} layout finding(s)")
        return 1
    print("source layout ok")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
