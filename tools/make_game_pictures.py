#!/usr/bin/python3
"""Draws every picture of the game into assets/images/ (and the loading art into assets/embedded/).

All of it is drawn here from shapes, gradients and outlines with Cairo (Debian: python3-cairo);
JPEGs are written with Pillow (python3-pil). Lettering uses the game's font (fonts-kaushanscript)
and DejaVu Serif (fonts-dejavu-core) for carved words. The random details (stars, grass, stone
speckles) come from fixed seeds, so a run gives the same pictures every time.

Sizes and places that the game relies on:
- bg.jpg and the loading art are 1920 x 1080; their sign holds an empty bar frame 714 x 46 whose
  top-left corner is (639, 99), tilted -1.45 degrees (clockwise positive, y down).
- the nine target pictures (zidi, spr_tib_1..6, spr_tib_h, spr_tib_h2) share one size, TARGET.
- each grave front hm-N is opaque over its target's resting place (GRAVES below).
- hammer.png holds three 466 x 428 frames side by side, the striking point at (81, 341) in each.
- stars.png holds three 127 x 48 frames side by side; cut-in.png is one pixel high.

Usage: /usr/bin/python3 tools/make_game_pictures.py [repository root]
"""

import io
import math
import os
import random
import sys

import cairo
from PIL import Image

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
IMAGES = os.path.join(ROOT, "assets", "images")
EMBEDDED = os.path.join(ROOT, "assets", "embedded", "__ASSET__")

TARGET = (200, 240)
# (target x, y), (front x, y) of the six graves, in grave order.
GRAVES = [((274, 380), (221, 313)), ((1394, 375), (1334, 308)), ((830, 590), (769, 528)),
          ((273, 825), (214, 762)), ((1383, 825), (1325, 719)), ((819, 1035), (763, 977))]
BAR = (639, 99, 714, 46, -1.45)
INK = (0.14, 0.09, 0.16)
FONT = "Kaushan Script"


def rgb(hexcode, alpha=1.0):
    return ((hexcode >> 16 & 255) / 255, (hexcode >> 8 & 255) / 255, (hexcode & 255) / 255, alpha)


def surface(w, h):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    return s, cairo.Context(s)


def save_png(s, name, folder=IMAGES):
    os.makedirs(folder, exist_ok=True)
    s.write_to_png(os.path.join(folder, name))


def save_jpg(s, name, folder=IMAGES, quality=88):
    os.makedirs(folder, exist_ok=True)
    buf = io.BytesIO()
    s.write_to_png(buf)
    buf.seek(0)
    Image.open(buf).convert("RGB").save(os.path.join(folder, name), "JPEG", quality=quality, optimize=True)


def fill_stroke(c, fill, line=INK, width=5):
    if isinstance(fill, cairo.Pattern):
        c.set_source(fill)
    else:
        c.set_source_rgba(*fill)
    c.fill_preserve()
    c.set_source_rgba(*line)
    c.set_line_width(width)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    c.set_line_cap(cairo.LINE_CAP_ROUND)
    c.stroke()


def vgrad(y0, y1, stops):
    g = cairo.LinearGradient(0, y0, 0, y1)
    for offset, colour in stops:
        g.add_color_stop_rgba(offset, *colour)
    return g


def rgrad(x, y, r0, r1, stops):
    g = cairo.RadialGradient(x, y, r0, x, y, r1)
    for offset, colour in stops:
        g.add_color_stop_rgba(offset, *colour)
    return g


def ellipse(c, x, y, rx, ry):
    c.save()
    c.translate(x, y)
    c.scale(rx, ry)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()


def rounded_rect(c, x, y, w, h, r):
    c.new_sub_path()
    c.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    c.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    c.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    c.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    c.close_path()


def star_path(c, x, y, outer, inner, points=5, turn=-math.pi / 2):
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = turn + i * math.pi / points
        (c.move_to if i == 0 else c.line_to)(x + r * math.cos(a), y + r * math.sin(a))
    c.close_path()


def text(c, words, x, y, size, colour, family=FONT, weight=cairo.FONT_WEIGHT_NORMAL, outline=None,
         outline_width=6, centre=True, angle=0.0):
    c.save()
    c.select_font_face(family, cairo.FONT_SLANT_NORMAL, weight)
    c.set_font_size(size)
    ext = c.text_extents(words)
    c.translate(x, y)
    c.rotate(math.radians(angle))
    ox = -(ext.x_bearing + ext.width / 2) if centre else 0
    oy = -(ext.y_bearing + ext.height / 2) if centre else 0
    c.move_to(ox, oy)
    c.text_path(words)
    if outline:
        c.set_source_rgba(*outline)
        c.set_line_width(outline_width)
        c.set_line_join(cairo.LINE_JOIN_ROUND)
        c.stroke_preserve()
    c.set_source_rgba(*colour)
    c.fill()
    c.restore()


# ---------------------------------------------------------------------------------------------
# The graveyard


def night_sky(c, w, h, horizon, seed):
    rnd = random.Random(seed)
    c.rectangle(0, 0, w, h)
    c.set_source(vgrad(0, horizon, [(0, rgb(0x070a24)), (0.55, rgb(0x1a1745)), (1, rgb(0x3b2a5c))]))
    c.fill()
    for _ in range(260):
        x, y = rnd.uniform(0, w), rnd.uniform(0, horizon * 0.9)
        r = rnd.choice([0.8, 1.0, 1.2, 1.6, 2.2])
        c.arc(x, y, r, 0, 2 * math.pi)
        c.set_source_rgba(1, 1, 0.9, rnd.uniform(0.35, 0.95))
        c.fill()
    for _ in range(6):  # a few twinkles
        x, y = rnd.uniform(60, w - 60), rnd.uniform(30, horizon * 0.6)
        star_path(c, x, y, 7, 1.6, 4, 0)
        c.set_source_rgba(1, 1, 0.85, 0.9)
        c.fill()


def moon(c, x, y, r):
    c.arc(x, y, r * 3.2, 0, 2 * math.pi)
    c.set_source(rgrad(x, y, r * 0.8, r * 3.2, [(0, rgb(0xfff3c0, 0.35)), (1, rgb(0xfff3c0, 0))]))
    c.fill()
    c.arc(x, y, r, 0, 2 * math.pi)
    c.set_source(rgrad(x - r * 0.3, y - r * 0.3, r * 0.1, r * 1.1, [(0, rgb(0xfffbe3)), (1, rgb(0xf0d98a))]))
    c.fill()
    for dx, dy, cr in [(-0.35, -0.2, 0.18), (0.25, 0.3, 0.22), (0.3, -0.4, 0.1), (-0.2, 0.45, 0.12)]:
        c.arc(x + dx * r, y + dy * r, cr * r, 0, 2 * math.pi)
        c.set_source_rgba(*rgb(0xd9bf72, 0.55))
        c.fill()


