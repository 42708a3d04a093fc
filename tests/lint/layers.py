#!/usr/bin/env python3
"""Fails on an include that goes the wrong way between the game's layers.

    layers.py [ROOT]        check the tree at ROOT (default: this checkout)

From the bottom: engine; core and ui; puzzle (the rules); ads; screens; scenes; the
platform's shared files (the one start-up); the scripted driver (platform/script); the
window and the browser (platform/sdl, platform/web). A file may include its own layer
and the layers below it, never one above, and the window never the browser's files nor
the browser the window's. Each problem is printed as FILE:LINE and the
exit status is 1; 0 when there is none.
"""

import os
import re
import sys

LAYERS = {
    "engine": 0,
    "core": 1, "ui": 1,
    "puzzle": 2,
    "ads": 3,
    "screens": 4,
    "scenes": 5,
    "platform": 6,
    "platform/script": 7,
    "platform/sdl": 8, "platform/web": 8,
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCES = (".h", ".hpp", ".cpp", ".cc", ".def")


def layer_of(path):
    """The layer a repository path belongs to, by its longest matching folder."""
    parts = path.replace(os.sep, "/").split("/")
    for n in (2, 1):
        key = "/".join(parts[:n])
        if len(parts) > n and key in LAYERS:
            return key
    return None


def check(root):
    problems = []
    for top in sorted({k.split("/")[0] for k in LAYERS}):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith(SOURCES):
                    continue
                path = os.path.relpath(os.path.join(folder, name), root)
                mine = layer_of(path)
                if mine is None:
                    continue
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    for n, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        theirs = layer_of(m.group(1))
                        if theirs is None or theirs == mine:
                            continue
                        if LAYERS[theirs] > LAYERS[mine]:
                            problems.append("%s:%d: %s (%s) includes %s, a layer above it"
                                            % (path, n, mine, LAYERS[mine], m.group(1)))
                        elif LAYERS[theirs] == LAYERS[mine]:
                            problems.append("%s:%d: %s includes %s, a front-end of its own"
                                            % (path, n, mine, m.group(1)))
    return problems


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print("%d include(s) the wrong way between layers" % len(problems))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
