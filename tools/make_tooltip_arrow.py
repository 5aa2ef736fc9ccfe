#!/usr/bin/env python3
"""Draws the toolkit tooltip's arrow strip into assets/engine/nova/nova-ui/img/tooltip_arrow.png.

60 x 15: four 15 x 15 frames side by side, pointing right, down, left, up. Each frame holds an
opaque white triangle on a transparent ground: a 15-pixel base on the edge opposite to where it
points and its tip 8 pixels from that edge, in the middle (64 opaque pixels). White, so that the
tooltip's tint gives it its colour.

Usage: python3 tools/make_tooltip_arrow.py
"""

import os

from make_engine_assets import ROOT, write_png

SIDE = 15
CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)


def inside(direction, x, y):
    # depth: distance from the base edge; the triangle narrows by one pixel a side per step.
    depth, across = {
        "right": (x, y),
        "down": (y, x),
        "left": (SIDE - 1 - x, y),
        "up": (SIDE - 1 - y, x),
    }[direction]
    return depth <= SIDE // 2 and depth <= across <= SIDE - 1 - depth


def main():
    directions = ["right", "down", "left", "up"]
    rows = []
    for y in range(SIDE):
        row = []
        for d in directions:
            row += [WHITE if inside(d, x, y) else CLEAR for x in range(SIDE)]
        rows.append(row)
    path = os.path.join(ROOT, "assets", "engine", "nova", "nova-ui", "img", "tooltip_arrow.png")
    write_png(path, SIDE * len(directions), SIDE, rows)


if __name__ == "__main__":
    main()
