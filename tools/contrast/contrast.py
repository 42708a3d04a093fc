#!/usr/bin/env python3
"""Measures the contrast of every screen in the desktop window, for every player.

    contrast.py SCENE_WALK PAIRTRACE OUTDIR [--markdown] [--images]

Runs one scripted session in a real window (under xvfb-run) through SCENE_WALK, which writes
a screenshot of each screen and says where each drawn text and board cell lies in it; the
board and its answer come from the headless PAIRTRACE with the same seed. Exits 1 when a
figure is under its threshold. --markdown prints the README's tables; --images also writes
each screenshot as seen with each simulated vision (slow: not for the tests).

What it measures, in the screenshots' own pixels:
- Texts. For each line of a text, the box its capitals and descenders take. The colour
  behind the text is the one most pixels of that box have. The text's colour is, among the
  colours at least `MIN_INK` pixels of the box have, the one of highest contrast with that
  background: anti-aliased edge pixels are blends, each value on a few pixels only, and all
  of lower contrast than the strokes, so the strokes' own colour wins. A measured text colour
  far from the one the scene set means the box held something else, and counts as a failure.
  Texts with something drawn over them (the board behind a dialog's dim) are not read:
  they are not what the player is asked to read then.
- Thresholds: WCAG 2.x contrast (relative luminance, (L1 + 0.05) / (L2 + 0.05)) of at least
  4.5:1, or 3:1 for large text: 18 pt, or 14 pt bold, at the screen's dpi (the tests run at
  a phone's 160 dpi, where text is physically smallest).
- Cell states: plain, traced, revealed (a hint), and the answer on a solve, known from the
  driver's dump before each screenshot. A cell's fill is the commonest colour of its middle,
  its edge that of a band 2 to 4 pixels inside its border, its surround that of a band 2 to
  4 pixels outside; a cell has a border mark when its edge differs by 3:1 from both its fill
  and its surround, so the border shows as a shape. Every cell of a state must look alike.
  Two states are told apart when their fills differ by 3:1 in lightness (the same luminance
  contrast), or when one has a border mark and the other has none: a shape, not a hue.
- Every figure again as seen with protanopia, deuteranopia and tritanopia, simulated with
  the severity-1.0 matrices of Machado, Oliveira and Fernandes, "A Physiologically-based
  Model for Simulation of Color Vision Deficiency" (IEEE TVCG 15(6), 2009), applied to
  linear RGB.
"""

import json
import os
import subprocess
import sys
import tempfile
from collections import Counter

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "window"))
import pngtool  # noqa: E402
import window_test as wt  # noqa: E402

MIN_TEXT, MIN_LARGE, MIN_CELLS, MIN_MARK = 4.5, 3.0, 3.0, 3.0
MIN_INK = 3          # pixels of one colour before it may count as a text's strokes
INK_TOLERANCE = 40   # per channel, between the measured and the scene's text colour

# Linear RGB -> linear RGB, Machado et al. 2009, severity 1.0.
VISIONS = {
    "normal": None,
    "protanopia": ((0.152286, 1.052583, -0.204868),
                   (0.114503, 0.786281, 0.099216),
                   (-0.003882, -0.048116, 1.051998)),
    "deuteranopia": ((0.367322, 0.860646, -0.227968),
                     (0.280085, 0.672501, 0.047413),
                     (-0.011820, 0.042940, 0.968881)),
    "tritanopia": ((1.255528, -0.076749, -0.178779),
                   (-0.078411, 0.930809, 0.147602),
                   (0.004733, 0.691367, 0.303900)),
}
SHORT = {"normal": "normal", "protanopia": "protan", "deuteranopia": "deutan", "tritanopia": "tritan"}
STATES = ("plain", "traced", "revealed", "answer")


def linear(v):
    v /= 255
    return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4


def encoded(v):
    v = min(1.0, max(0.0, v))
    return round(255 * (v * 12.92 if v <= 0.0031308 else 1.055 * v ** (1 / 2.4) - 0.055))


def seen(rgb, vision):
    """Linear RGB of a colour as a player with `vision` sees it."""
    lin = [linear(c) for c in rgb[:3]]
    m = VISIONS[vision]
    if m is None:
        return lin
    return [min(1.0, max(0.0, sum(m[i][k] * lin[k] for k in range(3)))) for i in range(3)]


def luminance(rgb, vision="normal"):
    r, g, b = seen(rgb, vision)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b, vision="normal"):
    la, lb = luminance(a, vision), luminance(b, vision)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def pixels_in(img, box, inset=0):
    x0, y0, x1, y1 = box
    x0, y0 = max(0, int(round(x0 + inset))), max(0, int(round(y0 + inset)))
    x1, y1 = min(img.width, int(round(x1 - inset))), min(img.height, int(round(y1 - inset)))
    for y in range(y0, y1):
        row = img.rows[y]
        for x in range(x0, x1):
            yield (row[3 * x], row[3 * x + 1], row[3 * x + 2])