def hills(c, w, base, colour, seed, height, bumps):
    rnd = random.Random(seed)
    c.move_to(0, base)
    for i in range(bumps + 1):
        x = w * i / bumps
        c.line_to(x, base - rnd.uniform(0.3, 1.0) * height)
    c.line_to(w, base + 400)
    c.line_to(0, base + 400)
    c.close_path()
    c.set_source_rgba(*colour)
    c.fill()


def tree(c, x, y, length, angle, depth, width, rnd):
    if depth == 0 or length < 6:
        return
    x2 = x + length * math.cos(angle)
    y2 = y + length * math.sin(angle)
    c.move_to(x, y)
    c.line_to(x2, y2)
    c.set_line_width(width)
    c.set_line_cap(cairo.LINE_CAP_ROUND)
    c.stroke()
    for spread in (-0.45, 0.4) if depth > 1 else (-0.5, 0.0, 0.5):
        tree(c, x2, y2, length * rnd.uniform(0.62, 0.8), angle + spread + rnd.uniform(-0.25, 0.25), depth - 1,
             width * 0.66, rnd)


def fence(c, x0, x1, top, bottom):
    c.set_source_rgba(*rgb(0x0e0b1c))
    c.rectangle(x0, top + 12, x1 - x0, 6)
    c.rectangle(x0, bottom - 22, x1 - x0, 6)
    c.fill()
    x = x0
    while x < x1:
        c.rectangle(x, top, 5, bottom - top)
        c.move_to(x - 4, top + 2)
        c.line_to(x + 2.5, top - 12)
        c.line_to(x + 9, top + 2)
        c.close_path()
        c.fill()
        x += 26


def distant_stones(c, rnd, count, y0, y1):
    for _ in range(count):
        x = rnd.uniform(0, 1920)
        y = rnd.uniform(y0, y1)
        s = 0.5 + (y - y0) / (y1 - y0) * 0.6
        w, h = 34 * s, 46 * s
        c.set_source_rgba(*rgb(0x25213d))
        if rnd.random() < 0.35:
            c.rectangle(x - 3 * s, y - h - 10 * s, 6 * s, h + 10 * s)
            c.rectangle(x - 14 * s, y - h, 28 * s, 6 * s)
        else:
            c.move_to(x - w / 2, y)
            c.line_to(x - w / 2, y - h + w / 2)
            c.arc(x, y - h + w / 2, w / 2, math.pi, 2 * math.pi)
            c.line_to(x + w / 2, y)
            c.close_path()
        c.fill()


def ground(c, w, h, top, seed):
    rnd = random.Random(seed)
    c.rectangle(0, top, w, h - top)
    c.set_source(vgrad(top, h, [(0, rgb(0x1f2b2a)), (0.35, rgb(0x253a2c)), (1, rgb(0x1b2a1e))]))
    c.fill()
    # A winding dirt path from the gate down to the front.
    c.move_to(880, top)
    c.curve_to(820, top + 200, 1200, top + 350, 930, h)
    c.line_to(1190, h)
    c.curve_to(1400, top + 350, 980, top + 200, 1000, top)
    c.close_path()
    c.set_source(vgrad(top, h, [(0, rgb(0x3a3030, 0.6)), (1, rgb(0x5a4536, 0.75))]))
    c.fill()
    for _ in range(2600):  # grass blades, larger towards the front
        x = rnd.uniform(0, w)
        y = rnd.uniform(top + 10, h)
        s = 0.4 + (y - top) / (h - top) * 1.4
        shade = rnd.uniform(0.6, 1.2)
        c.set_source_rgba(0.16 * shade, 0.3 * shade, 0.18 * shade, 0.8)
        c.move_to(x, y)
        c.curve_to(x + rnd.uniform(-3, 3) * s, y - 6 * s, x + rnd.uniform(-6, 6) * s, y - 10 * s,
                   x + rnd.uniform(-8, 8) * s, y - rnd.uniform(10, 18) * s)
        c.set_line_width(1.4 * s)
        c.stroke()
    for _ in range(40):  # little flowers
        x, y = rnd.uniform(0, w), rnd.uniform(top + 60, h)
        colour = rnd.choice([0xf7d9ff, 0xffe68a, 0xb6e3ff])
        for k in range(5):
            a = k * 2 * math.pi / 5
            c.arc(x + 4 * math.cos(a), y + 4 * math.sin(a), 3, 0, 2 * math.pi)
            c.set_source_rgba(*rgb(colour, 0.8))
            c.fill()
        c.arc(x, y, 2, 0, 2 * math.pi)
        c.set_source_rgba(*rgb(0xffb347))
        c.fill()


def fog(c, w, seed, y0, y1):
    rnd = random.Random(seed)
    for _ in range(26):
        x, y = rnd.uniform(-100, w + 100), rnd.uniform(y0, y1)
        rx, ry = rnd.uniform(180, 360), rnd.uniform(25, 55)
        c.save()
        c.translate(x, y)
        c.scale(rx / ry, 1)
        c.arc(0, 0, ry, 0, 2 * math.pi)
        c.set_source(rgrad(0, 0, 0, ry, [(0, (0.85, 0.85, 1.0, 0.14)), (1, (0.85, 0.85, 1.0, 0))]))
        c.fill()
        c.restore()


def lantern(c, x, y):
    c.arc(x, y, 60, 0, 2 * math.pi)
    c.set_source(rgrad(x, y, 4, 60, [(0, rgb(0xffc766, 0.55)), (1, rgb(0xffc766, 0))]))
    c.fill()
    c.rectangle(x - 3, y + 14, 6, 80)
    c.set_source_rgba(*rgb(0x1a1420))
    c.fill()
    rounded_rect(c, x - 13, y - 16, 26, 32, 5)
    fill_stroke(c, rgb(0xffd27a), rgb(0x1a1420), 4)


def bar_frame(c):
    """The empty frame the progress bar is drawn into, on the sign."""
    x, y, w, h, angle = BAR
    c.save()
    c.translate(x, y + h / 2)
    c.rotate(math.radians(angle))
    rounded_rect(c, -7, -h / 2 - 7, w + 14, h + 14, 10)
    c.set_source_rgba(*rgb(0x5a3a22))
    c.fill()
    c.rectangle(0, -h / 2, w, h)
    c.set_source(vgrad(-h / 2, h / 2, [(0, rgb(0xd8c7a6)), (1, rgb(0xf2e6cc))]))
    c.fill()
    c.rectangle(0, -h / 2, w, h)
    c.set_source_rgba(*rgb(0x2a1a10))
    c.set_line_width(3)
    c.stroke()
    c.restore()


