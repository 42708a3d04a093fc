#!/usr/bin/env python3
"""Drives the real window under Xvfb and checks what it shows.

    window_test.py BINARY screens OUTDIR    screenshots of each screen, checked pixel by pixel
    window_test.py BINARY progress WORKDIR  progress written by one run is read by the next
    window_test.py BINARY play WORKDIR      the window played without a script: the data folder, a clean quit
    window_test.py BINARY mouse WORKDIR     a level solved with a synthetic mouse, on the real clock
    window_test.py BINARY limits WORKDIR    scripts that are folders, a 200 MB script line, a long word,
                                            a resize far past the maximum, a font that is not one: clear
                                            errors, bounded memory, no crash
    window_test.py BINARY second-copy WORKDIR a second window on the same store: told on screen, saves nothing
    window_test.py BINARY sound-close WORKDIR with a sound server up, the window quits at once
    window_test.py BINARY no-display        no display: one clear error line and status 2
    window_test.py BINARY docs OUTDIR       the README's screenshots (compressed)

Each mode but no-display re-runs itself under xvfb-run; without xvfb-run it fails, so a
machine that lacks it cannot pass the window tests by skipping them.
"""

import json
import math
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngtool  # noqa: E402

W, H = 450, 800  # the window's default size
COMMON = ["--ads", "off", "--seed", "1", "--dpi", "160"]

# Colours the scenes give (ui/Widgets.h, look:: and the frame); clearColor is the engine's.
CLEAR = (24, 28, 44)
FRAME = (34, 42, 74)
TILE = (46, 60, 104)
HIGHLIGHT = (255, 211, 64)
HINT = (14, 120, 112)
HINT_BORDER = (255, 255, 255)
SOLVED = (224, 252, 230)
SOLVED_BORDER = (36, 148, 72)
CARD = (246, 247, 251)
ACCENT = (56, 86, 200)
SECONDARY = (74, 84, 118)
SEGMENT = (255, 128, 32, 235)
DIM_ALPHA = 170
DAILY = (160, 56, 24)
COIN = (255, 211, 64)
WRONG = (214, 60, 72)
CARD_MUTED = (80, 88, 116)


def blend(top, alpha, under):
    return tuple(round(t * alpha / 255 + u * (255 - alpha) / 255) for t, u in zip(top, under))


def dimmed(c):
    return blend((0, 0, 0), DIM_ALPHA, c)


class Layout:
    """Where the scenes put things, from their reference-canvas numbers (750x1334)."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        rw, rh = w / 750, h / 1334
        self.s = min(math.sqrt(rw * rh), rw, rh)  # the layout never overflows the screen

    def at(self, rx, ry):
        """A point given from the screen centre in reference pixels (y up) -> image pixels."""
        return (self.w / 2 + rx * self.s, self.h / 2 - ry * self.s)

    def cell(self, row, col):
        # The board: centre (0, -99), 5x5 cells of 120 with 14 between them.
        return self.at(-268 + col * 134, -99 + 268 - row * 134)

    def cell_samples(self, row, col):
        """Eight points inside a tile, clear of its letter: its corners and edge midpoints."""
        cx, cy = self.cell(row, col)
        d = 45 * self.s
        return [(cx + dx * d, cy + dy * d) for dx in (-1, 0, 1) for dy in (-1, 0, 1) if dx or dy]

    def border_samples(self, row, col):
        """The middles of a tile's four sides, 4 reference pixels in: on a border if it has one."""
        cx, cy = self.cell(row, col)
        d = 56 * self.s
        return [(cx - d, cy), (cx + d, cy), (cx, cy - d), (cx, cy + d)]


class Checks:
    def __init__(self, name):
        self.name = name
        self.failures = []
        self.count = 0

    def near(self, what, got, want, tol=8):
        self.count += 1
        if any(abs(g - w) > tol for g, w in zip(got, want)):
            self.failures.append(f"{self.name}: {what}: got {got}, want {want} (within {tol})")

    def true(self, what, cond, detail=""):
        self.count += 1
        if not cond:
            self.failures.append(f"{self.name}: {what} {detail}".rstrip())

    def tile(self, img, lay, row, col, want, what):
        """Most of a tile's sample points show `want`; a segment may cover one or two."""
        pts = lay.cell_samples(row, col)
        got = [img.pixel(x, y) for x, y in pts]
        hits = sum(all(abs(g - w) <= 8 for g, w in zip(p, want)) for p in got)
        self.count += 1
        if hits < 5:
            self.failures.append(f"{self.name}: {what} cell ({row},{col}): {hits}/8 samples are {want}: {got}")

    def border(self, img, lay, row, col, want, what):
        """Two of a tile's side middles show `want`: a segment may cross the other two."""
        got = [img.pixel(x, y) for x, y in lay.border_samples(row, col)]
        hits = sum(all(abs(g - w) <= 8 for g, w in zip(p, want)) for p in got)
        self.count += 1
        if hits < 2:
            self.failures.append(f"{self.name}: {what} cell ({row},{col}): {hits}/4 border samples are {want}: {got}")

    def area_has(self, img, box, want, min_pixels, what, tol=24):
        """At least `min_pixels` pixels in box (x0, y0, x1, y1) are close to `want` (text strokes)."""
        x0, y0, x1, y1 = (int(v) for v in box)
        n = 0
        for y in range(max(0, y0), min(img.height, y1)):
            for x in range(max(0, x0), min(img.width, x1)):
                if all(abs(g - w) <= tol for g, w in zip(img.pixel(x, y), want)):
                    n += 1
        self.count += 1
        if n < min_pixels:
            self.failures.append(f"{self.name}: {what}: {n} pixels near {want} in {box}, want {min_pixels}+")


