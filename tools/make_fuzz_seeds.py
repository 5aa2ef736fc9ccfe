#!/usr/bin/python3
"""Writes the seed corpora of the fuzz targets for the chart, manifest, Ogg, WAV, PNG and JPEG
readers into tests/fuzz/corpus/<reader>/: small files of every kind each reader takes, from the
sound fixtures, the shipped charts and manifests, and pictures made here.

Standard library plus Pillow (Debian python3-pil). The output is committed; the save reader's
seeds are written by hand, the layout's and service replies' by their generated-input drivers
(`layout_loader_fuzz --write N folder`, `service_reply_fuzz --write N folder`).
"""
import io
import math
import os
import shutil
import struct
import zlib

from PIL import Image

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
CORPUS = os.path.join(ROOT, "tests", "fuzz", "corpus")


def folder(reader):
    path = os.path.join(CORPUS, reader)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def wav(tag, bits, channels, frames, rate=8000, extensible=False):
    """A WAV file of a short ramp in the given sample format."""
    width = bits // 8
    data = bytearray()
    for i in range(frames * channels):
        v = math.sin(i / 3.0) * 0.5
        if tag == 3:
            data += struct.pack("<f", v)
        elif bits == 8:
            data += struct.pack("<B", int(128 + v * 127))
        else:
            data += int(v * (2 ** (bits - 1) - 1)).to_bytes(width, "little", signed=True)
    fmt = struct.pack("<HHIIHH", 0xFFFE if extensible else tag, channels, rate, rate * channels * width,
                      channels * width, bits)
    if extensible:
        fmt += struct.pack("<HHI", 22, bits, 0) + struct.pack("<H", tag) + b"\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71"
    chunks = b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + bytes(data)
    return b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks


def picture(mode, size=(6, 5)):
    image = Image.new("RGBA", size)
    for y in range(size[1]):
        for x in range(size[0]):
            image.putpixel((x, y), (x * 40, y * 50, 200 - x * 20, 255 if (x + y) % 3 else x * 30))
    if mode == "RGBA":
        return image
    if mode == "P":
        return image.convert("RGB").convert("P", palette=Image.ADAPTIVE, colors=7)
    if mode == "I;16":
        return image.convert("L").convert("I").point(lambda v: v * 257)
    return image.convert(mode)


def interlaced_png(width, height):
    """An Adam7-interlaced 8-bit RGBA PNG, which Pillow does not write."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
    raw = bytearray()
    for x0, y0, dx, dy in passes:
        if x0 >= width or y0 >= height:
            continue
        for y in range(y0, height, dy):
            raw.append(0)
            for x in range(x0, width, dx):
                raw += bytes((x * 30, y * 30, 100, 128 + x * 10))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 1)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw))) + chunk(b"IEND", b"")


def encoded(image, kind, **options):
    out = io.BytesIO()
    image.save(out, kind, **options)
    return out.getvalue()


def main():
    sounds = os.path.join(ROOT, "tests", "data", "sounds")
    out = folder("ogg")
    for name in ("stereo-44100.ogg", "ten-seconds.ogg", "huge-comment.ogg"):
        shutil.copy(os.path.join(sounds, name), out)

    out = folder("wav")
    for name, data in {
        "pcm8-mono": wav(1, 8, 1, 40), "pcm16-stereo": wav(1, 16, 2, 30), "pcm24-mono": wav(1, 24, 1, 30),
        "pcm32-stereo": wav(1, 32, 2, 20), "float-mono": wav(3, 32, 1, 30),
        "extensible-pcm16": wav(1, 16, 2, 20, extensible=True),
    }.items():
        write(os.path.join(out, name + ".wav"), data)

    out = folder("png")
    for mode in ("RGBA", "RGB", "L", "LA", "P", "1", "I;16"):
        write(os.path.join(out, mode.replace(";", "") + ".png"), encoded(picture(mode), "PNG"))
    write(os.path.join(out, "RGBA-interlaced.png"), interlaced_png(9, 7))
    write(os.path.join(out, "RGBA-wider.png"), encoded(picture("RGBA", (40, 3)), "PNG", optimize=True))
    transparent = picture("P")
    write(os.path.join(out, "P-transparent.png"), encoded(transparent, "PNG", transparency=0))
    write(os.path.join(out, "RGB-transparent.png"), encoded(picture("RGB"), "PNG", transparency=(0, 50, 200)))

    out = folder("jpeg")
    for mode in ("RGB", "L", "CMYK"):
        write(os.path.join(out, mode + ".jpg"), encoded(picture(mode, (16, 16)), "JPEG", quality=90))
    write(os.path.join(out, "progressive.jpg"), encoded(picture("RGB", (16, 16)), "JPEG", progressive=True))
    write(os.path.join(out, "subsampled.jpg"), encoded(picture("RGB", (17, 9)), "JPEG", subsampling=2))

    out = folder("chart")
    data = os.path.join(ROOT, "assets", "data")
    for name in sorted(os.listdir(data)):
        if name.endswith(".txt"):
            with open(os.path.join(data, name), "rb") as f:
                lines = f.read().splitlines(keepends=True)[:40]
            # The first four bytes are the offset: none, and 300 ms earlier.
            write(os.path.join(out, name[:-4]), struct.pack("<i", 0) + b"".join(lines))
            write(os.path.join(out, name[:-4] + "-earlier"), struct.pack("<i", -300) + b"".join(lines[:10]))

    out = folder("manifest")
    manifests = os.path.join(ROOT, "assets", "manifest")
    for name in sorted(os.listdir(manifests)):
        shutil.copy(os.path.join(manifests, name), out)
    write(os.path.join(out, "embedded-and-fonts.json"), b'{"assets": [{"id": "logo.png", "embedded": "nova/logo.png"},'
          b' {"id": "fonts/m.ttf", "type": "FONT", "fontName": "Marker"}, {"id": "a.txt"}, {"id": "b.bin", "type": "BINARY"}]}')


if __name__ == "__main__":
    main()
