#!/usr/bin/env python3
"""Draws the debugger overlay's 23 icons into assets/engine/__ASSET__/.

Each icon is registered under "__ASSET__:bitmap_<class path with '_' for '.'>" (see
cmake/EngineAssets.cmake). Most are white shapes on a clear ground: crisp ones are pixel maps,
round or slanted ones are shapes sampled 8 x 8 times a pixel for soft edges.

Usage: python3 tools/make_debug_icons.py [output folder]
"""

import math
import os
import sys

from make_engine_assets import LOGO, ROOT, inside, write_png

WHITE = (255, 255, 255)
CLEAR = (0, 0, 0, 0)


def pixel_map(rows, colours=None):
    """rows: strings; '#' is opaque white, '.' clear, other characters look up `colours`."""
    colours = dict(colours or {})
    colours.setdefault("#", WHITE + (255,))
    return [[CLEAR if c == "." else colours[c] for c in row] for row in rows]


def sampled(width, height, shapes, samples=8):
    """shapes: (test(x, y) -> bool, (r, g, b)) painted in order, the last hit wins."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            r = g = b = a = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = px + (sx + 0.5) / samples
                    y = py + (sy + 0.5) / samples
                    hit = None
                    for test, colour in shapes:
                        if test(x, y):
                            hit = colour
                    if hit:
                        r += hit[0]
                        g += hit[1]
                        b += hit[2]
                        a += 1
            n = samples * samples
            row.append((r // a, g // a, b // a, 255 * a // n) if a else CLEAR)
        rows.append(row)
    return rows


def polygon(points):
    return lambda x, y: inside(points, x, y)


def segment(ax, ay, bx, by, width):
    def test(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (ax + t * dx), y - (ay + t * dy)) <= width / 2
    return test


def ring(cx, cy, radius, width, start=0.0, end=360.0):
    """An arc from `start` to `end` degrees, counted clockwise from the right (y points down)."""
    def test(x, y):
        if abs(math.hypot(x - cx, y - cy) - radius) > width / 2:
            return False
        angle = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return start <= angle <= end or start <= angle + 360 <= end
    return test


def mirror_x(rows):
    return [list(reversed(row)) for row in rows]


def arrow_left():
    return sampled(11, 11, [(polygon([(0, 5.5), (11, 0), (11, 11)]), WHITE)])


def bitmap_log():
    # The head: an ellipse along the brush's slant at the lower left.
    cx, cy, along, across = 3.2, 7.8, 3.3, 1.9

    def head(x, y):
        u = ((x - cx) - (y - cy)) / math.sqrt(2)
        v = ((x - cx) + (y - cy)) / math.sqrt(2)
        return (u / along) ** 2 + (v / across) ** 2 <= 1

    return sampled(11, 11, [(segment(10.2, 0.8, 5.0, 6.0, 1.3), WHITE), (head, WHITE)])


def close_button():
    return sampled(8, 8, [(segment(1, 1, 7, 7, 1.6), WHITE), (segment(7, 1, 1, 7, 1.6), WHITE)])


CONSOLE = [
    "...........",
    ".##........",
    "..##.......",
    "...##......",
    "....##.....",
    ".....##....",
    "....##.....",
    "...##......",
    "..##.......",
    ".##........",
    "...........",
]


def interactive():
    # A pencil along the diagonal: white body, light grey sharpened wood, dark grey lead.
    def along(x, y):
        return ((10.5 - x) + (y - 0.5)) / math.sqrt(2)  # 0 at the upper right end

    def across(x, y):
        return abs((x - 10.5) + (y - 0.5)) / math.sqrt(2)

    length = 13.4

    def body(x, y):
        t = along(x, y)
        return 0 <= t <= length - 4 and across(x, y) <= 1.7

    def cone(x, y):
        t = along(x, y)
        return length - 4 < t <= length and across(x, y) <= 1.7 * (length - t) / 4

    def lead(x, y):
        t = along(x, y)
        return length - 1.6 < t <= length and across(x, y) <= 1.7 * (length - t) / 4

    return sampled(11, 11, [(body, WHITE), (cone, (0xD2, 0xD2, 0xD2)), (lead, (0x5F, 0x5F, 0x5F))])


def log():
    rows = []
    for y in range(11):
        rows.append("..#######.." if y in (1, 3, 5, 7, 9) else "...........")
    return pixel_map(rows)


def stats():
    bars = [(1, 3), (4, 6), (7, 8)]  # left column, height; each two columns wide, standing on row 9
    rows = []
    for y in range(11):
        row = ""
        for x in range(11):
            on = any(left <= x <= left + 1 and 9 - height < y <= 9 for left, height in bars)
            row += "#" if on else "."
        rows.append(row)
    return pixel_map(rows)


def watch():
    near_white = (0xFF, 0xFD, 0xFD)
    return sampled(11, 11, [(ring(4.3, 4.3, 3.1, 1.4), near_white), (segment(6.8, 6.8, 10, 10, 2.0), near_white)])


DRAW_DEBUG = [
    "...########",
    "..##.....##",
    ".#.#....#.#",
    "########..#",
    "#..#...#..#",
    "#..#...#..#",
    "#..#...#..#",
    "#..#####..#",
    "#.#....#.#.",
    "##.....##..",
    "########...",
]


def nova():
    colours = {0x3641FF: 0x3B41FF}  # the icon's blue is a shade lighter than the vector logo's
    shapes = []
    for colour, points in LOGO:
        colour = colours.get(colour, colour)
        rgb = (colour >> 16, (colour >> 8) & 0xFF, colour & 0xFF)
        shapes.append((polygon([(px * 12 / 100, py * 12 / 100) for px, py in points]), rgb))
    return sampled(12, 12, shapes)


def window_handle():
    # Lines running from lower left to upper right are x + y = constant: black, white, gap.
    rows = []
    for y in range(10):
        row = []
        for x in range(10):
            d = x + y - 9
            if d < 0 or d % 3 == 0:
                row.append(CLEAR)
            elif d % 3 == 1:
                row.append((0, 0, 0, 166))
            else:
                row.append((255, 255, 255, 166))
        rows.append(row)
    return rows


CURSOR_CROSS = ["....." + "#" + "....."] * 5 + ["#" * 11] + ["....." + "#" + "....."] * 5


def eraser():
    # A block turned 45 degrees, its long side along the lower-left to upper-right diagonal.
    cx, cy, half_length, half_width = 5.5, 5.5, 5.6, 2.9

    def coordinates(x, y):
        u = ((x - cx) - (y - cy)) / math.sqrt(2)  # towards the upper right
        v = ((x - cx) + (y - cy)) / math.sqrt(2)  # towards the lower right
        return u, v

    def solid(x, y):
        u, v = coordinates(x, y)
        return 0 <= u <= half_length and abs(v) <= half_width

    def outline(x, y):
        u, v = coordinates(x, y)
        if not (-half_length <= u <= 0 and abs(v) <= half_width):
            return False
        return u <= -half_length + 1 or abs(v) >= half_width - 1 or u >= -1

    near_white = (0xF4, 0xF4, 0xF4)
    return sampled(11, 11, [(solid, near_white), (outline, near_white)])


MOVER = [
    ".....#.....",
    "....###....",
    ".....#.....",
    ".....#.....",
    ".#...#...#.",
    "###########",
    ".#...#...#.",
    ".....#.....",
    ".....#.....",
    "....###....",
    ".....#.....",
]


def transform_rotate():
    return sampled(10, 10, [
        (ring(4.6, 5.0, 3.4, 1.4, 90, 330), WHITE),
        (polygon([(5.4, 3.9), (10.0, 3.9), (7.7, 7.6)]), WHITE),
    ])


def transform_scale_x():
    return sampled(10, 10, [
        (polygon([(2.5, 4.3), (7.5, 4.3), (7.5, 5.7), (2.5, 5.7)]), WHITE),
        (polygon([(0, 5), (3.2, 1.8), (3.2, 8.2)]), WHITE),
        (polygon([(10, 5), (6.8, 1.8), (6.8, 8.2)]), WHITE),
    ])


def transform_scale_xy():
    return sampled(10, 10, [
        (segment(2.5, 2.5, 7.5, 7.5, 1.5), WHITE),
        (polygon([(0, 0), (4.8, 0.4), (0.4, 4.8)]), WHITE),
        (polygon([(10, 10), (5.2, 9.6), (9.6, 5.2)]), WHITE),
    ])


def transform_scale_y():
    return pixel_map([
        "....##....",
        "...####...",
        "..######..",
        ".########.",
        "....##....",
        "....##....",
        ".########.",
        "..######..",
        "...####...",
        "....##....",
    ])


TRANSFORM_TOOL = [
    "........###",
    ".########.#",
    ".#......###",
    ".#.......#.",
    ".#.......#.",
    ".#.......#.",
    ".#.......#.",
    ".#.......#.",
    "###.....###",
    "#.#######.#",
    "###.....###",
]


def corners(quadrant):
    """A 10 x 10 picture from its upper-left 5 x 5 quarter, mirrored into the other three."""
    top = [row + row[::-1] for row in quadrant]
    return pixel_map(top + top[::-1])


MAXIMIZE = ["###..", "##...", "#.#..", "...#.", "....."]
MINIMIZE = ["#....", ".#.#.", "..##.", ".###.", "....."]

ICONS = {
    "nova_system_debug_GraphicArrowLeft": arrow_left,
    "nova_system_debug_GraphicArrowRight": lambda: mirror_x(arrow_left()),
    "nova_system_debug_GraphicBitmapLog": bitmap_log,
    "nova_system_debug_GraphicCloseButton": close_button,
    "nova_system_debug_GraphicConsole": lambda: pixel_map(CONSOLE),
    "nova_system_debug_GraphicInteractive": interactive,
    "nova_system_debug_GraphicLog": log,
    "nova_system_debug_GraphicStats": stats,
    "nova_system_debug_GraphicWatch": watch,
    "nova_system_debug__NxDebugger_GraphicDrawDebug": lambda: pixel_map(DRAW_DEBUG),
    "nova_system_debug__NxDebugger_GraphicNova": nova,
    "nova_system_debug__Window_GraphicWindowHandle": window_handle,
    "nova_system_debug_interaction_tools_GraphicCursorCross": lambda: pixel_map(CURSOR_CROSS),
    "nova_system_debug_interaction_tools__Eraser_GraphicEraserTool": eraser,
    "nova_system_debug_interaction_tools__Mover_GraphicMoverTool": lambda: pixel_map(MOVER),
    # The same pixels as the cross cursor, so the same bytes.
    "nova_system_debug_interaction_tools__Transform_GraphicTransformCursorDefault": lambda: pixel_map(CURSOR_CROSS),
    "nova_system_debug_interaction_tools__Transform_GraphicTransformCursorRotate": transform_rotate,
    "nova_system_debug_interaction_tools__Transform_GraphicTransformCursorScaleX": transform_scale_x,
    "nova_system_debug_interaction_tools__Transform_GraphicTransformCursorScaleXY": transform_scale_xy,
    "nova_system_debug_interaction_tools__Transform_GraphicTransformCursorScaleY": transform_scale_y,
    "nova_system_debug_interaction_tools__Transform_GraphicTransformTool": lambda: pixel_map(TRANSFORM_TOOL),
    "nova_system_debug_stats__Stats_GraphicMaximizeButton": lambda: corners(MAXIMIZE),
    "nova_system_debug_stats__Stats_GraphicMinimizeButton": lambda: corners(MINIMIZE),
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "engine")
    for name, draw in ICONS.items():
        rows = draw()
        write_png(os.path.join(out, "__ASSET__", "bitmap_" + name + ".png"), len(rows[0]), len(rows), rows)


if __name__ == "__main__":
    main()
