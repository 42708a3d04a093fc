#!/usr/bin/env python3
"""Plays the desktop window from its title screen to the open puzzle screen as a person
would: a synthetic mouse (XTEST) clicks PLAY, ANTONYMS and OK on the definition.

usage: to_puzzle.py STDERR_FILE [puzzle|home]
  STDERR_FILE: the window's standard error (PAIRTRACE_FRAME_STATS=1): its "window at X,Y
  size WxH" line places the clicks. With `home`, only PLAY is clicked.
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "window"))
import xtest  # noqa: E402
from window_test import Layout  # noqa: E402


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    line = next(l for l in open(sys.argv[1]) if l.startswith("window at "))
    x, y = (int(v) for v in line.split()[2].split(","))
    w, h = (int(v) for v in line.split()[4].split("x"))
    lay = Layout(w, h)
    m = xtest.Pointer()
    time.sleep(0.5)
    targets = ((0, -260), (0, 180), (0, 40 - 185))  # PLAY, ANTONYMS, OK on the definition
    if len(sys.argv) == 3 and sys.argv[2] != "puzzle":
        targets = targets[:1]
    for target in targets:
        px, py = lay.at(*target)
        m.click(x + px, y + py)
        time.sleep(0.6)


if __name__ == "__main__":
    main()