def sign(c):
    """The wooden sign at the top that carries the score line and the progress bar."""
    c.save()
    c.translate(1000, 95)
    c.rotate(math.radians(BAR[4]))
    for rx in (-320, 320):  # ropes up out of the picture
        c.move_to(rx, -60)
        c.line_to(rx + 8, -140)
        c.set_source_rgba(*rgb(0x8a6a3a))
        c.set_line_width(7)
        c.stroke()
    rounded_rect(c, -392, -88, 784, 172, 22)
    fill_stroke(c, vgrad(-88, 84, [(0, rgb(0xe9c98f)), (1, rgb(0xc9a064))]), rgb(0x3a2414), 7)
    rnd = random.Random(7)
    for k in range(9):  # wood grain
        yy = -70 + k * 18 + rnd.uniform(-4, 4)
        c.move_to(-378, yy)
        c.curve_to(-150, yy + rnd.uniform(-6, 6), 150, yy + rnd.uniform(-6, 6), 378, yy)
        c.set_source_rgba(*rgb(0x9a7040, 0.35))
        c.set_line_width(2)
        c.stroke()
    for nx, ny in [(-374, -70), (374, -70), (-374, 66), (374, 66)]:
        c.arc(nx, ny, 6, 0, 2 * math.pi)
        fill_stroke(c, rgb(0x6b6b78), rgb(0x2a2a30), 2)
    c.restore()
    bar_frame(c)


def graveyard(seed, title=False):
    s, c = surface(1920, 1080)
    night_sky(c, 1920, 1080, 520, seed)
    moon(c, 1640 if not title else 300, 190, 92)
    hills(c, 1920, 470, rgb(0x231d40), seed + 1, 90, 9)
    hills(c, 1920, 500, rgb(0x1a1833), seed + 2, 60, 14)
    rnd = random.Random(seed + 3)
    c.set_source_rgba(*rgb(0x0d0a18))
    tree(c, 70, 560, 190, -math.pi / 2 - 0.1, 7, 26, rnd)
    tree(c, 1860, 560, 170, -math.pi / 2 + 0.15, 7, 24, rnd)
    distant_stones(c, rnd, 22, 470, 515)
    fence(c, 0, 1920, 455, 520)
    ground(c, 1920, 1080, 505, seed + 4)
    fog(c, 1920, seed + 5, 500, 640)
    lantern(c, 1760, 610)
    lantern(c, 150, 640)
    return s, c


def make_background():
    s, c = graveyard(11)
    sign(c)
    save_jpg(s, "bg.jpg")


def make_loading_art():
    s, c = graveyard(23, title=True)
    sign(c)
    # A title character peeking over a stone, and the game's name.
    c.save()
    c.translate(1300, 520)
    c.scale(1.6, 1.6)
    tibbo(c, pose="wave")
    c.restore()
    headstone(c, 1170, 830, 460, 300, "round", "PLIM", random.Random(5), rise=90)
    text(c, "Tibbo Plim", 760, 470, 190, rgb(0xffd34d), outline=rgb(0x2a1430), outline_width=16, angle=-4)
    text(c, "loading...", 760, 640, 70, rgb(0xf3e9ff), outline=rgb(0x2a1430), outline_width=8, angle=-4)
    save_jpg(s, "bitmap__Preloader_BG.jpg", EMBEDDED, quality=82)


# ---------------------------------------------------------------------------------------------
# Grave fronts


def headstone(c, x, y, w, h, shape, words, rnd, colour=0x9aa0b4, rise=60):
    """A stone of width w whose shoulders are at y, reaching down by h; its top rises `rise` above."""
    light, dark = rgb(colour), rgb(colour - 0x303030)
    c.new_path()
    if shape == "round":
        c.move_to(x, y + h)
        c.line_to(x, y)
        c.save()
        c.translate(x + w / 2, y)
        c.scale(w / 2, rise)
        c.arc(0, 0, 1, math.pi, 2 * math.pi)
        c.restore()
        c.line_to(x + w, y + h)
    elif shape == "gothic":
        c.move_to(x, y + h)
        c.line_to(x, y)
        c.curve_to(x, y - rise * 0.6, x + w * 0.3, y - rise * 0.8, x + w / 2, y - rise)
        c.curve_to(x + w * 0.7, y - rise * 0.8, x + w, y - rise * 0.6, x + w, y)
        c.line_to(x + w, y + h)
    elif shape == "square":
        c.move_to(x, y + h)
        c.line_to(x, y)
        c.line_to(x + rise, y - rise)
        c.line_to(x + w - rise, y - rise)
        c.line_to(x + w, y)
        c.line_to(x + w, y + h)
    c.close_path()
    body = cairo.LinearGradient(x, y - rise, x + w, y + h)
    body.add_color_stop_rgba(0, *light)
    body.add_color_stop_rgba(1, *dark)
    path = c.copy_path()
    fill_stroke(c, body, INK, 7)
    # Speckles and moss, kept inside the stone.
    c.save()
    c.append_path(path)
    c.clip()
    for _ in range(160):
        c.arc(rnd.uniform(x, x + w), rnd.uniform(y - rise, y + h), rnd.uniform(0.8, 2.4), 0, 2 * math.pi)
        c.set_source_rgba(0.1, 0.1, 0.15, rnd.uniform(0.08, 0.25))
        c.fill()
    for _ in range(5):
        mx = rnd.choice([x + rnd.uniform(0, w * 0.25), x + w - rnd.uniform(0, w * 0.25)])
        my = rnd.uniform(y - 20, y + h * 0.7)
        ellipse(c, mx, my, rnd.uniform(14, 30), rnd.uniform(6, 12))
        c.set_source_rgba(*rgb(0x5f8a3c, 0.55))
        c.fill()
    c.move_to(x + w * 0.7, y + 10)  # a crack
    c.line_to(x + w * 0.64, y + 40)
    c.line_to(x + w * 0.7, y + 62)
    c.line_to(x + w * 0.62, y + 96)
    c.set_source_rgba(*rgb(0x2b2b38, 0.7))
    c.set_line_width(3)
    c.stroke()
    c.restore()
    if words:
        text(c, words, x + w / 2 + 2, y + 52 + 2, 46, (1, 1, 1, 0.35), "DejaVu Serif", cairo.FONT_WEIGHT_BOLD)
        text(c, words, x + w / 2, y + 52, 46, rgb(0x3a3f52), "DejaVu Serif", cairo.FONT_WEIGHT_BOLD)


def cross(c, cx, top, arm, height, thickness, colour=0x8d93a8):
    c.new_path()
    t = thickness / 2
    c.move_to(cx - t, top)
    c.line_to(cx + t, top)
    c.line_to(cx + t, top + arm - t)
    c.line_to(cx + arm * 0.75, top + arm - t)
    c.line_to(cx + arm * 0.75, top + arm + t)
    c.line_to(cx + t, top + arm + t)
    c.line_to(cx + t, top + height)
    c.line_to(cx - t, top + height)
    c.line_to(cx - t, top + arm + t)
    c.line_to(cx - arm * 0.75, top + arm + t)
    c.line_to(cx - arm * 0.75, top + arm - t)
    c.line_to(cx - t, top + arm - t)
    c.close_path()
    fill_stroke(c, vgrad(top, top + height, [(0, rgb(colour + 0x101010)), (1, rgb(colour - 0x202020))]), INK, 6)


