#!/usr/bin/env python3
"""Draws the home-screen icons: a corner of the letter board with a traced word.

Usage: make_icons.py OUT_DIR   (writes icon-192.png, icon-512.png, icon-maskable-512.png)

Shapes are drawn from their distance fields (one evaluation a pixel, edges smoothed over a
pixel), so the standard library is enough and a 512-pixel icon takes a few seconds. Edge
coverage comes in a few steps, so an icon needs few colours and fits a small palette PNG.
"""
import math
import os
import struct
import sys
import zlib

BACKGROUND = (24, 28, 44)
TILE = (46, 60, 104)
HIGHLIGHT = (255, 211, 64)
SEGMENT = (255, 128, 32)
# Steps of edge coverage: more than the eye tells apart at icon sizes, few enough colours
# for a palette.
COVER_STEPS = 8


def coverage(dist):
    """How much of the pixel centred at distance `dist` from an edge the shape covers."""
    return round(min(1.0, max(0.0, 0.5 - dist)) * COVER_STEPS) / COVER_STEPS


def rounded_rect_distance(px, py, cx, cy, hw, hh, r):
    qx = abs(px - cx) - hw + r
    qy = abs(py - cy) - hh + r
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def segment_distance(px, py, ax, ay, bx, by, half_width):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy) - half_width


def draw(size, inset, rounded_corners):
    """Returns rows of RGBA bytes. `inset` keeps the artwork inside a maskable safe zone."""
    shapes = []  # (distance function, colour), painted in order
    art = size * (1 - 2 * inset)
    origin = size * inset
    cell = art / 3
    gap = cell * 0.12
    path = [(0, 0), (1, 1), (2, 1)]
    for row in range(3):
        for col in range(3):
            cx = origin + (col + 0.5) * cell
            cy = origin + (row + 0.5) * cell
            colour = HIGHLIGHT if (row, col) in path else TILE
            hw = (cell - gap) / 2
            shapes.append((lambda x, y, cx=cx, cy=cy, hw=hw: rounded_rect_distance(x, y, cx, cy, hw, hw, hw * 0.28),
                           colour))
    centres = [(origin + (c + 0.5) * cell, origin + (r + 0.5) * cell) for r, c in path]
    for (ax, ay), (bx, by) in zip(centres, centres[1:]):
        shapes.append((lambda x, y, ax=ax, ay=ay, bx=bx, by=by:
                       segment_distance(x, y, ax, ay, bx, by, cell * 0.09), SEGMENT))

    outer = size * 0.22 if rounded_corners else 0
    rows = []
    for j in range(size):
        row = bytearray()
        y = j + 0.5
        for i in range(size):
            x = i + 0.5
            r, g, b = BACKGROUND
            for dist, colour in shapes:
                cover = coverage(dist(x, y))
                if cover > 0:
                    r += (colour[0] - r) * cover
                    g += (colour[1] - g) * cover
                    b += (colour[2] - b) * cover
            alpha = 1.0
            if outer:
                alpha = coverage(rounded_rect_distance(x, y, size / 2, size / 2, size / 2, size / 2, outer))
            row += bytes((int(r + 0.5), int(g + 0.5), int(b + 0.5), int(alpha * 255 + 0.5)))
        rows.append(bytes(row))
    return rows


def _filtered(rows, bpp):
    """PNG filter bytes per row: each row takes the filter whose output sums smallest."""
    out = []
    prev = bytes(len(rows[0]))
    for row in rows:
        n = len(row)
        left = bytes(bpp) + row[:n - bpp]
        upleft = bytes(bpp) + prev[:n - bpp]
        cands = [(0, row),
                 (1, bytes((row[i] - left[i]) & 255 for i in range(n))),
                 (2, bytes((row[i] - prev[i]) & 255 for i in range(n))),
                 (3, bytes((row[i] - ((left[i] + prev[i]) >> 1)) & 255 for i in range(n)))]
        paeth = bytearray(n)
        for i in range(n):
            a, b, c = left[i], prev[i], upleft[i]
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
            paeth[i] = (row[i] - pred) & 255
        cands.append((4, bytes(paeth)))
        kind, data = min(cands, key=lambda kd: sum(v if v < 128 else 256 - v for v in kd[1]))
        out.append(bytes([kind]) + data)
        prev = row
    return b"".join(out)


def write_png(path, size, rows):
    """The same pixels in the fewest bytes found: a palette when at most 256 colours are
    used, no alpha channel when every pixel is opaque, and each row's best filter."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    pixels = [[r[i:i + 4] for i in range(0, len(r), 4)] for r in rows]
    opaque = all(p[3] == 255 for row in pixels for p in row)
    candidates = []
    colours = sorted({p for row in pixels for p in row}, key=lambda p: -p[3])  # translucent last
    if len(colours) <= 256:
        index = {p: i for i, p in enumerate(colours)}
        plte = b"".join(p[:3] for p in colours)
        alphas = bytes(p[3] for p in colours).rstrip(b"\xff")
        extra = chunk(b"PLTE", plte) + (chunk(b"tRNS", alphas) if alphas else b"")
        idx_rows = [bytes(index[p] for p in row) for row in pixels]
        for data in (b"".join(b"\x00" + r for r in idx_rows), _filtered(idx_rows, 1)):
            candidates.append((3, extra, data))
    if opaque:
        rgb_rows = [b"".join(p[:3] for p in row) for row in pixels]
        candidates.append((2, b"", _filtered(rgb_rows, 3)))
    else:
        candidates.append((6, b"", _filtered(rows, 4)))
        candidates.append((6, b"", b"".join(b"\x00" + r for r in rows)))
    best = None
    for colour_type, extra, data in candidates:
        png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, colour_type, 0, 0, 0)) +
               extra + chunk(b"IDAT", zlib.compress(data, 9)) + chunk(b"IEND", b""))
        if best is None or len(png) < len(best):
            best = png
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(best)
    os.replace(tmp, path)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_icons.py OUT_DIR")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    big = draw(512, 0.14, True)
    write_png(os.path.join(out, "icon-512.png"), 512, big)
    write_png(os.path.join(out, "icon-192.png"), 192, draw(192, 0.14, True))
    # Maskable: full bleed, artwork within the middle 80% that every mask keeps.
    write_png(os.path.join(out, "icon-maskable-512.png"), 512, draw(512, 0.2, False))


if __name__ == "__main__":
    main()