def run(binary, lines, screenshot=None, extra=(), env=None, timeout=60):
    """Runs a script in the window; returns (status, dump objects, stderr)."""
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write("\n".join(lines) + "\n")
        script = f.name
    args = [binary, "--window", "--script", script] + COMMON + list(extra)
    if screenshot:
        args += ["--screenshot", screenshot]
    try:
        p = subprocess.run(args, capture_output=True, text=True, timeout=timeout, env=env)
    finally:
        os.unlink(script)
    dumps = []
    for line in p.stdout.splitlines():
        line = line.strip()
        if line.startswith("{"):
            dumps.append(json.loads(line))
    return p.returncode, dumps, p.stderr


def probe_level(binary):
    """The first antonym level's board and answer, from the headless driver with the same seed."""
    p = subprocess.run([binary, "--script", "-"] + COMMON,
                       input="load GameScene\ndump\n", capture_output=True, text=True, timeout=60)
    d = json.loads(p.stdout.strip().splitlines()[-1])
    path = [tuple(x) for x in d["answerPath"]]
    word = "".join(d["board"][r][c] for r, c in path)
    return d["board"], path, word


def probe_daily(binary):
    """The day's pair on the scripted date (2027-01-01): its answer, from the headless driver."""
    p = subprocess.run([binary, "--script", "-"] + COMMON,
                       input="load HomeScene\nclick HomeScene.btnDaily\ndump\n", capture_output=True, text=True,
                       timeout=60)
    d = json.loads(p.stdout.strip().splitlines()[-1])
    return "".join(d["board"][r][c] for r, c in d["answerPath"])


def neighbours(r, c):
    return [(r + dr, c + dc) for dr in (-1, 0, 1) for dc in (-1, 0, 1)
            if (dr or dc) and 0 <= r + dr < 5 and 0 <= c + dc < 5]


def wrong_chain(path):
    """Three adjacent cells from the answer's first cell that do not spell the answer."""
    a = path[0]
    for b in neighbours(*a):
        if b in path:
            continue
        for c in neighbours(*b):
            if c != a and c not in path:
                return [a, b, c]
    raise AssertionError("no wrong chain found")


def cell_name(rc):
    return f"btn_{rc[0]}_{rc[1]}"


TO_LEVEL = ["start", "click StartScene.btnPlay", "click HomeScene.btnAnto"]


def scenarios(path, word, daily_word="x"):
    wrong = wrong_chain(path)
    wrong_lines = (TO_LEVEL + ["click Requests.btnOK", "press " + cell_name(wrong[0])]
                   + ["slide " + cell_name(rc) for rc in wrong[1:]] + ["release"])
    return {
        "title": ["start"],
        "home": ["start", "click StartScene.btnPlay"],
        "level": TO_LEVEL,
        "trace": TO_LEVEL + ["click Requests.btnOK", "press " + cell_name(path[0])]
                 + ["slide " + cell_name(rc) for rc in path[1:4]],
        # After its motion has run, and two frames into it.
        "wrong": wrong_lines + ["wait 0.5"],
        "wrong-mid": wrong_lines + ["wait 0.0334"],
        "answer": TO_LEVEL + ["click Requests.btnOK", "trace " + word],
        "solved": TO_LEVEL + ["click Requests.btnOK", "trace " + word, "wait 3"],
        "settings": TO_LEVEL + ["click Requests.btnOK", "click GameFace.btnSettings"],
        # A new screen takes effect at the next load; the window follows it.
        "resized": ["screen 600 900 160", "load GameScene", "click Requests.btnOK"],
        "hint": TO_LEVEL + ["set TOTAL_COIN 100", "click Requests.btnOK", "click GameFace.btnHint",
                            "click Requests.btnOK", "wait 0.5"],
        "daily": ["start", "click StartScene.btnPlay", "click HomeScene.btnDaily", "trace " + daily_word, "wait 3"],
    }


def check_board(ck, img, lay, state, special):
    """Every cell shows the tile it should: `special` maps cells to their colour, the rest normal."""
    for r in range(5):
        for c in range(5):
            want = special.get((r, c), TILE)
            ck.tile(img, lay, r, c, want, {HIGHLIGHT: "highlighted", HINT: "hinted", SOLVED: "solved"}.get(want, "normal"))
            # Revealed and solved cells carry a border; the others none.
            edge = {HINT: HINT_BORDER, SOLVED: SOLVED_BORDER}.get(want, want)
            ck.border(img, lay, r, c, edge, "border of the" if edge != want else "edge of the")


def check_dimmed(ck, img, lay):
    # The strip below the board is bare background; a dialog's dim lies over it.
    x, y = lay.at(0, -600)
    ck.near("background under the dim", img.pixel(x, y), dimmed(CLEAR), tol=4)
    # The bottom row of the board reaches below every card: dimmed tiles.
    for c in (0, 4):
        x, y = lay.cell_samples(4, c)[2]
        ck.near(f"dimmed tile (4,{c})", img.pixel(x, y), dimmed(TILE), tol=4)