def mound(c, x, y, w, rnd):
    c.move_to(x - 16, y + 40)
    c.curve_to(x + w * 0.2, y - 14, x + w * 0.8, y - 14, x + w + 16, y + 40)
    c.close_path()
    fill_stroke(c, vgrad(y - 14, y + 40, [(0, rgb(0x5b4634)), (1, rgb(0x3a2b20))]), INK, 5)
    for _ in range(70):
        gx = rnd.uniform(x - 10, x + w + 10)
        gy = y + rnd.uniform(-4, 36)
        c.move_to(gx, gy)
        c.line_to(gx + rnd.uniform(-5, 5), gy - rnd.uniform(8, 18))
        c.set_source_rgba(*rgb(0x3f7a3a, 0.9))
        c.set_line_width(2.2)
        c.stroke()


GRAVE_STYLES = [
    ("round", "RIP", 0x9aa0b4),
    ("gothic", "BOO", 0xa7a08f),
    ("square", "ZZZ", 0x8f9bb0),
    ("cross", None, 0x9c98ab),
    ("celtic", None, 0xa3a9b8),
    ("wood", None, 0x8a5a34),
]


def make_grave_fronts():
    for index, ((tx, ty), (fx, fy)) in enumerate(GRAVES):
        shape, words, colour = GRAVE_STYLES[index]
        dx, dy = tx - fx, ty - fy
        w, h = dx + TARGET[0] + 62, dy + TARGET[1] + 40
        s, c = surface(w, h)
        rnd = random.Random(100 + index)
        # The stone's body spans the target's resting box with room to spare on each side.
        bx, bw = dx - 34, TARGET[0] + 68
        # Shoulders just below the target's top edge, so the top ornament fits above it.
        shoulders = dy + 12
        if shape in ("round", "gothic"):
            headstone(c, bx, shoulders, bw, h - shoulders - 22, shape, words, rnd, colour, dy - 8)
        elif shape == "square":
            headstone(c, bx, shoulders, bw, h - shoulders - 22, shape, words, rnd, colour, 30)
        elif shape == "cross":
            headstone(c, bx, shoulders, bw, h - shoulders - 22, "round", None, rnd, colour, dy - 8)
            c.save()  # a cross carved into the face
            c.translate(bx + bw / 2, shoulders + 70)
            for ox, oy, shade in ((2, 2, (1, 1, 1, 0.3)), (0, 0, rgb(0x3a3f52))):
                c.rectangle(-7 + ox, -44 + oy, 14, 92)
                c.rectangle(-30 + ox, -22 + oy, 60, 14)
                c.set_source_rgba(*shade)
                c.fill()
            c.restore()
        elif shape == "celtic":
            # Two stout posts with stone balls frame a wide slab; the middle stays low.
            for px in (bx - 4, bx + bw - 34):
                c.rectangle(px, 44, 38, h)
                fill_stroke(c, vgrad(44, h, [(0, rgb(colour + 0x101010)), (1, rgb(colour - 0x303030))]), INK, 6)
                c.arc(px + 19, 30, 20, 0, 2 * math.pi)
                fill_stroke(c, rgrad(px + 12, 22, 2, 22, [(0, rgb(0xd8dce6)), (1, rgb(colour - 0x202020))]), INK, 5)
            headstone(c, bx + 24, shoulders, bw - 48, h - shoulders - 22, "square", None, rnd, colour, 28)
            text(c, "1913", bx + bw / 2, shoulders + 56, 40, rgb(0x3a3f52), "DejaVu Serif", cairo.FONT_WEIGHT_BOLD)
        elif shape == "wood":
            # A wooden board on two posts, nailed up in a hurry.
            for px in (bx + 18, bx + bw - 42):
                c.rectangle(px, 4, 24, h)
                fill_stroke(c, rgb(0x6a4426), INK, 5)
            for k in range(4):
                py = dy - 14 + k * 62
                c.save()
                c.translate(bx + bw / 2, py + 34)
                c.rotate(math.radians(rnd.uniform(-2.5, 2.5)))
                rounded_rect(c, -bw / 2 - 6, -34, bw + 12, 68, 6)
                fill_stroke(c, vgrad(-34, 34, [(0, rgb(0xa87445)), (1, rgb(0x7d5230))]), INK, 5)
                for nx in (-bw / 2 + 14, bw / 2 - 14):
                    c.arc(nx, 0, 4, 0, 2 * math.pi)
                    c.set_source_rgba(*rgb(0x2e2e36))
                    c.fill()
                c.restore()
            text(c, "keep out", bx + bw / 2, dy + 22, 40, rgb(0x2a1a10), angle=-3)
        mound(c, bx - 10, h - 44, bw + 20, rnd)
        save_png(s, "hm-%d.png" % (index + 1))


# ---------------------------------------------------------------------------------------------
# Characters: all drawn in a TARGET box, standing on its bottom edge


def eye(c, x, y, r, look=(0, 0)):
    ellipse(c, x, y, r, r * 1.18)
    fill_stroke(c, rgb(0x1c1426), INK, 2)
    c.arc(x - r * 0.35 + look[0], y - r * 0.45 + look[1], r * 0.38, 0, 2 * math.pi)
    c.set_source_rgba(1, 1, 1, 1)
    c.fill()
    c.arc(x + r * 0.35 + look[0], y + r * 0.35 + look[1], r * 0.16, 0, 2 * math.pi)
    c.fill()


def happy_eye(c, x, y, r):
    c.arc(x, y + r * 0.4, r, math.pi * 1.15, math.pi * 1.85)
    c.set_source_rgba(*INK)
    c.set_line_width(5)
    c.stroke()


def spiral_eye(c, x, y, r):
    c.move_to(x, y)
    for k in range(60):
        a = k * 0.35
        rr = r * k / 60
        c.line_to(x + rr * math.cos(a), y + rr * math.sin(a))
    c.set_source_rgba(*INK)
    c.set_line_width(3.5)
    c.stroke()


def cheeks(c, y, alpha=0.55):
    for x in (58, 142):
        ellipse(c, x, y, 14, 9)
        c.set_source_rgba(*rgb(0xff7fa0, alpha))
        c.fill()


def tibbo_body(c, fill, line=INK):
    # Ears, then the round body that runs off the bottom of the box.
    for ex, tilt in ((54, -0.35), (146, 0.35)):
        c.save()
        c.translate(ex, 62)
        c.rotate(tilt)
        ellipse(c, 0, 0, 22, 27)
        fill_stroke(c, fill, line, 5)
        ellipse(c, 0, 3, 11, 15)
        c.set_source_rgba(*rgb(0xff9fb8, 0.9))
        c.fill()
        c.restore()
    c.move_to(18, 244)
    c.curve_to(8, 150, 30, 58, 100, 58)
    c.curve_to(170, 58, 192, 150, 182, 244)
    c.close_path()
    fill_stroke(c, fill, line, 6)
    ellipse(c, 100, 200, 52, 42)  # tummy
    c.set_source_rgba(*rgb(0xfff1c9, 0.85))
    c.fill()