# ---- the session ----

def chain_avoiding(cells):
    """Three adjacent cells, none of them in `cells`: a trace beside a revealed cell."""
    free = [(r, c) for r in range(5) for c in range(5) if (r, c) not in cells]
    for a in free:
        for b in wt.neighbours(*a):
            for c in wt.neighbours(*b):
                if b in free and c in free and c != a:
                    return [a, b, c]
    raise AssertionError("no free chain")


def script_for(path, word, hinted, daily_word):
    """Every screen, in one session: each `shot` follows a dump of the state it shows."""
    cell = wt.cell_name
    aside = chain_avoiding(hinted)
    return ["start", "shot title",
            "click StartScene.btnPlay", "shot home",
            "click HomeScene.btnAnto", "shot definition",
            "click Requests.btnOK", "press " + cell(path[0])] + ["slide " + cell(c) for c in path[1:-1]] + [
            "dump", "shot trace", "release",
            "set TOTAL_COIN 100", "click GameFace.btnHint", "shot hint-offer",
            "click Requests.btnOK", "wait 0.5", "dump", "shot revealed",
            "press " + cell(aside[0])] + ["slide " + cell(c) for c in aside[1:]] + [
            "dump", "shot trace-and-hint", "release", "wait 0.5",
            "click GameFace.btnSettings", "shot settings", "click Settings.btnClose",
            "trace " + word, "dump", "shot answer",
            "wait 3", "shot complete",
            "click Success.btnHome", "click HomeScene.btnDaily", "trace " + daily_word, "wait 3", "shot daily"]


def probe_hint(binary, lines):
    """The cells the first hint reveals, from the headless driver (the same seed, the same script)."""
    p = subprocess.run([binary, "--script", "-"] + wt.COMMON, input="\n".join(lines + ["dump"]) + "\n",
                       capture_output=True, text=True, timeout=60)
    return [tuple(c) for c in json.loads(p.stdout.strip().splitlines()[-1])["hinted"]]


def run_session(walker, pairtrace, outdir):
    _, path, word = wt.probe_level(pairtrace)
    hinted = probe_hint(pairtrace, wt.TO_LEVEL + ["click Requests.btnOK", "set TOTAL_COIN 100",
                                                  "click GameFace.btnHint", "click Requests.btnOK", "wait 0.5"])
    lines = script_for(path, word, hinted, wt.probe_daily(pairtrace))
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write("\n".join(lines) + "\n")
        script = f.name
    try:
        p = subprocess.run([walker, outdir, "--script", script] + wt.COMMON,
                           capture_output=True, text=True, timeout=90)
    finally:
        os.unlink(script)
    if p.returncode != 0:
        refused = [ln for ln in p.stdout.splitlines() if ln.startswith('{"error"')]
        raise RuntimeError(f"scene_walk failed ({p.returncode}): {' '.join(refused)} {p.stderr.strip()[-600:]}")
    shots, last_dump = [], None
    for line in p.stdout.splitlines():
        if not line.startswith("{"):
            continue
        d = json.loads(line)
        if "shot" in d:
            d["state"] = last_dump
            shots.append(d)
            last_dump = None
        else:
            last_dump = d
    return shots, path


# ---- measuring ----

def measure_text(img, t):
    pixels = [p for box in t["lines"] for p in pixels_in(img, box)]
    if not pixels:
        return None
    counts = Counter(pixels)
    bg = counts.most_common(1)[0][0]
    inks = [c for c, n in counts.items() if n >= MIN_INK and c != bg]
    if not inks:
        return {"bg": bg, "ink": None}
    ink = max(inks, key=lambda c: contrast(c, bg))
    return {"bg": bg, "ink": ink}


def is_large(t, dpi):
    pt = t["size"] * 72 / dpi
    return pt >= 18 or (t["bold"] and pt >= 14)


def edge_band(img, box, d0, d1):
    """The commonest colour between d0 and d1 pixels inside the box's border (outside when
    negative), along the middle half of each side: clear of rounded corners and the letter."""
    x0, y0, x1, y1 = box
    qw, qh = (x1 - x0) / 4, (y1 - y0) / 4
    band = Counter()
    band.update(pixels_in(img, (x0 + qw, y0 + d0, x1 - qw, y0 + d1)))
    band.update(pixels_in(img, (x0 + qw, y1 - d1, x1 - qw, y1 - d0)))
    band.update(pixels_in(img, (x0 + d0, y0 + qh, x0 + d1, y1 - qh)))
    band.update(pixels_in(img, (x1 - d1, y0 + qh, x1 - d0, y1 - qh)))
    return band.most_common(1)[0][0]