def check_screen(name, img, state, path):
    lay = Layout(img.width, img.height)
    ck = Checks(name)
    want_size = (600, 900) if name == "resized" else (W, H)
    ck.true("screenshot size", (img.width, img.height) == want_size, f"{img.width}x{img.height}")
    shown = state.get("shown", [])
    if name == "title":
        ck.near("background", img.pixel(4, 4), CLEAR, tol=2)
        # The motif: two highlighted tiles, two normal ones, 130 apart at y -20.
        for i, want in enumerate([HIGHLIGHT, HIGHLIGHT, TILE, TILE]):
            x, y = lay.at(-195 + i * 130 - 45, -20 + 45)
            ck.near(f"motif tile {i}", img.pixel(x, y), want)
        x, y = lay.at(-170, -260)
        ck.near("PLAY button", img.pixel(x, y), ACCENT)
        x0, y0 = lay.at(-350, 325)
        x1, y1 = lay.at(350, 175)
        ck.area_has(img, (x0, y0, x1, y1), (240, 242, 250), 600, "title letters")
        x0, y0 = lay.at(-200, -230)
        x1, y1 = lay.at(200, -290)
        ck.area_has(img, (x0, y0, x1, y1), (240, 242, 250), 80, "PLAY label")
    elif name == "home":
        for y_ref in (180, -60, -300):
            for x_ref in (-250, 250):
                x, y = lay.at(x_ref, y_ref)
                ck.near(f"choice button at {y_ref}", img.pixel(x, y), ACCENT)
            # Each button's bottom line: where the player is ("LEVEL 1 / 344").
            x0, y0 = lay.at(-200, y_ref - 47)
            x1, y1 = lay.at(200, y_ref - 87)
            ck.area_has(img, (x0, y0, x1, y1), (240, 242, 250), 60, f"progress line at {y_ref}")
        for x_ref in (-250, 250):
            x, y = lay.at(x_ref, -510)
            ck.near("daily button", img.pixel(x, y), DAILY)
        x0, y0 = lay.at(-350, 485)
        x1, y1 = lay.at(350, 375)
        ck.area_has(img, (x0, y0, x1, y1), (240, 242, 250), 300, "header letters")
        # The coin balance in the top right corner.
        x0, y0 = lay.at(375 - 245, 667 - 22)
        x1, y1 = lay.at(375 - 15, 667 - 78)
        ck.area_has(img, (x0, y0, x1, y1), COIN, 40, "coin balance")
    elif name == "level":
        ck.true("definition dialog in the dump", "GameFace.canvasRequests" in shown, str(shown))
        for rx, ry in ((-280, 40), (280, 40), (-250, -200), (0, 290)):
            x, y = lay.at(rx, ry)
            ck.near(f"card at ({rx},{ry})", img.pixel(x, y), CARD)
        x, y = lay.at(-120, 40 - 185)
        ck.near("OK button", img.pixel(x, y), ACCENT)
        x0, y0 = lay.at(-260, 40 + 235)
        x1, y1 = lay.at(200, 40 + 145)
        ck.area_has(img, (x0, y0, x1, y1), (28, 32, 48), 150, "dialog title letters")
        check_dimmed(ck, img, lay)
    elif name == "trace":
        trace = [tuple(x) for x in state["trace"]]
        ck.true("the dump's trace is the first four answer cells", trace == path[:4], str(trace))
        ck.true("three segments in the dump", state["segments"] == 3, str(state["segments"]))
        check_board(ck, img, lay, state, {rc: HIGHLIGHT for rc in trace})
        # Each segment runs between cell centres; its middle lies on the frame between tiles.
        seg = blend(SEGMENT[:3], SEGMENT[3], FRAME)
        for a, b in zip(trace, trace[1:]):
            (ax, ay), (bx, by) = lay.cell(*a), lay.cell(*b)
            ck.near(f"segment {a}-{b}", img.pixel((ax + bx) / 2, (ay + by) / 2), seg, tol=10)
        # The pressed cells show black letters on yellow: dark pixels near the centre.
        for rc in trace:
            cx, cy = lay.cell(*rc)
            ck.area_has(img, (cx - 20, cy - 20, cx + 20, cy + 20), (0, 0, 0), 20, f"black letter in {rc}", tol=30)
        # An untouched cell keeps its white letter.
        other = next((r, c) for r in range(5) for c in range(5) if (r, c) not in trace)
        cx, cy = lay.cell(*other)
        ck.area_has(img, (cx - 20, cy - 20, cx + 20, cy + 20), (255, 255, 255), 20, f"white letter in {other}", tol=30)
    elif name == "wrong":
        ck.true("the trace is dropped after a wrong release", state["trace"] == [], str(state["trace"]))
        ck.true("no segments after a wrong release", state["segments"] == 0, str(state["segments"]))
        check_board(ck, img, lay, state, {})
        wrong = wrong_chain(path)
        for a, b in zip(wrong, wrong[1:]):
            (ax, ay), (bx, by) = lay.cell(*a), lay.cell(*b)
            ck.near(f"no segment left at {a}-{b}", img.pixel((ax + bx) / 2, (ay + by) / 2), FRAME, tol=6)
    elif name == "answer":
        ck.true("the level is solved, its panel not yet shown", state["trace"] == [list(c) for c in path]
                and not any(s.startswith("GameFace.canvas") for s in shown), f"{state['trace']} {shown}")
        check_board(ck, img, lay, state, {rc: SOLVED for rc in path})
        for rc in path:
            cx, cy = lay.cell(*rc)
            ck.area_has(img, (cx - 20, cy - 20, cx + 20, cy + 20), (0, 0, 0), 20, f"black letter in {rc}", tol=30)
    elif name in ("solved", "daily"):
        ck.true("success panel in the dump", "GameFace.canvasSuccess" in shown, str(shown))
        for rx, ry in ((-280, 40), (280, 40), (0, 40 + 365)):
            x, y = lay.at(rx, ry)
            ck.near(f"card at ({rx},{ry})", img.pixel(x, y), CARD)
        # The big button: NEXT, or SHARE on the day's pair.
        x, y = lay.at(-180, 40 - 145)
        ck.near("SHARE button" if name == "daily" else "NEXT button", img.pixel(x, y),
                DAILY if name == "daily" else ACCENT)
        x, y = lay.at(-115 - 80, 40 - 260)
        ck.near("HOME button", img.pixel(x, y), SECONDARY)
        # The meanings under the pair, in their muted ink.
        ck.true("meanings in the dump", state["texts"].get("Success.txtMeaning", "") != "", str(state["texts"]))
        x0, y0 = lay.at(-270, 40 + 125)
        x1, y1 = lay.at(270, 40 - 35)
        ck.area_has(img, (x0, y0, x1, y1), CARD_MUTED, 150, "meaning letters")
        if name == "daily":
            x0, y0 = lay.at(-270, 40 - 40)
            x1, y1 = lay.at(270, 40 - 84)
            ck.area_has(img, (x0, y0, x1, y1), (28, 32, 48), 100, "streak line")
            ck.true("the day's line in the dump", "STREAK 1" in state["texts"].get("Success.txtDaily", ""))
        check_dimmed(ck, img, lay)
    elif name == "settings":
        ck.true("settings panel in the dump", "GameFace.canvasSettings" in shown, str(shown))
        # By groups, the card's left column: how to play and more coins, the three switches,
        # copy and paste, rate (the card sits 70 above the middle, clear of a banner).
        for y_ref, colour in ((315, ACCENT), (229, ACCENT), (107, SECONDARY), (29, SECONDARY), (-49, SECONDARY),
                              (-170, SECONDARY), (-290, SECONDARY)):
            x, y = lay.at(-258, 70 + y_ref)
            ck.near(f"settings button at {y_ref}", img.pixel(x, y), colour)
        x, y = lay.at(-280, 70 + 555)
        ck.near("settings card", img.pixel(x, y), CARD)
        # The statistics under their heading.
        x0, y0 = lay.at(-270, 70 - 375)
        x1, y1 = lay.at(270, 70 - 535)
        ck.area_has(img, (x0, y0, x1, y1), CARD_MUTED, 200, "statistics letters")
        x, y = lay.at(0, -600)
        ck.near("background under the dim", img.pixel(x, y), dimmed(CLEAR), tol=4)
    elif name == "wrong-mid":
        ck.true("the trace is dropped at once", state["trace"] == [], str(state["trace"]))
        ck.true("the motion is running", [m["name"] for m in state.get("motions", [])] == ["wrong"],
                str(state.get("motions")))
        wrong = wrong_chain(path)
        # Two frames into 0.3 s: the flash has faded a ninth of the way back to the tile.
        flash = tuple(round(w + (t - w) / 9) for w, t in zip(WRONG, TILE))
        special = {rc: flash for rc in wrong}
        for r in range(5):
            for c in range(5):
                want = special.get((r, c), TILE)
                pts = lay.cell_samples(r, c)
                hits = sum(all(abs(g - w) <= 10 for g, w in zip(img.pixel(x, y), want)) for x, y in pts)
                ck.true(f"{'flashed' if (r, c) in special else 'normal'} cell ({r},{c})", hits >= 5,
                        f"{hits}/8 samples near {want}")
        # The shake: each flashed tile has moved right, off its left edge onto the frame.
        for rc in wrong:
            cx, cy = lay.cell(*rc)
            ck.near(f"left edge of {rc} uncovered", img.pixel(cx - 58 * lay.s, cy), FRAME, tol=6)
            ck.near(f"right of {rc} covered", img.pixel(cx + 62 * lay.s, cy), flash, tol=10)
    elif name == "resized":
        check_board(ck, img, lay, state, {})
        ck.near("background below the board", img.pixel(*lay.at(0, -600)), CLEAR, tol=2)
    elif name == "hint":
        hinted = [tuple(x) for x in state["hinted"]]
        ck.true("one hinted cell in the dump", len(hinted) == 1 and hinted[0] in path, str(hinted))
        ck.true("no dialog left open", not any(s.startswith("GameFace.canvas") for s in shown), str(shown))
        check_board(ck, img, lay, state, {rc: HINT for rc in hinted})
    return ck