def arm(c, x, y, angle, fill, length=40):
    c.save()
    c.translate(x, y)
    c.rotate(angle)
    rounded_rect(c, -11, -length, 22, length + 10, 11)
    fill_stroke(c, fill, INK, 5)
    c.restore()


def tibbo_fill():
    return rgrad(80, 100, 10, 170, [(0, rgb(0xffe27a)), (0.6, rgb(0xffc53d)), (1, rgb(0xf0a020))])


def tibbo(c, pose="wave"):
    fill = tibbo_fill()
    if pose in ("cheer",):
        arm(c, 34, 150, -0.5, fill, 52)
        arm(c, 166, 150, 0.5, fill, 52)
    if pose == "wave":
        arm(c, 164, 146, 0.45, fill, 44)
    tibbo_body(c, fill)
    if pose == "wave":
        eye(c, 76, 118, 13)
        eye(c, 124, 118, 13)
        c.arc(100, 146, 20, 0.15 * math.pi, 0.85 * math.pi)  # open smile
        c.close_path()
        fill_stroke(c, rgb(0xc2314f), INK, 4)
        arm(c, 30, 176, -0.2, fill, 30)
    elif pose == "cheer":
        happy_eye(c, 76, 120, 13)
        happy_eye(c, 124, 120, 13)
        c.arc(100, 144, 24, 0.05 * math.pi, 0.95 * math.pi)
        c.close_path()
        fill_stroke(c, rgb(0xc2314f), INK, 4)
        ellipse(c, 100, 160, 10, 5)
        c.set_source_rgba(*rgb(0xff8aa0))
        c.fill()
    elif pose == "wink":
        eye(c, 76, 118, 13)
        happy_eye(c, 124, 122, 12)
        c.arc(100, 142, 18, 0.1 * math.pi, 0.9 * math.pi)
        c.set_source_rgba(*INK)
        c.set_line_width(5)
        c.stroke()
        rounded_rect(c, 96, 150, 18, 20, 9)  # tongue
        fill_stroke(c, rgb(0xff6f8e), INK, 3.5)
        arm(c, 30, 176, -0.2, fill, 30)
        arm(c, 170, 176, 0.2, fill, 30)
    elif pose == "sing":
        eye(c, 76, 116, 12, (1, -2))
        eye(c, 124, 116, 12, (1, -2))
        ellipse(c, 100, 150, 13, 16)
        fill_stroke(c, rgb(0xc2314f), INK, 4)
        c.save()  # a floating note
        c.translate(160, 44)
        ellipse(c, 0, 26, 10, 8)
        c.set_source_rgba(*rgb(0x6b3fd1))
        c.fill()
        c.rectangle(7, -6, 4, 32)
        c.fill()
        c.move_to(11, -6)
        c.curve_to(24, -2, 26, 10, 20, 16)
        c.set_line_width(4)
        c.set_source_rgba(*rgb(0x6b3fd1))
        c.stroke()
        c.restore()
        arm(c, 30, 176, -0.2, fill, 30)
        arm(c, 170, 176, 0.2, fill, 30)
    elif pose == "wow":
        eye(c, 76, 116, 15)
        eye(c, 124, 116, 15)
        ellipse(c, 100, 152, 10, 12)
        fill_stroke(c, rgb(0xc2314f), INK, 4)
        for sx, sy in ((30, 40), (172, 34)):
            star_path(c, sx, sy, 12, 4, 4, 0)
            c.set_source_rgba(*rgb(0xfff6a0))
            c.fill()
        c.save()  # a bow between the ears
        c.translate(100, 56)
        for side in (-1, 1):
            c.move_to(0, 0)
            c.curve_to(side * 26, -20, side * 30, 18, 0, 0)
            fill_stroke(c, rgb(0xff5a8a), INK, 3.5)
        c.arc(0, 0, 6, 0, 2 * math.pi)
        fill_stroke(c, rgb(0xff5a8a), INK, 3)
        c.restore()
        arm(c, 30, 176, -0.2, fill, 30)
        arm(c, 170, 176, 0.2, fill, 30)
    cheeks(c, 140)


def stitches(c, path_points, colour=INK):
    c.set_dash([7, 6])
    c.move_to(*path_points[0])
    for p in path_points[1:]:
        c.line_to(*p)
    c.set_source_rgba(*colour)
    c.set_line_width(2.5)
    c.stroke()
    c.set_dash([])


def button_eye(c, x, y, r, colour=0x3b5bdb, loose=False):
    c.save()
    if loose:
        c.translate(x + 6, y + 16)
        c.rotate(0.5)
        c.move_to(-6, -16)
        c.line_to(0, 0)
        c.set_source_rgba(*INK)
        c.set_line_width(2)
        c.stroke()
    else:
        c.translate(x, y)
    c.arc(0, 0, r, 0, 2 * math.pi)
    fill_stroke(c, rgb(colour), INK, 3)
    for hx, hy in ((-4, -4), (4, -4), (-4, 4), (4, 4)):
        c.arc(hx * r / 12, hy * r / 12, r / 7, 0, 2 * math.pi)
        c.set_source_rgba(*INK)
        c.fill()
    c.restore()


def plush(c, struck=False):
    fill = rgrad(80, 100, 10, 170, [(0, rgb(0xffe9b0)), (1, rgb(0xf2c77a))])
    arm(c, 30, 176, -0.25, fill, 30)
    arm(c, 170, 176, 0.25, fill, 30)
    tibbo_body(c, fill, rgb(0x5a3a2a))
    rnd = random.Random(3)
    for _ in range(500):  # felt fuzz
        c.arc(rnd.uniform(20, 180), rnd.uniform(60, 240), 0.8, 0, 2 * math.pi)
        c.set_source_rgba(1, 1, 1, 0.25)
        c.fill()
    stitches(c, [(100, 62), (100, 98)])
    stitches(c, [(34, 200), (60, 186), (100, 182), (140, 186), (166, 200)])
    if struck:
        button_eye(c, 76, 118, 12)
        button_eye(c, 126, 122, 12, 0xd9480f, loose=True)
        c.move_to(80, 150)  # a wobbly stitched mouth
        for k in range(8):
            c.line_to(84 + k * 5, 150 + (4 if k % 2 else -4))
        c.set_source_rgba(*INK)
        c.set_line_width(3)
        c.stroke()
        for px, py in ((30, 70), (172, 80), (150, 40)):  # stuffing puffs
            for k in range(4):
                c.arc(px + 7 * math.cos(k * 1.6), py + 6 * math.sin(k * 1.6), 8, 0, 2 * math.pi)
                c.set_source_rgba(1, 1, 1, 0.95)
                c.fill()
    else:
        button_eye(c, 76, 118, 12)
        button_eye(c, 124, 118, 12)
        c.move_to(86, 142)
        c.line_to(100, 152)
        c.line_to(114, 142)
        c.set_source_rgba(*INK)
        c.set_line_width(3.5)
        c.stroke()
        rounded_rect(c, 150, 196, 30, 20, 3)  # the tag
        fill_stroke(c, rgb(0xffffff), INK, 2.5)
        c.move_to(154, 204)
        c.line_to(176, 204)
        c.move_to(154, 209)
        c.line_to(170, 209)
        c.set_source_rgba(*rgb(0xd9480f))
        c.set_line_width(2)
        c.stroke()
    cheeks(c, 140, 0.4)


