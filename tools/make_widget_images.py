#!/usr/bin/env python3
"""Draws the UI toolkit's default widget images into assets/engine/nova/nova-ui/img/ (the 9-slice
panels there, chrome_flat.png among them, are drawn by make_engine_assets.py).

The build embeds them under their path keys ("nova/nova-ui/img/button.png") and also under the
resource names of their image classes ("__ASSET__:image___ASSET__nova_nova_ui_img_button_png",
see cmake/EngineAssets.cmake). Every picture is a crisp pixel map: buttons and panels are shapes
(a mask) painted with a one-pixel black outline, a bevel and a fill; marks are drawn pixel by pixel.

Usage: python3 tools/make_widget_images.py [output folder]
"""

import os
import sys

from make_engine_assets import ROOT, write_png

CLEAR = (0, 0, 0, 0)
BLACK = 0x000000
WHITE = 0xFFFFFF


def rgb(colour, alpha=255):
    return ((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF, alpha)


def blank(width, height):
    return [[CLEAR] * width for _ in range(height)]


def paint_shape(mask, fill, light, dark, open_bottom=False):
    """One frame from a mask (rows of booleans): pixels of the shape next to its outside are the
    black outline; pixels next to the outline above or left of them take `light`, below or right
    `dark` (dark wins where both meet); the rest takes `fill`. With `open_bottom` the image's lower
    edge counts as inside, so the shape has no outline there."""
    height, width = len(mask), len(mask[0])

    def inside(x, y):
        if y >= height and open_bottom and 0 <= x < width:
            return True
        return 0 <= x < width and 0 <= y < height and mask[y][x]

    def outline(x, y):
        if not inside(x, y) or y >= height:
            return False
        return not all(inside(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))

    frame = blank(width, height)
    for y in range(height):
        for x in range(width):
            if not inside(x, y):
                continue
            if outline(x, y):
                frame[y][x] = rgb(BLACK)
            elif light is not None and dark is not None and (outline(x + 1, y) or outline(x, y + 1)):
                frame[y][x] = rgb(dark)
            elif light is not None and (outline(x - 1, y) or outline(x, y - 1)):
                frame[y][x] = rgb(light)
            else:
                frame[y][x] = rgb(fill)
    return frame


def mask_of(width, height, test):
    return [[bool(test(x, y)) for x in range(width)] for y in range(height)]


def rounded(size, corners=("tl", "tr", "bl", "br")):
    """A square whose named corners are cut by three pixels each (the corner and its two
    neighbours), which reads as a rounded corner at this size."""
    last = size - 1
    cut = set()
    for corner in corners:
        cx = 0 if corner[1] == "l" else last
        cy = 0 if corner[0] == "t" else last
        sx = 1 if cx == 0 else -1
        sy = 1 if cy == 0 else -1
        cut |= {(cx, cy), (cx + sx, cy), (cx, cy + sy)}
    return mask_of(size, size, lambda x, y: (x, y) not in cut)


def square(size):
    return mask_of(size, size, lambda x, y: True)


def arrow(direction, size=18):
    """A square base half the frame deep with a triangle on it pointing `direction`; drawn for
    "up" and turned for the others."""
    half = size // 2

    def up(x, y):
        if y >= half:  # the base: the middle two thirds of the width
            return 3 <= x < size - 3
        # the triangle: one pixel at the tip row widening to the full width at its base
        spread = (y + 1) * size / (2 * half)
        return abs(x + 0.5 - size / 2) <= spread

    turn = {
        "up": lambda x, y: up(x, y),
        "down": lambda x, y: up(x, size - 1 - y),
        "left": lambda x, y: up(y, x),
        "right": lambda x, y: up(y, size - 1 - x),
    }[direction]
    return mask_of(size, size, turn)


# The three looks of a button: (fill, light bevel, dark bevel).
NORMAL = (0xC5C5C5, 0xF6F6F6, 0x8F8F8F)
HIGHLIGHT = (0xDEDEDE, 0xFFFFFF, 0xA7A7A7)


def raised(mask, look):
    fill, light, dark = look
    return paint_shape(mask, fill, light, dark)


def sunken(mask, look):
    fill, light, dark = look
    return paint_shape(mask, fill, dark, light)


def three_states(mask):
    return raised(mask, NORMAL) + raised(mask, HIGHLIGHT) + sunken(mask, NORMAL)


def button_toggle():
    mask = rounded(18)
    return three_states(mask) + sunken(mask, NORMAL) + sunken(mask, HIGHLIGHT) + sunken(mask, NORMAL)


def box():
    return paint_shape(square(16), WHITE, None, None)


def check_box():
    """A white box in a sunken frame of two rings."""
    frame = blank(16, 16)
    for y in range(16):
        for x in range(16):
            if x == 15 or y == 15:
                colour = WHITE
            elif x == 0 or y == 0:
                colour = 0x3E3E3E
            elif x == 14 or y == 14:
                colour = 0xD4D0C8
            elif x == 1 or y == 1:
                colour = BLACK
            else:
                colour = WHITE
            frame[y][x] = rgb(colour)
    return frame


CHECK_MARK = [
    "................",
    "................",
    "................",
    "...........###..",
    "...........###..",
    "..........###...",
    ".........###....",
    "..##....###.....",
    "..###..###......",
    "...######.......",
    "....#####.......",
    ".....###........",
    "................",
    "................",
    "................",
    "................",
]


def pixel_map(rows, colours):
    return [[CLEAR if c == "." else rgb(colours[c]) for c in row] for row in rows]


def radio():
    """A white disc; its rim black inside grey at the top left and lighter grey at the bottom
    right; the corners clear."""
    centre, radius = 5, 5.4
    disc = mask_of(11, 11, lambda x, y: (x - centre) ** 2 + (y - centre) ** 2 <= radius * radius)

    def on_disc(x, y):
        return 0 <= x < 11 and 0 <= y < 11 and disc[y][x]

    def rim(x, y):
        return on_disc(x, y) and not all(on_disc(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))

    frame = blank(11, 11)
    for y in range(11):
        for x in range(11):
            if not on_disc(x, y):
                continue
            top_left = (x - centre) + (y - centre) < 0
            if rim(x, y):
                colour = 0x808080 if top_left else 0xB5B5B5
            elif top_left and any(rim(x + dx, y + dy) for dx, dy in ((-1, 0), (0, -1))):
                colour = BLACK
            else:
                colour = WHITE
            frame[y][x] = rgb(colour)
    return frame


def radio_dot():
    """A dot five pixels across, centred: a 5 x 5 square without its corners."""
    def dot(x, y):
        dx, dy = abs(x - 5), abs(y - 5)
        return dx <= 2 and dy <= 2 and not (dx == 2 and dy == 2)
    return [[rgb(BLACK) if dot(x, y) else CLEAR for x in range(11)] for y in range(11)]


def tab():
    return paint_shape(rounded(18, ("tl", "tr")), 0x8C8C8C, 0xD1D1D1, 0x4C4C4C, open_bottom=True)


def tab_back():
    mask = rounded(18, ("tl", "tr"))
    mask[17] = [False] * 18
    frame = paint_shape(mask[:17], 0x6C6C6C, 0x8C8C8C, 0x4C4C4C, open_bottom=True)
    return frame + [[CLEAR] * 18]


def dropdown_mark():
    """Rows 10, 8, 6, 4 and 2 pixels wide, centred; the last row clear."""
    return [[rgb(BLACK) if y < 5 and y <= x < 10 - y else CLEAR for x in range(10)] for y in range(6)]


def solid(width, height, colour):
    return [[rgb(colour)] * width for _ in range(height)]


def plus_mark():
    return [[rgb(BLACK) if 2 <= x <= 3 or 2 <= y <= 3 else CLEAR for x in range(6)] for y in range(6)]


def minus_mark():
    return [[rgb(BLACK) if 2 <= y <= 3 else CLEAR for x in range(6)] for y in range(6)]


FINGER = [
    "................",
    "................",
    "................",
    "....XXXX........",
    "...XwwwwXXXXXXX.",
    "..XwwwwwwwwwwwwX",
    ".XwwwwwwXXXXXXX.",
    ".XwwwwwwwwX.....",
    ".XgwwwwXXX......",
    ".XgwwwwwwwX.....",
    ".XggwwwXXX......",
    ".XggwwwwwX......",
    "..XggwXXX.......",
    "...XXXX.........",
    "................",
    "................",
]


def finger(scale):
    small = pixel_map(FINGER, {"X": BLACK, "w": WHITE, "g": 0xB4B4B4})
    return [[pixel for pixel in row for _ in range(scale)] for row in small for _ in range(scale)]


def tooltip_arrow():
    """Four 15 x 15 white triangles side by side pointing right, down, left, up: the base along
    the edge opposite the tip, the tip eight pixels from it in the middle (64 pixels each)."""
    def right(x, y):
        return x <= 7 and x <= y <= 14 - x

    turns = [
        right,
        lambda x, y: right(y, x),            # down: the base along the top
        lambda x, y: right(14 - x, y),       # left: the base along the right edge
        lambda x, y: right(14 - y, x),       # up: the base along the bottom
    ]
    return [[rgb(WHITE) if turns[x // 15](x % 15, y) else CLEAR for x in range(60)] for y in range(15)]


def images():
    return {
        "button.png": three_states(rounded(18)),
        "button_toggle.png": button_toggle(),
        "button_thin.png": three_states(square(18)),
        "button_arrow_up.png": three_states(arrow("up")),
        "button_arrow_down.png": three_states(arrow("down")),
        "button_arrow_left.png": three_states(arrow("left")),
        "button_arrow_right.png": three_states(arrow("right")),
        "box.png": box(),
        "check_box.png": check_box(),
        "check_mark.png": pixel_map(CHECK_MARK, {"#": BLACK}),
        "radio.png": radio(),
        "radio_dot.png": radio_dot(),
        "tab.png": tab(),
        "tab_back.png": tab_back(),
        "dropdown_mark.png": dropdown_mark(),
        "hilight.png": solid(5, 5, 0x3399FF),
        "invis.png": blank(5, 5),
        "plus_mark.png": plus_mark(),
        "minus_mark.png": minus_mark(),
        "finger_small.png": finger(1),
        "finger_big.png": finger(2),
        "tooltip_arrow.png": tooltip_arrow(),
    }


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "engine", "nova", "nova-ui", "img")
    opaque = lambda rows: sum(1 for row in rows for pixel in row if pixel[3])
    made = images()
    assert opaque(made["check_mark.png"]) == 37
    assert opaque(made["tooltip_arrow.png"]) == 4 * 64
    for name, rows in made.items():
        assert len({len(row) for row in rows}) == 1, name
        write_png(os.path.join(out, name), len(rows[0]), len(rows), rows)


if __name__ == "__main__":
    main()