def mode_screens(binary, outdir):
    os.makedirs(outdir, exist_ok=True)
    _, path, word = probe_level(binary)
    failures, total = [], 0
    for name, lines in scenarios(path, word, probe_daily(binary)).items():
        shot = os.path.join(outdir, name + ".png")
        if os.path.exists(shot):
            os.unlink(shot)
        status, dumps, err = run(binary, lines + ["dump"], screenshot=shot)
        if status != 0 or not dumps or not os.path.exists(shot):
            failures.append(f"{name}: status {status}, {len(dumps)} dumps, screenshot "
                            f"{'written' if os.path.exists(shot) else 'missing'}; stderr: {err.strip()[-400:]}")
            continue
        img = pngtool.load(shot)
        ck = check_screen(name, img, dumps[-1], path)
        total += ck.count
        failures += ck.failures
        print(f"{name}: {ck.count} checks, {len(ck.failures)} failed -> {shot}")
    return failures, total


def mode_progress(binary, workdir):
    os.makedirs(workdir, exist_ok=True)
    store = os.path.join(workdir, "progress.store")
    if os.path.exists(store):
        os.unlink(store)
    _, _, word = probe_level(binary)
    ck = Checks("progress")
    status, dumps, err = run(binary, TO_LEVEL + ["click Requests.btnOK", "trace " + word, "wait 3", "dump"],
                             extra=["--store", store])
    ck.true("first run succeeds", status == 0 and dumps, f"status {status}: {err.strip()[-300:]}")
    ck.true("the store file exists after the first run", os.path.exists(store))
    if dumps:
        ck.true("first run solved level 1", dumps[-1]["store"].get("CURRENT_LEVEL_0") == 1, str(dumps[-1]["store"]))
    status, dumps, err = run(binary, TO_LEVEL + ["dump"], extra=["--store", store])
    ck.true("second run succeeds", status == 0 and dumps, f"status {status}: {err.strip()[-300:]}")
    if dumps:
        d = dumps[-1]
        ck.true("second run reads CURRENT_LEVEL_0 = 1", d["store"].get("CURRENT_LEVEL_0") == 1, str(d["store"]))
        title = d["texts"].get("GameFace.txtGType", "")
        ck.true("second run opens level 2", title.startswith("ANTONYMS-LEVEL 2/"), repr(title))
    # Without --store a script keeps to memory: the same two runs start over.
    status, dumps, err = run(binary, TO_LEVEL + ["dump"])
    if dumps:
        ck.true("a script without --store starts from level 1",
                dumps[-1]["texts"].get("GameFace.txtGType", "").startswith("ANTONYMS-LEVEL 1/"))
    return ck.failures, ck.count