def struck_tibbo(c):
    fill = tibbo_fill()
    arm(c, 32, 168, -1.0, fill, 34)
    arm(c, 168, 168, 1.0, fill, 34)
    tibbo_body(c, fill)
    c.save()  # the bump on the head
    ellipse(c, 122, 64, 20, 16)
    fill_stroke(c, rgb(0xff9a7a), INK, 4)
    c.restore()
    spiral_eye(c, 76, 120, 15)
    spiral_eye(c, 124, 120, 15)
    c.move_to(82, 156)
    c.curve_to(90, 146, 96, 166, 104, 154)
    c.curve_to(110, 146, 116, 164, 120, 154)
    c.set_source_rgba(*INK)
    c.set_line_width(4)
    c.stroke()
    for k in range(3):  # stars going round
        a = -math.pi / 2 + (k - 1) * 0.9
        star_path(c, 100 + 70 * math.cos(a), 40 + 22 * math.sin(a) + 8, 13, 5)
        fill_stroke(c, rgb(0xffe14d), INK, 2.5)
    cheeks(c, 142)


def zidi(c):
    fill = rgrad(80, 110, 10, 170, [(0, rgb(0xb59ad6)), (0.6, rgb(0x8563b5)), (1, rgb(0x5c3f8a))])
    for hx, d in ((62, -1), (138, 1)):  # horns
        c.move_to(hx - 14, 78)
        c.curve_to(hx + d * 4, 46, hx + d * 14, 30, hx + d * 26, 24)
        c.curve_to(hx + d * 18, 44, hx + 16, 60, hx + 14, 76)
        c.close_path()
        fill_stroke(c, rgb(0xeee3c8), INK, 4)
    c.move_to(16, 244)  # a lumpy body
    c.curve_to(4, 160, 24, 70, 100, 70)
    c.curve_to(176, 70, 196, 160, 184, 244)
    c.close_path()
    fill_stroke(c, fill, INK, 6)
    rnd = random.Random(9)
    for _ in range(14):
        ellipse(c, rnd.uniform(40, 160), rnd.uniform(90, 230), rnd.uniform(4, 9), rnd.uniform(3, 6))
        c.set_source_rgba(*rgb(0x4b2f75, 0.45))
        c.fill()
    for ex in (74, 126):  # half-closed, unimpressed eyes
        ellipse(c, ex, 128, 15, 13)
        fill_stroke(c, rgb(0xfff7d6), INK, 3.5)
        c.arc(ex + 2, 132, 6, 0, 2 * math.pi)
        c.set_source_rgba(*INK)
        c.fill()
        c.rectangle(ex - 17, 110, 34, 15)  # heavy lids
        c.set_source(fill)
        c.fill()
    for ex, d in ((74, 1), (126, -1)):  # scowling brows
        c.move_to(ex - 18 * d, 108)
        c.line_to(ex + 14 * d, 118)
        c.set_source_rgba(*INK)
        c.set_line_width(7)
        c.stroke()
    c.move_to(78, 170)  # a frown with one fang
    c.curve_to(90, 156, 110, 156, 122, 170)
    c.set_line_width(5)
    c.stroke()
    c.move_to(108, 161)
    c.line_to(113, 174)
    c.line_to(117, 163)
    fill_stroke(c, rgb(0xffffff), INK, 2.5)
    # Crossed arms.
    rounded_rect(c, 36, 190, 128, 28, 14)
    fill_stroke(c, fill, INK, 5)
    c.move_to(100, 194)
    c.line_to(100, 214)
    c.set_line_width(4)
    c.stroke()


def make_targets():
    poses = ["wave", "cheer", "wink", "sing", "wow"]
    for i, pose in enumerate(poses):
        s, c = surface(*TARGET)
        tibbo(c, pose)
        save_png(s, "spr_tib_%d.png" % (i + 1))
    s, c = surface(*TARGET)
    plush(c)
    save_png(s, "spr_tib_6.png")
    s, c = surface(*TARGET)
    struck_tibbo(c)
    save_png(s, "spr_tib_h.png")
    s, c = surface(*TARGET)
    plush(c, struck=True)
    save_png(s, "spr_tib_h2.png")
    s, c = surface(*TARGET)
    zidi(c)
    save_png(s, "zidi.png")


# ---------------------------------------------------------------------------------------------
# The hammer


HAMMER_FRAME = (466, 428)
HAMMER_POINT = (81, 341)
HAMMER_GRIP = (420, 400)


def hammer_frame(c, swing):
    """swing 0: striking, its head's face on HAMMER_POINT; larger: raised by that many degrees."""
    gx, gy = HAMMER_GRIP
    px, py = HAMMER_POINT
    # In the striking pose the head's face centre sits on the point; everything turns about the grip.
    base = math.atan2(py - 70 - gy, px + 0 - gx)
    c.save()
    c.translate(gx, gy)
    c.rotate(math.radians(swing))
    c.rotate(base)
    length = math.hypot(px - gx, py - 70 - gy)
    # Handle along +x from the grip to the head.
    rounded_rect(c, -16, -11, length + 10, 22, 11)
    fill_stroke(c, vgrad(-11, 11, [(0, rgb(0xd9a066)), (1, rgb(0x9c6633))]), INK, 5)
    for k in range(5):  # the grip's wrapping
        c.move_to(6 + k * 14, -11)
        c.line_to(16 + k * 14, 11)
        c.set_source_rgba(*rgb(0x7a2e2e))
        c.set_line_width(6)
        c.stroke()
    c.translate(length, 0)
    c.rotate(-base - math.radians(swing))
    # The head stands upright in the striking pose: a barrel of wood with dark bands.
    c.rotate(math.radians(swing) * 1.0)
    grad = cairo.LinearGradient(-52, 0, 52, 0)
    for o, col in ((0, 0x8a5a2e), (0.35, 0xd4a062), (0.7, 0xb98548), (1, 0x6e4524)):
        grad.add_color_stop_rgba(o, *rgb(col))
    rounded_rect(c, -52, -78, 104, 148, 22)
    c.set_source(grad)
    c.fill_preserve()
    c.set_source_rgba(*INK)
    c.set_line_width(6)
    c.stroke()
    for by in (-48, 40):
        c.rectangle(-55, by, 110, 16)
        fill_stroke(c, vgrad(by, by + 16, [(0, rgb(0x8c8c9c)), (1, rgb(0x4c4c5a))]), INK, 4)
    ellipse(c, 0, 70, 50, 10)  # the striking face
    c.set_source_rgba(*rgb(0xe8c48a))
    c.fill()
    c.restore()