def cell_look(img, box):
    """A cell's fill (its middle), edge (2 to 4 pixels inside) and surround (2 to 4 outside)."""
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    fill = Counter(pixels_in(img, (x0 + 0.2 * w, y0 + 0.2 * h, x1 - 0.2 * w, y1 - 0.2 * h))).most_common(1)[0][0]
    return fill, edge_band(img, box, 2, 4), edge_band(img, box, -4, -2)


def has_mark(look, vision):
    """A border that shows as a shape: it stands out from the fill inside and from what is around."""
    fill, edge, around = look
    return contrast(edge, fill, vision) >= MIN_MARK and contrast(edge, around, vision) >= MIN_MARK


def state_of(shot, cell_rc, path):
    st = shot["state"]
    if st is None:
        return None
    if shot["shot"] == "answer":
        return "answer" if cell_rc in path else "plain"
    if cell_rc in [tuple(c) for c in st["trace"]]:
        return "traced"
    if cell_rc in [tuple(c) for c in st["hinted"]]:
        return "revealed"
    return "plain"


class Report:
    def __init__(self):
        self.failures = []
        self.lines = []
        self.screen_minima = {}  # screen -> vision -> (lowest ratio over its threshold, the ratio, threshold)
        self.pairs = {}  # (text colour, background, threshold) -> screens
        self.cell_pairs = {}  # (state, state) -> vision -> (ratio, how told apart)

    def out(self, s=""):
        self.lines.append(s)

    def fail(self, s):
        self.failures.append(s)


def label_of(t):
    parts = t["path"].split("/")
    name = "/".join(parts[-2:]) if parts[-1] in ("Label", "Letter", "Example") else parts[-1]
    return f"{name} {t['text'][:20]!r}"


def check_texts(rep, shot, img):
    """One line per colour pair on the screen: its figures per vision and the texts drawn in it."""
    groups, behind = {}, 0
    for t in shot["texts"]:
        if t["covered"]:
            behind += 1
            continue
        label = label_of(t)
        m = measure_text(img, t)
        if m is None or m["ink"] is None:
            rep.fail(f"{shot['shot']}: {label}: no text found in its box")
            continue
        want = t["colour"][:3]
        if any(abs(a - b) > INK_TOLERANCE for a, b in zip(m["ink"], want)):
            rep.fail(f"{shot['shot']}: {label}: strokes measured {m['ink']}, the scene draws {tuple(want)}: "
                     "the box holds something else")
        need = MIN_LARGE if is_large(t, shot["dpi"]) else MIN_TEXT
        groups.setdefault((m["ink"], m["bg"], need), []).append(label)
    minima = rep.screen_minima.setdefault(shot["shot"], {})
    rep.out(f"== {shot['shot']}: texts" + (f" ({behind} behind a panel's dim, not read)" if behind else ""))
    for (ink, bg, need), labels in groups.items():
        ratios = {v: contrast(ink, bg, v) for v in VISIONS}
        rep.pairs.setdefault((ink, bg, need), set()).add(shot["shot"])
        figures = "  ".join(f"{SHORT[v]} {ratios[v]:5.2f}" + ("!" if ratios[v] < need else " ") for v in VISIONS)
        more = f" and {len(labels) - 2} more" if len(labels) > 2 else ""
        rep.out(f"   {figures}  needs {need}: {ink} on {bg}: {', '.join(labels[:2])}{more}")
        for v, r in ratios.items():
            if r < need:
                rep.fail(f"{shot['shot']}: {', '.join(labels[:2])}{more}: {r:.2f}:1 {v}, needs {need}:1 "
                         f"(text {ink} on {bg})")
            if v not in minima or r / need < minima[v][0]:
                minima[v] = (r / need, r, need)