def mode_play(binary, workdir):
    """Plays without a script until asked to quit: the window must draw the title, create the
    data folder, stay idle and leave cleanly on SIGTERM."""
    data = os.path.join(workdir, "xdg-data")
    shutil.rmtree(data, ignore_errors=True)
    shot = os.path.join(workdir, "play.png")
    if os.path.exists(shot):
        os.unlink(shot)
    env = dict(os.environ, XDG_DATA_HOME=data, PAIRTRACE_FRAME_STATS="1")
    p = subprocess.Popen([binary, "--window", "--ads", "off", "--screenshot", shot], env=env,
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    time.sleep(2.0)
    p.send_signal(signal.SIGTERM)
    try:
        out, err = p.communicate(timeout=20)
    except subprocess.TimeoutExpired:
        p.kill()
        out, err = p.communicate()
    ck = Checks("play")
    ck.true("exits with status 0 on SIGTERM", p.returncode == 0, f"status {p.returncode}: {err.strip()[-300:]}")
    ck.true("the data folder is created", os.path.isdir(os.path.join(data, "pairtrace")))
    frames = [ln for ln in err.splitlines() if ln.startswith("frame ")]
    # The title is drawn when shown, plus the screenshot's frame and perhaps an expose:
    # not one frame per tick of a clock.
    ck.true("a few frames only while idle", 1 <= len(frames) <= 8, f"{len(frames)} frames")
    if os.path.exists(shot):
        img = pngtool.load(shot)
        lay = Layout(img.width, img.height)
        x, y = lay.at(-170, -260)
        ck.near("the title's PLAY button", img.pixel(x, y), ACCENT)
    else:
        ck.true("screenshot written at quit", False)
    return ck.failures, ck.count


def start_playing(binary, extra, env, with_id=False):
    """Starts the window without a script; returns the process and where the window sits
    (and, with_id, the window system's id of the window)."""
    p = subprocess.Popen([binary, "--window"] + list(extra), env=dict(env, PAIRTRACE_FRAME_STATS="1"),
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    line = p.stderr.readline()
    if not line.startswith("window at "):
        p.kill()
        raise RuntimeError(f"the window did not report its place: {line!r} {p.stderr.read()[-300:]!r}")
    pos, size = line.split()[2], line.split()[4]
    x, y = (int(v) for v in pos.split(","))
    w, h = (int(v) for v in size.split("x"))
    if with_id:
        return p, (x, y, w, h), int(line.split(" id ")[1], 16)
    return p, (x, y, w, h)


def stop_playing(p):
    p.send_signal(signal.SIGTERM)
    try:
        out, err = p.communicate(timeout=20)
    except subprocess.TimeoutExpired:
        p.kill()
        out, err = p.communicate()
    return p.returncode, out, err


def mode_mouse(binary, workdir):
    """A player's session: title, home, the definition, then the answer traced with the mouse;
    the level completes on the real clock and the progress is in the store file."""
    import xtest
    os.makedirs(workdir, exist_ok=True)
    store = os.path.join(workdir, "mouse.store")
    shot = os.path.join(workdir, "mouse.png")
    for f in (store, shot):
        if os.path.exists(f):
            os.unlink(f)
    _, path, _ = probe_level(binary)
    ck = Checks("mouse")
    p, (wx, wy, ww, wh) = start_playing(binary, COMMON + ["--store", store, "--screenshot", shot], os.environ)
    lay = Layout(ww, wh)
    on_screen = lambda pt: (wx + pt[0], wy + pt[1])  # noqa: E731
    try:
        mouse = xtest.Pointer()
        time.sleep(0.5)
        mouse.click(*on_screen(lay.at(0, -260)))            # PLAY
        time.sleep(0.5)
        mouse.click(*on_screen(lay.at(0, 180)))             # ANTONYMS
        time.sleep(0.5)
        mouse.click(*on_screen(lay.at(0, 40 - 185)))        # OK on the definition
        time.sleep(0.5)
        # The answer, with a stop halfway between cells so each one is entered on its own.
        pts = []
        for a, b in zip(path, path[1:]):
            pts.append(on_screen(lay.cell(*a)))
        pts.append(on_screen(lay.cell(*path[-1])))
        mouse.drag(pts, pause=0.08)
        time.sleep(3.5)  # the level completes 2.5 s after the release
    finally:
        status, _, err = stop_playing(p)
    ck.true("exits with status 0", status == 0, f"status {status}: {err.strip()[-300:]}")
    text = open(store).read() if os.path.exists(store) else ""
    ck.true("the store records level 1 as solved", "CURRENT_LEVEL_0=1" in text, repr(text[-300:]))
    if os.path.exists(shot):
        img = pngtool.load(shot)
        x, y = Layout(img.width, img.height).at(-180, 40 - 140)
        ck.near("the success panel's NEXT button", img.pixel(x, y), ACCENT)
    else:
        ck.true("screenshot written at quit", False)
    return ck.failures, ck.count


def run_measured(args, stdin=None, env=None, timeout=120):
    """Runs the window; returns (status, stdout, stderr, peak RSS in MB from wait4)."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        p = subprocess.Popen(args, stdin=stdin if stdin is not None else subprocess.DEVNULL, stdout=out, stderr=err,
                             env=env)
        deadline = time.monotonic() + timeout
        while True:
            pid, status, ru = os.wait4(p.pid, os.WNOHANG)
            if pid:
                break
            if time.monotonic() > deadline:
                p.kill()
                os.wait4(p.pid, 0)
                p.returncode = 0
                return None, b"", b"timed out", 0
            time.sleep(0.02)
        p.returncode = 0  # reaped here
        out.seek(0)
        err.seek(0)
        return os.waitstatus_to_exitcode(status), out.read(), err.read(), ru.ru_maxrss / 1024


# A window's own memory (SDL, fonts, a 450x800 frame) is some tens of MB: a reader holding
# a 200 MB line, or a text drawn as wide as a 400 KB word, goes far past this.
WINDOW_RSS_MB = 160


def mode_limits(binary, workdir):
    import xtest
    os.makedirs(workdir, exist_ok=True)
    ck = Checks("limits")
    env = dict(os.environ, ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":quarantine_size_mb=8")
    base = [binary, "--window"] + COMMON

    # A folder as the script, by name or on standard input: refused before any window opens.
    folder = os.path.join(workdir, "a-folder")
    os.makedirs(folder, exist_ok=True)
    fd = os.open(folder, os.O_RDONLY)
    for what, args, stdin in (("--script FOLDER", ["--script", folder], None), ("--script - < FOLDER", ["--script", "-"], fd)):
        status, _, err, _ = run_measured(base + args, stdin=stdin, env=env, timeout=30)
        ck.true(f"{what}: status 2", status == 2, f"status {status}")
        ck.true(f"{what}: says it cannot read the script", b"cannot read script" in err, repr(err[-300:]))
    os.close(fd)

    # A 200 MB line: refused with the driver's error, the lines after it still run.
    long_path = os.path.join(workdir, "long.pts")
    with open(long_path, "wb") as f:
        f.write(b"load GameScene\n")
        chunk = b"x" * 1_000_000
        for _ in range(200):
            f.write(chunk)
        f.write(b"\ndump\n")
    with open(long_path, "rb") as stdin:
        status, out, err, rss = run_measured(base + ["--script", "-"], stdin=stdin, env=env)
    os.unlink(long_path)
    lines = [json.loads(l) for l in out.decode().splitlines() if l.startswith("{")]
    ck.true("200 MB line: refused by line number", {"error": "line longer than 65536 bytes", "line": 2} in lines,
            repr(out[:300]))
    ck.true("200 MB line: the dump after it runs", any(l.get("scene") == "GameScene" for l in lines))
    ck.true(f"200 MB line: peak RSS {rss:.0f} MB within {WINDOW_RSS_MB} MB", rss <= WINDOW_RSS_MB)
    print(f"200 MB script line in the window: status {status}, peak RSS {rss:.0f} MB")

    # A source word of 400 KB in a level file: whatever the level loader makes of it, the
    # window never draws a text wider than itself.
    levels = os.path.join(workdir, "long-word-levels")
    os.makedirs(levels, exist_ok=True)
    for name in ("antonyms.txt", "homophones.txt", "synonyms.txt"):
        with open(os.path.join(levels, name), "wb") as f:
            f.write(b"w" * 400_000 + b"-good\nbad-good\n")
    shot = os.path.join(workdir, "long-word.png")
    script = os.path.join(workdir, "long-word.pts")
    open(script, "w").write("load GameScene\nclick Requests.btnClose\ndump\n")
    t0 = time.monotonic()
    status, out, err, rss = run_measured(base + ["--levels", levels, "--script", script, "--screenshot", shot], env=env)
    secs = time.monotonic() - t0
    ck.true("long word: no crash", status in (0, 1), f"status {status}: {err[-300:]!r}")
    ck.true(f"long word: peak RSS {rss:.0f} MB within {WINDOW_RSS_MB} MB", rss <= WINDOW_RSS_MB)
    ck.true("long word: screenshot written", os.path.exists(shot))
    print(f"400 KB source word in the window: status {status}, peak RSS {rss:.0f} MB, {secs:.1f} s")

    # Pushed from outside to 100000x100000 (34464 once X11 keeps 16 bits), then back.
    shot = os.path.join(workdir, "after-resize.png")
    if os.path.exists(shot):
        os.unlink(shot)
    p, (wx, wy, ww, wh), xid = start_playing(binary, COMMON + ["--screenshot", shot], env, with_id=True)
    try:
        x = xtest.Pointer()
        time.sleep(0.5)
        x.resize(xid, 100000, 100000)
        time.sleep(0.5)
        x.resize(xid, W, H)
        time.sleep(0.8)
        alive = p.poll() is None
    finally:
        status, _, err = stop_playing(p)
    ck.true("resize past the maximum: still running afterwards", alive, f"status {p.returncode}: {err[-300:]}")
    ck.true("resize past the maximum: exits with status 0", status == 0, f"status {status}: {err.strip()[-300:]}")
    if os.path.exists(shot):
        img = pngtool.load(shot)
        ck.true("resize past the maximum: drawn at a normal size again", img.width <= 8192 and img.height <= 8192,
                f"{img.width}x{img.height}")
        x0, y0 = Layout(img.width, img.height).at(-170, -260)
        ck.near("resize past the maximum: the title's PLAY button", img.pixel(x0, y0), ACCENT)
    else:
        ck.true("resize past the maximum: screenshot written at quit", False)

    # A font file that is not a font: one clear error line before any window opens, status 2,
    # and the player's store left alone.
    fonts = os.path.join(workdir, "bad-fonts")
    os.makedirs(fonts, exist_ok=True)
    with open(os.path.join(fonts, "DejaVuSans.ttf"), "wb") as f:
        f.write(b"<html>not a font</html>\n" * 40)
    store = os.path.join(workdir, "bad-fonts-store")
    with open(store, "w") as f:
        f.write("pairtrace-store 1\nTOTAL_COIN=7\nend\n")
    before = open(store, "rb").read()
    script = os.path.join(workdir, "bad-fonts.pts")
    with open(script, "w") as f:
        f.write("set TOTAL_COIN 8\nload GameScene\n")
    p = subprocess.run([binary, "--window", "--store", store, "--script", script] + COMMON, capture_output=True,
                       text=True, timeout=30, env=dict(env, PAIRTRACE_FONT_DIR=fonts))
    lines = [ln for ln in p.stderr.splitlines() if ln.startswith("pairtrace:")]
    ck.true("a broken font: status 2", p.returncode == 2, f"status {p.returncode}: {p.stderr[-300:]!r}")
    ck.true("a broken font: one line naming the file and what to do", len(lines) == 1
            and "cannot use the font DejaVuSans.ttf" in lines[0] and "PAIRTRACE_FONT_DIR" in lines[0], repr(p.stderr))
    ck.true("a broken font: the store untouched", open(store, "rb").read() == before)

    # A FIFO named like the font is passed over, not waited on: the window opens with the
    # system's copy. Font files cut short while the window runs do not bring it down.
    system = "/usr/share/fonts/truetype/dejavu"
    fifo_fonts = os.path.join(workdir, "fifo-fonts")
    os.makedirs(fifo_fonts, exist_ok=True)
    if not os.path.exists(os.path.join(fifo_fonts, "DejaVuSans.ttf")):
        os.mkfifo(os.path.join(fifo_fonts, "DejaVuSans.ttf"))
    try:
        status, dumps, err = run(binary, ["load HomeScene", "dump"], env=dict(env, PAIRTRACE_FONT_DIR=fifo_fonts),
                                 timeout=30)
        ck.true("a FIFO as the font: the window runs on the system's font", status == 0 and dumps,
                f"status {status}: {err[-300:]!r}")
    except subprocess.TimeoutExpired:
        ck.true("a FIFO as the font: the window runs on the system's font", False, "it hung on the FIFO")
    cut = os.path.join(workdir, "cut-fonts")
    os.makedirs(cut, exist_ok=True)
    for name in ("DejaVuSans.ttf", "DejaVuSans-Bold.ttf"):
        shutil.copyfile(os.path.join(system, name), os.path.join(cut, name))
    shot = os.path.join(workdir, "cut-fonts.png")
    p = subprocess.Popen([binary, "--window", "--script", "-", "--screenshot", shot] + COMMON,
                         stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                         env=dict(env, PAIRTRACE_FONT_DIR=cut))
    p.stdin.write("load HomeScene\nwait 0.5\n")
    p.stdin.flush()
    time.sleep(2)
    for name in ("DejaVuSans.ttf", "DejaVuSans-Bold.ttf"):
        os.truncate(os.path.join(cut, name), 0)
    # New words at new sizes: glyphs the faces have not drawn yet.
    p.stdin.write("load GameScene\nwait 0.5\nload HomeScene\nwait 0.5\n")
    try:
        _, err = p.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        p.kill()
        _, err = p.communicate()
    ck.true("font files cut short while the window runs: it runs on", p.returncode == 0,
            f"status {p.returncode}: {err[-300:]!r}")
    return ck.failures, ck.count


NOTICE = blend((168, 44, 52), 240, CLEAR)  # engine/notice.cpp's strip over the background


def mode_second_copy(binary, workdir):
    """A player's window holds the store; a second window on it shows the notice over every
    screen, reports one error line and leaves the file as the first one wrote it."""
    os.makedirs(workdir, exist_ok=True)
    store = os.path.join(workdir, "shared.store")
    shot = os.path.join(workdir, "second.png")
    for f in (store, shot):
        if os.path.exists(f):
            os.unlink(f)
    ck = Checks("second-copy")
    first, _ = start_playing(binary, COMMON + ["--store", store], os.environ)
    try:
        time.sleep(0.5)
        before = open(store, "rb").read() if os.path.exists(store) else None
        _, _, word = probe_level(binary)
        status, dumps, err = run(binary, TO_LEVEL + ["click Requests.btnOK", "trace " + word, "wait 3", "dump"],
                                 screenshot=shot, extra=["--store", store])
        after = open(store, "rb").read() if os.path.exists(store) else None
    finally:
        code, _, first_err = stop_playing(first)
    ck.true("the second window runs its script", status == 0 and dumps, f"status {status}: {err.strip()[-300:]}")
    if dumps:
        logs = [l for d in dumps for l in d["log"] if l.startswith("E ")]
        ck.true("one error line about the other copy", len(logs) == 1 and "in use by another copy" in logs[0], str(logs))
        ck.true("the level is solved in memory", dumps[-1]["store"].get("CURRENT_LEVEL_0") == 1, str(dumps[-1]["store"]))
    ck.true("the second window wrote nothing", before == after, f"{before!r} -> {after!r}")
    ck.true("the first window exits cleanly", code == 0, f"status {code}: {first_err.strip()[-300:]}")
    if os.path.exists(shot):
        img = pngtool.load(shot)
        ck.near("the notice strip across the top, over the success panel", img.pixel(4, 4), NOTICE, tol=6)
        ck.near("the notice strip at the right edge", img.pixel(img.width - 4, 20), NOTICE, tol=6)
        ck.area_has(img, (0, 0, img.width, 40), (255, 255, 255), 100, "the notice's letters")
    else:
        ck.true("screenshot written", False)
    return ck.failures, ck.count


def mode_sound_close(binary, workdir):
    """With a sound server (PulseAudio, a null sink) the device is open; SIGTERM must end the
    window at once, not after the server's poll lets SDL's audio thread go."""
    ck = Checks("sound-close")
    pulse = shutil.which("pulseaudio")
    if not pulse:
        ck.true("pulseaudio is installed (scripts/install-deps.sh installs it)", False)
        return ck.failures, ck.count
    run_dir = os.path.join(workdir, "run")
    shutil.rmtree(workdir, ignore_errors=True)
    os.makedirs(run_dir, mode=0o700)
    env = dict(os.environ, XDG_RUNTIME_DIR=run_dir, HOME=run_dir, SDL_AUDIODRIVER="pulseaudio")
    server = subprocess.Popen([pulse, "--daemonize=no", "-n", "--exit-idle-time=-1", "--load=module-null-sink",
                               "--load=module-native-protocol-unix", "--log-target=stderr"],
                              env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        sock = os.path.join(run_dir, "pulse", "native")
        for _ in range(200):
            if os.path.exists(sock):
                break
            time.sleep(0.05)
        ck.true("the sound server starts", os.path.exists(sock))
        if not os.path.exists(sock):
            return ck.failures, ck.count
        quits = []
        for i in range(5):
            store = os.path.join(workdir, f"s{i}.store")
            p, _ = start_playing(binary, COMMON + ["--store", store], env)
            # The device opens after the first frame; the server then holds a stream for it.
            streams = ""
            for _ in range(60):
                time.sleep(0.05)
                streams = subprocess.run(["pactl", "list", "short", "sink-inputs"], env=env, capture_output=True,
                                         text=True).stdout
                if streams.strip():
                    break
            ck.true(f"run {i}: the window opened a sound device", bool(streams.strip()))
            time.sleep(0.5)
            start = time.monotonic()
            status, _, err = stop_playing(p)
            quits.append(time.monotonic() - start)
            ck.true(f"run {i}: exits with status 0", status == 0, f"status {status}: {err.strip()[-300:]}")
        # A quit is some tens of milliseconds; waiting on the server took about two seconds.
        slow = [f"{q:.2f} s" for q in quits if q > 1.0]
        ck.true("every quit within a second of the signal", not slow, "slow quits: " + ", ".join(slow))
        print("quits:", " ".join(f"{q:.3f}" for q in quits))
    finally:
        server.terminate()
        server.wait(timeout=10)
    return ck.failures, ck.count


def mode_no_display(binary):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    p = subprocess.run([binary, "--window"], capture_output=True, text=True, timeout=30, env=env)
    ck = Checks("no-display")
    ck.true("status 2", p.returncode == 2, str(p.returncode))
    lines = [ln for ln in p.stderr.splitlines() if ln.startswith("pairtrace:")]
    ck.true("one error line", len(lines) == 1, repr(p.stderr))
    if lines:
        ck.true("says what to do", lines[0].startswith("pairtrace: cannot open a window: ")
                and "set DISPLAY or use --script FILE for the headless driver" in lines[0], repr(lines[0]))
    return ck.failures, ck.count


def mode_docs(binary, outdir):
    os.makedirs(outdir, exist_ok=True)
    _, path, word = probe_level(binary)
    sc = scenarios(path, word, probe_daily(binary))
    # The home screen after a level, so it shows some progress and coins.
    home = TO_LEVEL + ["click Requests.btnOK", "trace " + word, "wait 3", "click Success.btnHome"]
    # A first board's lesson, its hand halfway along the first two letters.
    lesson = TO_LEVEL + ["click Requests.btnOK", "wait 0.7"]
    for name, lines in (("title", sc["title"]), ("home", home), ("lesson", lesson), ("level", sc["trace"]),
                        ("wrong", sc["wrong"]), ("complete", sc["solved"]), ("daily", sc["daily"]),
                        ("settings", sc["settings"])):
        with tempfile.TemporaryDirectory() as tmp:
            shot = os.path.join(tmp, "shot.png")
            status, _, err = run(binary, lines, screenshot=shot)
            if status != 0:
                return [f"docs {name}: status {status}: {err}"], 1
            img = pngtool.load(shot)
        with open(os.path.join(outdir, name + ".png"), "wb") as f:
            f.write(pngtool.encode(img))
        print("wrote", os.path.join(outdir, name + ".png"))
    return [], None


def rerun_under_xvfb(script):
    """Runs `script` again with this process's arguments on a virtual display; its status."""
    xvfb = shutil.which("xvfb-run")
    if not xvfb:
        print("FAIL: xvfb-run not found: install the packages xvfb and xauth to run the window tests")
        return 1
    env = dict(os.environ, PAIRTRACE_UNDER_XVFB="1")
    return subprocess.call([xvfb, "-a", "-s", "-screen 0 1280x1024x24", sys.executable,
                            os.path.abspath(script)] + sys.argv[1:], env=env)


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    binary, mode = os.path.abspath(sys.argv[1]), sys.argv[2]
    if mode != "no-display" and not os.environ.get("PAIRTRACE_UNDER_XVFB"):
        return rerun_under_xvfb(__file__)
    modes = {
        "screens": lambda: mode_screens(binary, sys.argv[3]),
        "progress": lambda: mode_progress(binary, sys.argv[3]),
        "play": lambda: mode_play(binary, sys.argv[3]),
        "mouse": lambda: mode_mouse(binary, sys.argv[3]),
        "no-display": lambda: mode_no_display(binary),
        "limits": lambda: mode_limits(binary, sys.argv[3]),
        "second-copy": lambda: mode_second_copy(binary, sys.argv[3]),
        "sound-close": lambda: mode_sound_close(binary, sys.argv[3]),
        "docs": lambda: mode_docs(binary, sys.argv[3]),
    }
    if mode not in modes:
        print(f"unknown mode {mode}")
        return 2
    failures, total = modes[mode]()
    if total is None:  # a tool, not a test
        return 1 if failures else 0
    for f in failures:
        print("FAIL:", f)
    print(f"{mode}: {total} checks, {len(failures)} failed")
    return 1 if failures or total == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