def make_hammer():
    w, h = HAMMER_FRAME
    s, c = surface(w * 3, h)
    for frame, swing in enumerate((40, 18, 0)):
        c.save()
        c.rectangle(frame * w, 0, w, h)
        c.clip()
        c.translate(frame * w, 0)
        hammer_frame(c, swing)
        if frame == 2:  # strokes of impact round the point
            px, py = HAMMER_POINT
            for k in range(5):
                a = math.radians(200 + k * 35)
                c.move_to(px + 62 * math.cos(a), py + 26 * math.sin(a) + 6)
                c.line_to(px + 84 * math.cos(a), py + 40 * math.sin(a) + 6)
            c.set_source_rgba(1, 1, 1, 0.9)
            c.set_line_width(5)
            c.stroke()
        c.restore()
    save_png(s, "hammer.png")


# ---------------------------------------------------------------------------------------------
# Menu pictures


def make_menu_picture():
    s, c = surface(800, 200)
    c.rectangle(0, 0, 800, 200)
    c.set_source(vgrad(0, 200, [(0, rgb(0x2b1d4a)), (1, rgb(0x4a2a5e))]))
    c.fill()
    rnd = random.Random(31)
    for _ in range(80):
        c.arc(rnd.uniform(0, 800), rnd.uniform(0, 200), rnd.uniform(0.8, 2), 0, 2 * math.pi)
        c.set_source_rgba(1, 1, 0.9, rnd.uniform(0.3, 0.9))
        c.fill()
    c.arc(700, 60, 40, 0, 2 * math.pi)
    c.set_source(rgrad(690, 50, 5, 44, [(0, rgb(0xfffbe3)), (1, rgb(0xf0d98a))]))
    c.fill()
    for bx, by, sc in ((120, 50, 1.0), (190, 34, 0.7), (600, 150, 0.8)):  # bats
        c.save()
        c.translate(bx, by)
        c.scale(sc, sc)
        c.move_to(0, 0)
        c.curve_to(-10, -14, -26, -10, -34, -4)
        c.curve_to(-26, -2, -22, 4, -20, 10)
        c.curve_to(-14, 4, -6, 6, 0, 8)
        c.curve_to(6, 6, 14, 4, 20, 10)
        c.curve_to(22, 4, 26, -2, 34, -4)
        c.curve_to(26, -10, 10, -14, 0, 0)
        c.set_source_rgba(*rgb(0x120b1e))
        c.fill()
        c.restore()
    text(c, "Tibbo Plim", 400, 92, 120, rgb(0xffd34d), outline=rgb(0x1a0f24), outline_width=14, angle=-3)
    text(c, "whack to the beat!", 430, 170, 34, rgb(0xf3e9ff), outline=rgb(0x1a0f24), outline_width=6, angle=-3)
    rounded_rect(c, 6, 6, 788, 188, 16)
    c.set_source_rgba(*rgb(0xc9a064))
    c.set_line_width(10)
    c.stroke()
    save_jpg(s, "bg_menu.jpg", quality=90)


DISKS = {
    "disk_normal.png": (0xffc53d, 0xff8a3d, "note"),
    "disk_hard.png": (0xe03131, 0x7a0f1f, "skull"),
    "disk_edm.png": (0x22d3ee, 0xd946ef, "bars"),
    "disk_metal.png": (0x3a3a44, 0xb91c1c, "bolt"),
}


def make_disks():
    size = 260
    for name, (inner, outer, mark) in DISKS.items():
        s, c = surface(size, size)
        cx = cy = size / 2
        r = size / 2 - 5
        c.arc(cx, cy, r, 0, 2 * math.pi)
        fill_stroke(c, rgrad(cx, cy, 20, r, [(0, rgb(0x2a2a30)), (1, rgb(0x0c0c10))]), rgb(0x050507), 5)
        for k in range(14):  # grooves
            c.arc(cx, cy, r - 8 - k * 5.5, 0, 2 * math.pi)
            c.set_source_rgba(1, 1, 1, 0.05 + 0.03 * (k % 2))
            c.set_line_width(1.2)
            c.stroke()
        for a0 in (-0.9, 2.25):  # sheen
            c.move_to(cx, cy)
            c.arc(cx, cy, r - 6, a0, a0 + 0.5)
            c.close_path()
            c.set_source_rgba(1, 1, 1, 0.1)
            c.fill()
        c.arc(cx, cy, 52, 0, 2 * math.pi)
        fill_stroke(c, rgrad(cx - 10, cy - 10, 4, 56, [(0, rgb(inner)), (1, rgb(outer))]), INK, 4)
        c.save()
        c.translate(cx, cy)
        c.set_source_rgba(1, 1, 1, 0.95)
        if mark == "note":
            ellipse(c, -10, 16, 10, 8)
            c.fill()
            c.rectangle(-3, -22, 5, 38)
            c.fill()
            c.move_to(2, -22)
            c.curve_to(18, -18, 20, -6, 12, 2)
            c.set_line_width(5)
            c.stroke()
        elif mark == "skull":
            c.arc(0, -6, 20, 0, 2 * math.pi)
            c.rectangle(-12, 6, 24, 16)
            c.fill()
            for ex in (-8, 8):
                c.arc(ex, -6, 6, 0, 2 * math.pi)
                c.set_source_rgba(*rgb(outer))
                c.fill()
            c.set_source_rgba(*rgb(outer))
            for tx in (-6, 0, 6):
                c.rectangle(tx - 1, 14, 2, 8)
            c.fill()
        elif mark == "bars":
            for k, bh in enumerate((14, 30, 22, 38, 18)):
                c.rectangle(-27 + k * 11, 20 - bh, 8, bh)
            c.fill()
        elif mark == "bolt":
            c.move_to(6, -30)
            c.line_to(-14, 4)
            c.line_to(0, 4)
            c.line_to(-6, 30)
            c.line_to(16, -6)
            c.line_to(2, -6)
            c.close_path()
            c.set_source_rgba(*rgb(0xffd43b))
            c.fill()
        c.restore()
        c.arc(cx, cy, 7, 0, 2 * math.pi)
        c.set_operator(cairo.OPERATOR_CLEAR)
        c.fill()
        c.set_operator(cairo.OPERATOR_OVER)
        c.arc(cx, cy, 7, 0, 2 * math.pi)
        c.set_source_rgba(*INK)
        c.set_line_width(2)
        c.stroke()
        save_png(s, name)


