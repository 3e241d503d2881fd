#!/usr/bin/env python3
"""Fails when a source file includes a header of a folder above its own.

The layers, lowest first: platform < engine < shell < sim < sectors <
advisors < traitor < game. The installer stands on platform and engine only.
tools/, tests/ and bench/ stand above everything. See docs/architecture.md.

Usage: check_layers.py <source root>     check the tree
       check_layers.py --self-test       check that a planted upward include is found
"""
import os
import re
import sys
import tempfile

RANK = {"platform": 0, "engine": 1, "shell": 2, "sim": 3, "sectors": 4, "advisors": 5, "traitor": 6, "game": 7}
# Folders that stand beside the order, with what they may include.
ALLOWED = {"install": {"platform", "engine", "install"}}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z_]+)/[^"]+"')


def may_include(folder, target):
    if folder in ALLOWED:
        return target in ALLOWED[folder] or target not in RANK and target not in ALLOWED
    if target in ALLOWED:
        return False  # nothing in the game stands on the installer
    return target not in RANK or RANK[target] <= RANK[folder]


def violations(root):
    found = []
    for folder in list(RANK) + list(ALLOWED):
        path = os.path.join(root, folder)
        if not os.path.isdir(path):
            continue
        for dirpath, _, files in os.walk(path):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp", ".c")):
                    continue
                file = os.path.join(dirpath, name)
                with open(file, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if m and not may_include(folder, m.group(1)):
                            found.append("%s:%d: %s includes %s" % (os.path.relpath(file, root), number, folder,
                                                                    line.strip()))
    return found


def self_test():
    with tempfile.TemporaryDirectory() as root:
        for folder in ("engine", "shell", "install"):
            os.makedirs(os.path.join(root, folder))
        with open(os.path.join(root, "shell", "ok.cpp"), "w") as f:
            f.write('#include "engine/VEXILGUI.h"\n#include "shell/gamestate.h"\n#include <cstdio>\n')
        if violations(root):
            print("self-test: a downward include was refused")
            return 1
        with open(os.path.join(root, "engine", "bad.h"), "w") as f:
            f.write('#pragma once\n  #  include "shell/gamestate.h"\n')
        with open(os.path.join(root, "install", "bad.cpp"), "w") as f:
            f.write('#include "shell/config.h"\n')
        found = violations(root)
        if len(found) != 2:
            print("self-test: expected the two planted upward includes, found %d:" % len(found))
            print("\n".join(found))
            return 1
    print("self-test passed")
    return 0


def main():
    if len(sys.argv) == 2 and sys.argv[1] == "--self-test":
        return self_test()
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    found = violations(sys.argv[1])
    for v in found:
        print(v)
    if found:
        print("%d includes run against the order of the layers" % len(found))
        return 1
    print("every include follows the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