def check_cells(rep, shots, imgs, path):
    looks = {s: Counter() for s in STATES}
    for shot in shots:
        img = imgs[shot["shot"]]
        for c in shot["cells"]:
            r, k = (int(v) for v in c["name"].split("_")[1:3])
            st = state_of(shot, (r, k), path)
            if st:
                looks[st][cell_look(img, c["box"])] += 1
    rep.out("== cells: fill, edge, border mark; where a state's cells differ, each look is listed")
    chosen = {}
    for st in STATES:
        if not looks[st]:
            rep.fail(f"cells: no {st} cell in any screenshot")
            continue
        for (fill, edge, around), n in looks[st].most_common():
            rep.out(f"   {st:9} fill {fill} edge {edge} around {around}: {n} cells")
        if len(looks[st]) > 1:
            rep.fail(f"cells: {st} cells do not all look alike: {dict(looks[st])}")
        chosen[st] = looks[st].most_common(1)[0][0]
    rep.out(f"== cell pairs (need {MIN_CELLS}:1 lightness, or a border mark on one only)   "
            + "  ".join(f"{SHORT[v]:>13}" for v in VISIONS))
    states = [s for s in STATES if s in chosen]
    for i, a in enumerate(states):
        for b in states[i + 1:]:
            cells = []
            for v in VISIONS:
                ratio = contrast(chosen[a][0], chosen[b][0], v)
                ma, mb = has_mark(chosen[a], v), has_mark(chosen[b], v)
                ok = ratio >= MIN_CELLS or ma != mb
                how = "light" if ratio >= MIN_CELLS else "mark" if ma != mb else "NONE"
                cells.append(f"{ratio:5.2f} {how:5}" + (" " if ok else "!"))
                rep.cell_pairs.setdefault((a, b), {})[v] = (ratio, how)
                if not ok:
                    rep.fail(f"cells: {a} and {b}: {ratio:.2f}:1 {v} and no mark on one only")
            rep.out(f"   {a + ' / ' + b:20} " + "  ".join(cells))
    for st, look in chosen.items():
        fill, edge, around = look
        rep.out(f"   {st:9} border: " + "  ".join(
            f"{SHORT[v]} {contrast(edge, fill, v):.2f}/{contrast(edge, around, v):.2f}"
            + ("" if has_mark(look, v) else " none") for v in VISIONS) + "  (edge against fill / around)")
    return chosen


def write_visions(imgs, outdir):
    for name, img in imgs.items():
        for v in VISIONS:
            if VISIONS[v] is None:
                continue
            cache, rows = {}, []
            for row in img.rows:
                out = bytearray(len(row))
                for i in range(0, len(row), 3):
                    px = row[i:i + 3]
                    if px not in cache:
                        cache[px] = bytes(encoded(c) for c in seen(tuple(px), v))
                    out[i:i + 3] = cache[px]
                rows.append(bytes(out))
            with open(os.path.join(outdir, f"{name}-{v}.png"), "wb") as f:
                f.write(pngtool.encode(pngtool.Image(img.width, img.height, rows)))


def markdown(rep):
    """The README's tables: each text colour on its background, and each pair of cell states."""
    head = "| " + " | ".join(VISIONS) + " |"
    out = ["| Text on background | Screens | Needs " + head, "|---|---|---" + "|---" * len(VISIONS) + "|"]
    for (ink, bg, need), screens in sorted(rep.pairs.items(), key=lambda kv: contrast(kv[0][0], kv[0][1])):
        rgb = lambda c: "#%02x%02x%02x" % c  # noqa: E731
        out.append(f"| {rgb(ink)} on {rgb(bg)} | {', '.join(sorted(screens))} | {need:g} | "
                   + " | ".join(f"{contrast(ink, bg, v):.2f}" for v in VISIONS) + " |")
    out += ["", "| Cell states | Needs " + head, "|---|---" + "|---" * len(VISIONS) + "|"]
    for (a, b), per in rep.cell_pairs.items():
        out.append(f"| {a} / {b} | 3, or a border on one | "
                   + " | ".join(f"{per[v][0]:.2f}" + (" + border" if per[v][1] == "mark" else "") for v in VISIONS)
                   + " |")
    return "\n".join(out)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if len(args) != 3:
        print(__doc__)
        return 2
    if not os.environ.get("PAIRTRACE_UNDER_XVFB"):
        return wt.rerun_under_xvfb(__file__)
    walker, pairtrace, outdir = (os.path.abspath(a) for a in args)
    os.makedirs(outdir, exist_ok=True)
    shots, path = run_session(walker, pairtrace, outdir)
    imgs = {s["shot"]: pngtool.load(s["png"]) for s in shots}
    rep = Report()
    for shot in shots:
        check_texts(rep, shot, imgs[shot["shot"]])
    check_cells(rep, shots, imgs, path)
    print("\n".join(rep.lines))
    print("== the lowest text contrast of each screen, against the threshold of that text")
    for screen, minima in rep.screen_minima.items():
        print(f"   {screen:15} " + "  ".join(f"{SHORT[v]} {minima[v][1]:5.2f}/{minima[v][2]:g}" for v in VISIONS))
    if "--markdown" in sys.argv:
        print(markdown(rep))
    if "--images" in sys.argv:
        write_visions(imgs, outdir)
        print("simulated visions written to", outdir)
    for f in rep.failures:
        print("FAIL:", f)
    print(f"contrast: {len(shots)} screens, {sum(len(s['texts']) for s in shots)} texts, "
          f"{len(rep.failures)} failures")
    return 1 if rep.failures or not shots else 0


if __name__ == "__main__":
    sys.exit(main())