def make_credits_button():
    s, c = surface(200, 200)
    c.save()
    c.translate(100, 104)
    c.rotate(-0.12)
    rounded_rect(c, -62, -78, 124, 156, 6)
    fill_stroke(c, vgrad(-78, 78, [(0, rgb(0xf6e7c1)), (1, rgb(0xe0c58e))]), INK, 6)
    for end in (-78, 78):  # the rolled ends
        ellipse(c, 0, end, 72, 14)
        fill_stroke(c, vgrad(end - 14, end + 14, [(0, rgb(0xe9cf98)), (1, rgb(0xb68d52))]), INK, 5)
    for k in range(6):
        c.move_to(-44, -46 + k * 20)
        c.line_to(44 - (k % 3) * 14, -46 + k * 20)
        c.set_source_rgba(*rgb(0x7a5a3a, 0.8))
        c.set_line_width(4)
        c.stroke()
    star_path(c, 36, 50, 18, 8)
    fill_stroke(c, rgb(0xffd34d), INK, 3)
    c.restore()
    c.save()  # a quill
    c.translate(150, 60)
    c.rotate(0.6)
    c.move_to(0, -60)
    c.curve_to(22, -30, 16, 10, 0, 40)
    c.curve_to(-16, 10, -22, -30, 0, -60)
    fill_stroke(c, rgb(0xffffff), INK, 4)
    c.move_to(0, -50)
    c.line_to(0, 60)
    c.set_line_width(3)
    c.stroke()
    c.restore()
    save_png(s, "btn_credits.png")


def make_stars():
    w, h = 127, 48
    s, c = surface(w * 3, h)
    looks = [
        (rgb(0x000000, 0.25), rgb(0xb8b8c8, 0.7)),  # no progress: hollow
        (None, None),  # completed: silver
        (None, None),  # perfect: gold
    ]
    for frame in range(3):
        for k in range(3):
            x = frame * w + w * (k + 0.5) / 3
            y = h / 2 + (2 if k != 1 else -1)
            outer = 20 if k == 1 else 18
            star_path(c, x, y, outer, outer * 0.45)
            if frame == 0:
                fill_stroke(c, looks[0][0], looks[0][1], 3)
            elif frame == 1:
                fill_stroke(c, rgrad(x - 5, y - 6, 1, outer, [(0, rgb(0xffffff)), (1, rgb(0x9aa3b5))]), INK, 3)
            else:
                fill_stroke(c, rgrad(x - 5, y - 6, 1, outer, [(0, rgb(0xfff7b0)), (1, rgb(0xf0a400))]), INK, 3)
        if frame == 2:
            for sx, sy in ((frame * w + 10, 8), (frame * w + 118, 10), (frame * w + 64, 44)):
                star_path(c, sx, sy, 6, 1.5, 4, 0)
                c.set_source_rgba(1, 1, 1, 0.95)
                c.fill()
    save_png(s, "stars.png")


def speaker(c, on):
    c.move_to(10, 26)
    c.line_to(24, 26)
    c.line_to(40, 10)
    c.line_to(40, 62)
    c.line_to(24, 46)
    c.line_to(10, 46)
    c.close_path()
    fill_stroke(c, rgb(0xffffff), INK, 5)
    c.set_line_cap(cairo.LINE_CAP_ROUND)
    if on:
        for r in (12, 22):
            c.arc(42, 36, r, -0.8, 0.8)
            c.set_source_rgba(*INK)
            c.set_line_width(9)
            c.stroke_preserve()
            c.set_source_rgba(1, 1, 1, 1)
            c.set_line_width(4.5)
            c.stroke()
    else:
        for a, b in (((50, 24), (66, 48)), ((66, 24), (50, 48))):
            c.move_to(*a)
            c.line_to(*b)
            c.set_source_rgba(*INK)
            c.set_line_width(10)
            c.stroke_preserve()
            c.set_source_rgba(*rgb(0xff6b6b))
            c.set_line_width(5)
            c.stroke()


def make_volume_icons():
    for name, on in (("vol-on.png", True), ("vol-off.png", False)):
        s, c = surface(72, 72)
        speaker(c, on)
        save_png(s, name)


def make_cut_in():
    s, c = surface(680, 1)
    g = cairo.LinearGradient(0, 0, 680, 0)
    g.add_color_stop_rgba(0, *rgb(0x140a24, 0))
    g.add_color_stop_rgba(0.12, *rgb(0x140a24, 0.85))
    g.add_color_stop_rgba(1, *rgb(0x1d1030, 1))
    c.rectangle(0, 0, 680, 1)
    c.set_source(g)
    c.fill()
    save_png(s, "cut-in.png")


def make_link_icons():
    def base(colour):
        s, c = surface(96, 96)
        c.arc(48, 48, 44, 0, 2 * math.pi)
        fill_stroke(c, rgrad(38, 36, 4, 48, [(0, rgb(colour + 0x202020 if colour < 0xdfdfdf else colour)),
                                              (1, rgb(colour))]), INK, 4)
        return s, c

    s, c = base(0xe8590c)  # a video: a play mark in a film frame
    rounded_rect(c, 22, 28, 52, 40, 6)
    c.set_source_rgba(1, 1, 1, 1)
    c.fill()
    c.move_to(42, 37)
    c.line_to(58, 48)
    c.line_to(42, 59)
    c.close_path()
    c.set_source_rgba(*rgb(0xe8590c))
    c.fill()
    save_png(s, "yt_icon.png")

    s, c = base(0x228be6)  # a social profile: a speech bubble
    c.move_to(28, 30)
    rounded_rect(c, 22, 24, 52, 38, 12)
    c.move_to(34, 60)
    c.line_to(30, 74)
    c.line_to(46, 61)
    c.set_source_rgba(1, 1, 1, 1)
    c.fill()
    for k in range(3):
        c.arc(36 + k * 12, 43, 4, 0, 2 * math.pi)
        c.set_source_rgba(*rgb(0x228be6))
        c.fill()
    save_png(s, "tw_icon.png")

    s, c = base(0x2f9e44)  # a donation: a coin with a heart
    c.arc(48, 48, 24, 0, 2 * math.pi)
    fill_stroke(c, rgrad(42, 42, 2, 26, [(0, rgb(0xfff3a0)), (1, rgb(0xf0b400))]), INK, 3)
    c.move_to(48, 60)
    c.curve_to(30, 48, 36, 34, 48, 42)
    c.curve_to(60, 34, 66, 48, 48, 60)
    c.set_source_rgba(*rgb(0xe03131))
    c.fill()
    save_png(s, "kofi_icon.png")

    s, c = base(0x7048e8)  # an art gallery: a framed picture
    rounded_rect(c, 24, 26, 48, 44, 4)
    fill_stroke(c, rgb(0xffffff), INK, 3)
    c.move_to(28, 66)
    c.line_to(42, 46)
    c.line_to(52, 58)
    c.line_to(58, 50)
    c.line_to(68, 66)
    c.close_path()
    c.set_source_rgba(*rgb(0x7048e8))
    c.fill()
    c.arc(60, 36, 5, 0, 2 * math.pi)
    c.set_source_rgba(*rgb(0xffb703))
    c.fill()
    save_png(s, "pixiv_icon.png")


def main():
    make_background()
    make_loading_art()
    make_grave_fronts()
    make_targets()
    make_hammer()
    make_menu_picture()
    make_disks()
    make_credits_button()
    make_stars()
    make_volume_icons()
    make_cut_in()
    make_link_icons()


if __name__ == "__main__":
    main()
