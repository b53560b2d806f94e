#!/usr/bin/env python3
"""Checks that the source folders stay a stack of layers.

Reads every #include of the C++ sources and fails, naming file and line, on
  - an include of a folder above the file's own (a lower layer calling up),
  - a Qt header, or a header of platform/qt/, outside platform/qt/,
  - a folder the stack does not know (a new top-level source folder, a
    sub-folder missing from SUBFOLDERS, a test folder without a source
    folder, an include of an unknown folder),
  - an include from a base sub-folder (BASES) into a sibling built on it.

Usage: check_layers.py [repository root]   (default: this script's parent)
Run by `make test` through CTest.
"""

import os
import re
import sys

# The folders, bottom to top. A file includes its own folder and those below
# it. The README's layout section says the same in one line.
STACK = [
    "platform",
    "foundation",
    "raster",
    "brushes",
    "document",
    "tools",
    "vector",
    "widgets",
    "panels",
    "psd",
    "app",
]
RANK = {folder: rank for rank, folder in enumerate(STACK)}

# The sub-folders of the layers. A sub-folder belongs to its folder's layer;
# the table is here so a new one is a decision, written down, not an accident.
SUBFOLDERS = {
    "platform": {"qt"},
    "foundation": {"framework"},
    "document": {"records"},
    "vector": {"splines", "engines", "text", "poses", "perspective", "modes"},
    "widgets": {"base", "controls", "color", "brushes", "toolbar", "toolboxes"},
    "panels": {"elements", "dialogs"},
    "app": {"application", "startup", "loop", "files", "settings", "windows"},
}
# Sub-folders that the rest of their folder is built on: they include none of
# their siblings.
BASES = {("widgets", "base")}
TOP = len(STACK) - 1

# Top-level folders that hold no layer code.
OTHER_FOLDERS = {"data", "stored", "scripts", "cmake", "tests", "bench"}
# Folders under tests/ that are no layer's tests: they may use every layer.
TEST_HELPER_FOLDERS = {"support", "fixtures", "fuzz"}

SOURCE_SUFFIXES = (".cpp", ".cc", ".h", ".hpp", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT_HEADER = re.compile(r"^(Q[A-Za-z0-9]*|Qt[A-Za-z0-9]*/.*)$")


def source_files(root):
    """Every C++ source under the repository, as paths relative to root."""
    for folder, subfolders, files in os.walk(root):
        rel_folder = os.path.relpath(folder, root)
        parts = [] if rel_folder == "." else rel_folder.split(os.sep)
        # Hidden folders and build trees (their generated sources) are not ours.
        if parts and parts[0].startswith(".") or "CMakeCache.txt" in files:
            subfolders[:] = []
            continue
        subfolders[:] = [s for s in subfolders if not s.startswith(".")]
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(*parts, name) if parts else name


def owner(path):
    """The rank of the layer a file belongs to, or an error text.

    Layer folders own their files; tests/<layer>/ and bench/<layer>_*.cpp
    belong to that layer; the test helpers and top-level tests sit on top.
    """
    parts = path.split(os.sep)
    if len(parts) == 1:
        return None, "source file outside every folder"
    first = parts[0]
    if first in RANK:
        if len(parts) > 2 and parts[1] not in SUBFOLDERS.get(first, ()):
            return None, "sub-folder %s/%s/ is not in SUBFOLDERS (scripts/check_layers.py)" % (
                first, parts[1])
        return RANK[first], None
    if first == "tests":
        if len(parts) == 2 or parts[1] in TEST_HELPER_FOLDERS:
            return TOP, None
        if parts[1] in RANK:
            return RANK[parts[1]], None
        return None, "test folder tests/%s/ is no folder of the stack" % parts[1]
    if first == "bench":
        prefix = parts[-1].split("_")[0]
        if prefix in RANK:
            return RANK[prefix], None
        return None, "benchmark name must start with the folder it measures"
    if first in OTHER_FOLDERS:
        return TOP, None
    return None, "folder %s/ is not in the stack (scripts/check_layers.py)" % first


def check_file(root, path):
    problems = []
    rank, error = owner(path)
    if error:
        return ["%s:1: %s" % (path, error)]
    in_qt = path.startswith(os.path.join("platform", "qt") + os.sep)
    in_tests = path.startswith("tests" + os.sep)
    parts = path.split(os.sep)
    base = tuple(parts[:2]) if len(parts) > 2 and tuple(parts[:2]) in BASES else None
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quote, name = match.groups()
            where = "%s:%d:" % (path, number)
            if not in_qt and (QT_HEADER.match(name) or name.startswith("platform/qt/")):
                problems.append("%s Qt header <%s> outside platform/qt/" % (where, name))
                continue
            if quote != '"' or "/" not in name:
                continue
            folder = name.split("/")[0]
            if base and name.startswith(base[0] + "/") and name.split("/")[1] != base[1] \
                    and name.count("/") > 1:
                problems.append('%s includes "%s": %s/%s/ is what the rest of %s/ is built on'
                                % (where, name, base[0], base[1], base[0]))
                continue
            if folder in RANK:
                if RANK[folder] > rank:
                    problems.append(
                        '%s includes "%s": %s/ lies above %s/'
                        % (where, name, folder, STACK[rank])
                    )
            elif not (in_tests and folder in TEST_HELPER_FOLDERS):
                problems.append('%s includes "%s" of folder %s/, not in the stack'
                                % (where, name, folder))
    return problems


def check_tree(root):
    problems = []
    for path in source_files(root):
        problems.extend(check_file(root, path))
    return problems


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    problems = check_tree(root)
    for problem in problems:
        print(problem)
    if problems:
        print("check_layers: %d include(s) break the folder stack" % len(problems))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
