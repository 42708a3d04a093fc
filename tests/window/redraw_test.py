#!/usr/bin/env python3
"""The window's partial redraws, checked against whole frames, under Xvfb.

    redraw_test.py BINARY OUTDIR

Each scenario runs twice in the real window: as players get it (a change redraws only its
own area of the kept frame) and with PAIRTRACE_FULL_REDRAW=1 (every frame drawn whole).
The screenshots, taken from the frame on screen, must be the same pixel for pixel: an area
a change forgot to redraw, or a redraw that spilled past its clip, shows as a difference.
Also: a click sounds through a sound device opened after the first frame (SDL's disk driver
writes what it plays to a file).
"""

import os
import struct
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngtool  # noqa: E402
import window_test as wt  # noqa: E402


def differences(a, b, limit=5):
    out = []
    if (a.width, a.height) != (b.width, b.height):
        return [f"sizes differ: {a.width}x{a.height} and {b.width}x{b.height}"]
    for y in range(a.height):
        for x in range(a.width):
            if a.pixel(x, y) != b.pixel(x, y):
                out.append(f"({x},{y}) {a.pixel(x, y)} partial, {b.pixel(x, y)} whole")
                if len(out) >= limit:
                    return out
    return out


def mode_compare(binary, outdir):
    os.makedirs(outdir, exist_ok=True)
    _, path, word = wt.probe_level(binary)
    sc = wt.scenarios(path, word)
    # Longer walks than the pixel checks need: back and forth over the board, a dialog
    # opened and closed over a traced board, a wrong trace dropped.
    back_and_forth = ["press " + wt.cell_name(path[0])] + ["slide " + wt.cell_name(rc) for rc in path[1:4]] + \
                     ["slide " + wt.cell_name(rc) for rc in reversed(path[:3])]
    sc["backtrack"] = wt.TO_LEVEL + ["click Requests.btnOK"] + back_and_forth
    sc["settings_closed"] = sc["settings"] + ["click Settings.btnClose"]
    failures, total = [], 0
    for name in ("trace", "wrong", "hint", "settings", "solved", "backtrack", "settings_closed", "resized"):
        shots = {}
        for how, env in (("partial", dict(os.environ)), ("whole", dict(os.environ, PAIRTRACE_FULL_REDRAW="1"))):
            shot = os.path.join(outdir, f"{name}-{how}.png")
            if os.path.exists(shot):
                os.unlink(shot)
            status, _, err = wt.run(binary, sc[name], screenshot=shot, env=env)
            total += 1
            if status != 0 or not os.path.exists(shot):
                # A line the scene set does not have is the scenario's fault, not the redraw's.
                failures.append(f"{name} ({how}): status {status}: {err.strip()[-300:]}")
                continue
            shots[how] = pngtool.load(shot)
        if len(shots) == 2:
            total += 1
            diff = differences(shots["partial"], shots["whole"])
            if diff:
                failures.append(f"{name}: partial and whole frames differ: " + "; ".join(diff))
            print(f"{name}: {'same' if not diff else 'DIFFERENT'}")
    return failures, total


def mode_click(binary, workdir):
    os.makedirs(workdir, exist_ok=True)
    raw = os.path.join(workdir, "click.raw")
    if os.path.exists(raw):
        os.unlink(raw)
    env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=raw)
    _, path, _ = wt.probe_level(binary)
    # Two clicks at once: they overlap rather than cut each other off.
    lines = wt.TO_LEVEL + ["click Requests.btnOK", "press " + wt.cell_name(path[0]), "release",
                           "press " + wt.cell_name(path[0]), "release", "dump"]
    status, dumps, err = wt.run(binary, lines, env=env)
    ck = wt.Checks("click")
    ck.true("runs", status == 0 and dumps, f"status {status}: {err.strip()[-300:]}")
    data = open(raw, "rb").read() if os.path.exists(raw) else b""
    samples = struct.unpack(f"<{len(data) // 4}f", data[:len(data) // 4 * 4]) if data else ()
    loud = max((abs(s) for s in samples), default=0.0)
    ck.true("the click reached the sound device", loud > 0.05, f"{len(samples)} samples, peak {loud:.3f}")
    return ck.failures, ck.count


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    binary, mode = os.path.abspath(sys.argv[1]), sys.argv[2]
    if not os.environ.get("PAIRTRACE_UNDER_XVFB"):
        return wt.rerun_under_xvfb(__file__)
    out = sys.argv[3] if len(sys.argv) > 3 else tempfile.mkdtemp()
    modes = {"compare": lambda: mode_compare(binary, out), "click": lambda: mode_click(binary, out)}
    if mode not in modes:
        print(f"unknown mode {mode}")
        return 2
    failures, total = modes[mode]()
    for f in failures:
        print("FAIL:", f)
    print(f"{mode}: {total} checks, {len(failures)} failed")
    return 1 if failures or total == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
