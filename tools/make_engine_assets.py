#!/usr/bin/env python3
"""Draws the engine's default images and sounds into assets/engine/.

Everything here is made from scratch: PNGs are written with zlib and struct, sounds are
synthesised as WAV and encoded to Ogg Vorbis with `oggenc` (Debian package vorbis-tools).
The build embeds whatever lies under assets/engine/, keyed by its path below that folder.

Usage: python3 tools/make_engine_assets.py [output folder]
"""

import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import wave
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples, straight alpha."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # filter: none
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


# The logo: a centre octagon and four corner pieces in a 100 x 100 square (the same shapes
# the engine draws as vectors).
LOGO = [
    (0x00B922, [(50, 13), (51, 13), (87, 50), (87, 51), (51, 87), (50, 87), (13, 51), (13, 50)]),
    (0xFFC132, [(0, 0), (25, 0), (50, 13), (13, 50), (0, 25)]),
    (0xF5274E, [(100, 0), (75, 0), (51, 13), (87, 50), (100, 25)]),
    (0x3641FF, [(0, 100), (25, 100), (50, 87), (13, 51), (0, 75)]),
    (0x04CDFB, [(100, 100), (75, 100), (51, 87), (87, 51), (100, 75)]),
]


def inside(polygon, x, y):
    hit = False
    j = len(polygon) - 1
    for i, (xi, yi) in enumerate(polygon):
        xj, yj = polygon[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def logo(size):
    samples = 4
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = a = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) * 100 / size
                    y = (py + (sy + 0.5) / samples) * 100 / size
                    for colour, polygon in LOGO:
                        if inside(polygon, x, y):
                            r += colour >> 16
                            g += (colour >> 8) & 0xFF
                            b += colour & 0xFF
                            a += 1
                            break
            n = samples * samples
            row.append((r // a, g // a, b // a, 255 * a // n) if a else (0, 0, 0, 0))
        rows.append(row)
    return rows


def button():
    """Three 80 x 20 grey bars stacked: normal, highlight, pressed; a lighter rim, clipped corners."""
    width, frame_height = 80, 20
    fills = [0x80, 0xA6, 0x5C]
    rows = []
    for fill in fills:
        rim = min(255, fill + 0x30)
        for y in range(frame_height):
            row = []
            for x in range(width):
                edge_x = x in (0, width - 1)
                edge_y = y in (0, frame_height - 1)
                if edge_x and edge_y:
                    row.append((0, 0, 0, 0))
                elif edge_x or edge_y:
                    row.append((rim, rim, rim, 255))
                else:
                    row.append((fill, fill, fill, 255))
            rows.append(row)
    return rows


def diagonal_gradient():
    """318 x 128, white; opaque left of x = 254 - y, then alpha falling by 4 a pixel."""
    rows = []
    for y in range(128):
        edge = 254 - y
        row = []
        for x in range(318):
            if x <= edge:
                alpha = 255
            else:
                alpha = max(0, 255 - 4 * (x - edge))
                if x - edge > 63:
                    alpha = 0
            row.append((255, 255, 255, alpha) if alpha else (0, 0, 0, 0))
        rows.append(row)
    return rows


def tile_strip(inside):
    """544 x 32: 17 white frames of 32 x 32 on transparent, the shape of frame k given by
    inside(k, dx, dy) with dx, dy the pixel centre's offset from the frame centre."""
    rows = []
    for y in range(32):
        row = []
        for frame in range(17):
            for x in range(32):
                hit = inside(frame, x + 0.5 - 16, y + 0.5 - 16)
                row.append((255, 255, 255, 255) if hit else (0, 0, 0, 0))
        rows.append(row)
    return rows


# Frame k: a square 2k across; a disc and a diamond 4k - 2 across, clipped by the frame.
TILE_SHAPES = {
    "Square": lambda k, dx, dy: max(abs(dx), abs(dy)) < k,
    "Circle": lambda k, dx, dy: k > 0 and dx * dx + dy * dy <= (2 * k - 1) ** 2,
    "Diamond": lambda k, dx, dy: k > 0 and abs(dx) + abs(dy) <= 2 * k - 1,
}


# The mouse cursor: an arrow whose tip is the top-left pixel, so it needs no offset.
CURSOR = [(0, 0), (0, 27), (6.5, 21.5), (10.5, 31), (14.5, 29.3), (10.8, 20), (19.5, 20)]


def edge_distance(polygon, x, y):
    best = float("inf")
    j = len(polygon) - 1
    for i, (xi, yi) in enumerate(polygon):
        xj, yj = polygon[j]
        dx, dy = xi - xj, yi - yj
        t = max(0.0, min(1.0, ((x - xj) * dx + (y - yj) * dy) / (dx * dx + dy * dy)))
        best = min(best, math.hypot(x - (xj + t * dx), y - (yj + t * dy)))
        j = i
    return best


def cursor():
    """24 x 32: a dark outline around a white-to-blue-grey fill, edges antialiased."""
    samples = 4
    outline, top, bottom = (0x1C, 0x1E, 0x26), (0xFF, 0xFF, 0xFF), (0xB4, 0xC2, 0xD2)
    rows = []
    for py in range(32):
        row = []
        for px in range(24):
            r = g = b = a = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = px + (sx + 0.5) / samples
                    y = py + (sy + 0.5) / samples
                    if not inside(CURSOR, x, y):
                        continue
                    if edge_distance(CURSOR, x, y) < 1.4:
                        colour = outline
                    else:
                        t = min(1.0, y / 28)
                        colour = tuple(int(c0 + (c1 - c0) * t) for c0, c1 in zip(top, bottom))
                    r += colour[0]
                    g += colour[1]
                    b += colour[2]
                    a += 1
            n = samples * samples
            row.append((r // a, g // a, b // a, 255 * a // n) if a else (0, 0, 0, 0))
        rows.append(row)
    return rows


def chrome_panel(fill, light, dark, rounded=("tl", "tr", "bl", "br"), size=12):
    """size x size 9-slice source: a one-pixel black outline, a bevel one pixel wide inside it
    (light on the top and left, dark on the bottom and right), the fill within; the named
    corners rounded off by leaving their corner pixel clear."""
    corners = {"tl": (0, 0), "tr": (size - 1, 0), "bl": (0, size - 1), "br": (size - 1, size - 1)}
    clear = {corners[name] for name in rounded}
    last = size - 1
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            if (x, y) in clear:
                colour = None
            elif x in (0, last) or y in (0, last):
                colour = 0x000000
            elif x == last - 1 or y == last - 1:
                colour = dark
            elif x == 1 or y == 1:
                colour = light
            else:
                colour = fill
            row.append((0, 0, 0, 0) if colour is None else (colour >> 16, (colour >> 8) & 0xFF, colour & 0xFF, 255))
        rows.append(row)
    return rows


RATE = 22050


def tone(notes, volume=0.5):
    """notes: (frequency, seconds) in sequence; each note fades out to avoid clicks."""
    samples = []
    for frequency, seconds in notes:
        count = int(RATE * seconds)
        for i in range(count):
            t = i / RATE
            envelope = min(1.0, i / (RATE * 0.005)) * (1 - i / count) ** 2
            value = math.sin(2 * math.pi * frequency * t) + 0.3 * math.sin(4 * math.pi * frequency * t)
            samples.append(int(max(-1.0, min(1.0, value * volume * envelope)) * 32767))
    return samples


def write_ogg(path, samples):
    encoder = shutil.which("oggenc")
    if encoder is None:
        sys.exit("oggenc is missing: apt-get install vorbis-tools")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tempfile.TemporaryDirectory() as folder:
        wav = os.path.join(folder, "sound.wav")
        with wave.open(wav, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(b"".join(struct.pack("<h", s) for s in samples))
        # Fixed serial number: the same input gives the same file.
        subprocess.run([encoder, "--quiet", "-q", "2", "--serial", "4242", "-o", path, wav], check=True)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "engine")
    write_png(os.path.join(out, "nova/images/logo/default.png"), 16, 16, logo(16))
    write_png(os.path.join(out, "nova/images/ui/button.png"), 80, 60, button())
    write_png(os.path.join(out, "nova/images/transitions/diagonal_gradient.png"), 318, 128, diagonal_gradient())
    gradient = diagonal_gradient()
    write_png(os.path.join(out, "__ASSET__/bitmap_nova_addons_transition__TransitionFade_GraphicDiagonalGradient.png"),
              318, 128, gradient)
    for name, shape in TILE_SHAPES.items():
        write_png(os.path.join(out, f"__ASSET__/bitmap_nova_addons_transition_GraphicTransTile{name}.png"),
                  544, 32, tile_strip(shape))
    write_png(os.path.join(out, "nova/images/ui/cursor.png"), 24, 32, cursor())
    # The UI toolkit's 9-slice panels (default grid 4, 4, 7, 7): raised, the tab menu's flat
    # back with its bottom corners rounded, and sunken.
    write_png(os.path.join(out, "nova/nova-ui/img/chrome.png"), 12, 12, chrome_panel(0xC9CDD6, 0xF4F6FA, 0x7D8494))
    write_png(os.path.join(out, "nova/nova-ui/img/chrome_flat.png"), 12, 12,
              chrome_panel(0x8C8C8C, 0xD1D1D1, 0x4C4C4C, rounded=("bl", "br")))
    write_png(os.path.join(out, "nova/nova-ui/img/chrome_inset.png"), 12, 12, chrome_panel(0xEEEEEE, 0x6E6E6E, 0xFFFFFF))
    write_ogg(os.path.join(out, "nova/sounds/beep.ogg"), tone([(880, 0.12)]))
    write_ogg(os.path.join(out, "nova/sounds/nova.ogg"), tone([(523.25, 0.14), (659.25, 0.14), (783.99, 0.14), (1046.5, 0.4)]))


if __name__ == "__main__":
    main()
