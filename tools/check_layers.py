#!/usr/bin/env python3
"""Keeps the dependencies between the folders of src/ running one way.

Every folder of src/ has a place in LAYERS, bottom first. A file may include
headers of its own folder and of the folders below it; an include of a folder
above fails the check unless it is one of the few edges in ALLOWED, each with
its reason. An allowed edge that is no longer in the code fails too, so the
list stays true.

Given a build directory, the check also reads the symbols of every object
file compiled from src/ (through the build's compile_commands.json and nm):
an object that uses a function or variable defined in a folder above fails
too, so a call cannot run up behind a declaration written in a lower header.

  check_layers.py [--build DIR] [ROOT]  check ROOT/src (ROOT: the repository)
  check_layers.py --graph [ROOT]        print the includes counted per folder pair
  check_layers.py --self-test           check the checker on small trees of its own
"""
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

# Bottom to top. platform/ is the seam and its front-ends; frame/ holds the
# programs (yrk's entry, the page's entry, the demo steps).
LAYERS = [
    "platform", "video", "store", "world", "sound", "input", "textwin",
    "board", "script", "elements", "game", "editor", "worldsrc", "frame",
]

# (including file under src/, included header) -> why it runs up. The file
# may then also use what that header's folder defines.
ALLOWED = {
    ("script/board_commands_saves.cpp", "game/world_load.h"):
        "#QUICKLOAD replaces the world mid-script: it runs the game's world loading",
    ("script/board_commands_saves.cpp", "game/world_chooser.h"):
        "#QUICKLOAD without a name lets the player choose the saved game to load",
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


def objects(build, src):
    """Yields (file under src/, object path) for each object the build compiles from src/."""
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    src = os.path.realpath(src)
    for entry in entries:
        source = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        if not source.startswith(src + os.sep):
            continue
        words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
        if "-o" not in words:
            continue
        obj = os.path.join(entry["directory"], words[words.index("-o") + 1])
        yield os.path.relpath(source, src).replace(os.sep, "/"), obj


def symbols(obj):
    """(defined, used) global symbols of an object file; inline and template copies left out."""
    out = subprocess.run(["nm", "-P", obj], capture_output=True, text=True, check=True).stdout
    defined, used = set(), set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) < 2:
            continue
        if parts[1] == "U":
            used.add(parts[0])
        elif parts[1] in "TDBR":
            defined.add(parts[0])
    return defined, used


def check_objects(build, src, allowed):
    """Returns the uses of symbols defined in a folder above, as lines of text."""
    if not os.path.exists(os.path.join(build, "compile_commands.json")):
        return [f"{build}: no compile_commands.json (configure with CMAKE_EXPORT_COMPILE_COMMANDS)"]
    owner, uses = {}, {}
    for rel, obj in objects(build, src):
        if not os.path.exists(obj):
            return [f"{obj}: missing; build before checking the objects"]
        defined, used = symbols(obj)
        for name in defined:
            owner.setdefault(name, rel)
        uses[rel] = used
    allowed_up = {(rel, header.split("/")[0]) for rel, header in allowed}
    ups = {}
    for rel, used in uses.items():
        folder = rel.split("/")[0]
        for name in used:
            target = owner.get(name, "").split("/")[0]
            if folder not in LAYERS or target not in LAYERS:
                continue
            if LAYERS.index(target) > LAYERS.index(folder) and (rel, target) not in allowed_up:
                ups.setdefault((rel, owner[name]), []).append(name)
    faults = []
    for (rel, other), names in sorted(ups.items()):
        shown = subprocess.run(["c++filt"], input="\n".join(sorted(names)), capture_output=True,
                               text=True).stdout.splitlines()
        shown = [name.split("(")[0] for name in shown if name]
        faults.append(f"src/{rel}: uses {', '.join(shown)} of src/{other}, above it")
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
    compiled = {
        "world/model.cpp": "int Ticks = 0;\nvoid Draw();\nvoid Step() { ++Ticks; Draw(); }\n",
        "board/draw.cpp": "extern int Ticks;\nvoid Draw() { Ticks = 2; }\n",
    }
    with tempfile.TemporaryDirectory() as root:
        commands = []
        for rel, text in compiled.items():
            path = os.path.join(root, "src", rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            obj = rel.replace("/", "_") + ".o"
            commands.append({"directory": root, "file": path, "command": f"c++ -c {path} -o {obj}"})
            subprocess.run(shlex.split(commands[-1]["command"]), cwd=root, check=True)
        with open(os.path.join(root, "compile_commands.json"), "w", encoding="utf-8") as f:
            json.dump(commands, f)
        faults = check_objects(root, os.path.join(root, "src"), {})
    expected = ["src/world/model.cpp: uses Draw of src/board/draw.cpp, above it"]
    if faults != expected:
        print("self-test of the objects failed; reported:", *faults, sep="\n  ")
        return 1
    print("self-test passed")
    return 0


def main(argv):
    if argv[1:2] == ["--self-test"]:
        return self_test()
    args = argv[1:]
    show_graph = args[:1] == ["--graph"]
    build = None
    if show_graph:
        args = args[1:]
    elif args[:1] == ["--build"] and len(args) >= 2:
        build, args = args[1], args[2:]
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    src = os.path.join(root, "src")
    if show_graph:
        graph(src)
        return 0
    faults = check(src, ALLOWED)
    if build:
        faults += check_objects(build, src, ALLOWED)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} fault(s) against the layer order: " + " < ".join(LAYERS))
        return 1
    print("layers one way: " + " < ".join(LAYERS) + f" ({len(ALLOWED)} allowed edge(s) up)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
