#!/usr/bin/env python3
"""Draws the engine's embedded-data resources into assets/engine/__ASSET__/.

The build registers a file "__ASSET__/<name>.<ext>" under the resource name "__ASSET__:<name>"
(see cmake/EngineAssets.cmake). Made here:
  bitmap_nova_system_GraphicLogo.png          100 x 100, the engine logo
  bitmap_nova_system_GraphicVirtualInput.png  399 x 183, the buttons of an on-screen game pad
  file_nova_system_VirtualInputData.txt       where each button lies in that picture

Usage: python3 tools/make_system_assets.py [output folder]
"""

import math
import os
import sys

from make_engine_assets import ROOT, logo, write_png

# name, x, y, width, height: one line per region of the pad picture, in this order.
PAD_REGIONS = [
    ("base", 266, 46, 84, 84),
    ("thumb", 266, 131, 52, 52),
    ("a", 0, 0, 132, 45),
    ("b", 0, 46, 132, 45),
    ("c", 0, 92, 132, 45),
    ("down", 0, 138, 132, 45),
    ("left", 133, 0, 132, 45),
    ("right", 133, 46, 132, 45),
    ("up", 133, 92, 132, 45),
    ("x", 266, 0, 132, 45),
    ("y", 133, 138, 132, 45),
]
PAD_WIDTH, PAD_HEIGHT = 399, 183


def region_text():
    return "".join(f"{n} = {x} {y} {w} {h}\n" for n, x, y, w, h in PAD_REGIONS).encode("ascii")


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


# Letters as strokes in a unit box (x right, y down).
LETTERS = {
    "a": [[(0, 1), (0.5, 0), (1, 1)], [(0.22, 0.6), (0.78, 0.6)]],
    "b": [[(0.1, 0), (0.1, 1)],
          [(0.1, 0), (0.6, 0), (0.82, 0.1), (0.82, 0.38), (0.6, 0.48), (0.1, 0.48)],
          [(0.1, 0.48), (0.65, 0.48), (0.9, 0.6), (0.9, 0.88), (0.65, 1), (0.1, 1)]],
    "c": [[(0.55 + 0.45 * math.cos(math.radians(a)), 0.5 - 0.5 * math.sin(math.radians(a)))
           for a in range(40, 330, 10)]],
    "x": [[(0, 0), (1, 1)], [(1, 0), (0, 1)]],
    "y": [[(0, 0), (0.5, 0.5), (1, 0)], [(0.5, 0.5), (0.5, 1)]],
}
# Arrows as filled triangles in a unit box, pointing the way of the button.
ARROWS = {
    "up": [(0.5, 0), (1, 1), (0, 1)],
    "down": [(0, 0), (1, 0), (0.5, 1)],
    "left": [(0, 0.5), (1, 0), (1, 1)],
    "right": [(0, 0), (1, 0.5), (0, 1)],
}


def in_triangle(points, x, y):
    (x1, y1), (x2, y2), (x3, y3) = points
    d1 = (x - x2) * (y1 - y2) - (x1 - x2) * (y - y2)
    d2 = (x - x3) * (y2 - y3) - (x2 - x3) * (y - y3)
    d3 = (x - x1) * (y3 - y1) - (x3 - x1) * (y - y1)
    negative = d1 < 0 or d2 < 0 or d3 < 0
    positive = d1 > 0 or d2 > 0 or d3 > 0
    return not (negative and positive)


def button_colour(name, w, h, x, y):
    """The colour of a point (x, y) inside a w x h button, or None outside it."""
    radius = 10
    cx = min(max(x, radius), w - radius)
    cy = min(max(y, radius), h - radius)
    edge = radius - math.hypot(x - cx, y - cy)
    if edge < 0:
        return None
    # The glyph: a 20 x 24 box in the middle.
    gx, gy = (x - (w / 2 - 10)) / 20, (y - (h / 2 - 12)) / 24
    glyph = False
    if name in LETTERS:
        for stroke in LETTERS[name]:
            for (ax, ay), (bx, by) in zip(stroke, stroke[1:]):
                if segment_distance(gx * 20, gy * 24, ax * 20, ay * 24, bx * 20, by * 24) < 2.2:
                    glyph = True
    elif name in ARROWS:
        glyph = in_triangle(ARROWS[name], gx, gy)
    if glyph:
        return (250, 250, 250, 255)
    if edge < 2:
        return (200, 204, 214, 230)
    shade = int(96 - 40 * y / h)
    return (shade, shade, shade + 12, 200)


def round_colour(name, size, x, y):
    r = size / 2
    d = math.hypot(x - r, y - r)
    if d > r:
        return None
    if name == "thumb":
        return (236, 238, 244, 230) if d > r - 3 else (150, 154, 166, 220)
    return (200, 204, 214, 200) if d > r - 3 else (60, 62, 70, 120)


def pad():
    samples = 3
    pixels = [[(0, 0, 0, 0)] * PAD_WIDTH for _ in range(PAD_HEIGHT)]
    for name, left, top, w, h in PAD_REGIONS:
        for py in range(top, top + h):
            for px in range(left, left + w):
                r = g = b = a = 0
                for sy in range(samples):
                    for sx in range(samples):
                        x = px - left + (sx + 0.5) / samples
                        y = py - top + (sy + 0.5) / samples
                        if name in ("base", "thumb"):
                            colour = round_colour(name, w, x, y)
                        else:
                            colour = button_colour(name, w, h, x, y)
                        if colour:
                            r += colour[0] * colour[3]
                            g += colour[1] * colour[3]
                            b += colour[2] * colour[3]
                            a += colour[3]
                n = samples * samples
                pixels[py][px] = (r // a, g // a, b // a, a // n) if a else (0, 0, 0, 0)
    return pixels


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "engine")
    folder = os.path.join(out, "__ASSET__")
    write_png(os.path.join(folder, "bitmap_nova_system_GraphicLogo.png"), 100, 100, logo(100))
    write_png(os.path.join(folder, "bitmap_nova_system_GraphicVirtualInput.png"), PAD_WIDTH, PAD_HEIGHT, pad())
    with open(os.path.join(folder, "file_nova_system_VirtualInputData.txt"), "wb") as f:
        f.write(region_text())


if __name__ == "__main__":
    main()
