#!/usr/bin/env python3
"""Keeps the include graph between the folders of src/ running one way.

Every folder of src/ has a place in LAYERS, bottom first. A file may include
headers of its own folder and of the folders below it; an include of a folder
above fails the check unless it is one of the few edges in ALLOWED, each with
its reason. An allowed edge that is no longer in the code fails too, so the
list stays true.

  check_layers.py [ROOT]          check ROOT/src (ROOT: the repository)
  check_layers.py --graph [ROOT]  print the includes counted per folder pair
  check_layers.py --self-test     check the checker on a small tree of its own
"""
import os
import re
import sys
import tempfile

# Bottom to top. platform/ is the seam and its front-ends; frame/ holds the
# programs (yrk's entry, the page's entry, the demo steps).
LAYERS = [
    "platform", "video", "sound", "input", "store", "world", "textwin",
    "board", "script", "elements", "game", "editor", "worldsrc", "frame",
]

# (including file under src/, included header) -> why it runs up.
ALLOWED = {
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/([^"]+)"')
SOURCE_SUFFIXES = (".h", ".cpp")


def includes(src):
    """Yields (file, line number, folder included, header) for src/'s files."""
    for top, _, names in os.walk(src):
        for name in sorted(names):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(top, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if m and os.path.isdir(os.path.join(src, m.group(1))):
                        yield rel, number, m.group(1), m.group(1) + "/" + m.group(2)


def check(src, allowed):
    """Returns the faults found in src/ as lines of text."""
    faults = []
    for folder in sorted(os.listdir(src)):
        if os.path.isdir(os.path.join(src, folder)) and folder not in LAYERS:
            faults.append(f"src/{folder}/: a folder with no place in the layer order")
    seen = set()
    for rel, number, target, header in includes(src):
        folder = rel.split("/")[0]
        if folder not in LAYERS or target not in LAYERS:
            continue
        if LAYERS.index(target) <= LAYERS.index(folder):
            continue
        if (rel, header) in allowed:
            seen.add((rel, header))
            continue
        faults.append(f"src/{rel}:{number}: includes {header}, but {target}/ is above {folder}/")
    for rel, header in sorted(set(allowed) - seen):
        faults.append(f"src/{rel}: allowed to include {header}, but no longer does: remove the entry")
    return faults


def graph(src):
    counts = {}
    for rel, _, target, _ in includes(src):
        folder = rel.split("/")[0]
        if folder != target:
            counts[(folder, target)] = counts.get((folder, target), 0) + 1
    order = {name: i for i, name in enumerate(LAYERS)}
    for (folder, target), n in sorted(counts.items(),
                                       key=lambda kv: (order.get(kv[0][0], 99), order.get(kv[0][1], 99))):
        up = " (up)" if order.get(target, 99) > order.get(folder, 99) else ""
        print(f"{folder:>9} -> {target:<9} {n:4}{up}")


def self_test():
    """A tree with one include of each kind: only the faulty ones are reported."""
    files = {
        "world/model.h": '#include "store/store.h"\n',
        "world/bad.cpp": '#include "board/draw.h"\n',
        "board/draw.h": '#include "world/model.h"\n',
        "board/allowed.cpp": '#include "game/loop.h"\n',
        "game/loop.h": "",
        "store/store.h": "",
        "stray/thing.h": '#include "world/model.h"\n',
    }
    allowed = {("board/allowed.cpp", "game/loop.h"): "test", ("board/gone.cpp", "game/loop.h"): "test"}
    with tempfile.TemporaryDirectory() as root:
        for rel, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w", encoding="utf-8") as f:
                f.write(text)
        faults = check(root, allowed)
    expected = [
        "src/stray/: a folder with no place in the layer order",
        "src/world/bad.cpp:1: includes board/draw.h, but board/ is above world/",
        "src/board/gone.cpp: allowed to include game/loop.h, but no longer does: remove the entry",
    ]
    if faults != expected:
        print("self-test failed; reported:", *faults, sep="\n  ")
        return 1
    print("self-test passed")
    return 0


def main(argv):
    if argv[1:2] == ["--self-test"]:
        return self_test()
    show_graph = argv[1:2] == ["--graph"]
    args = argv[2:] if show_graph else argv[1:]
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    src = os.path.join(root, "src")
    if show_graph:
        graph(src)
        return 0
    faults = check(src, ALLOWED)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layer order: " + " < ".join(LAYERS))
        return 1
    print("layers one way: " + " < ".join(LAYERS) + f" ({len(ALLOWED)} allowed edge(s) up)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
