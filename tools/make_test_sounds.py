#!/usr/bin/env python3
"""Writes the small sounds the platform and engine sound tests play, into tests/data/sounds/.

Standard library only, plus `oggenc` (Debian package vorbis-tools) for the Ogg files. The output
is committed; run it again only to change the fixtures.
"""
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "sounds")


def tone(rate, seconds, channels=1, freq=440.0, amplitude=0.5):
    """Frames of a sine tone, each a tuple of floats in -1..1, louder on the left in stereo."""
    frames = []
    for i in range(int(round(rate * seconds))):
        v = amplitude * math.sin(2 * math.pi * freq * i / rate)
        frames.append((v,) if channels == 1 else (v, v * 0.5))
    return frames


def write_wav(path, rate, frames, width):
    with wave.open(path, "wb") as w:
        w.setnchannels(len(frames[0]))
        w.setsampwidth(width)
        w.setframerate(rate)
        data = bytearray()
        for frame in frames:
            for v in frame:
                if width == 1:
                    data += struct.pack("<B", int(round(128 + v * 127)))
                else:
                    data += struct.pack("<h", int(round(v * 32767)))
        w.writeframes(bytes(data))


def write_ogg(path, rate, frames, title=None, artist=None, quality="0", channels=None):
    encoder = shutil.which("oggenc")
    if not encoder:
        sys.exit("oggenc is missing: apt-get install vorbis-tools")
    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp, "source.wav")
        if isinstance(frames, int):
            # That many frames of silence, written straight.
            with wave.open(source, "wb") as w:
                w.setnchannels(channels)
                w.setsampwidth(2)
                w.setframerate(rate)
                w.writeframes(bytes(frames * channels * 2))
        else:
            write_wav(source, rate, frames, 2)
        command = [encoder, "-Q", "-q", quality, "--serial", "1", "-o", path]
        if title:
            command += ["-t", title]
        if artist:
            command += ["-a", artist]
        subprocess.run(command + [source], check=True)


def ogg_crc(data):
    crc = 0
    for byte in data:
        crc ^= byte << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7) & 0xFFFFFFFF if crc & 0x80000000 else (crc << 1) & 0xFFFFFFFF
    return crc


def ogg_pages(data):
    """The pages of an Ogg file: (header flags, granule, serial, segment table, body)."""
    pages, at = [], 0
    while at < len(data):
        assert data[at:at + 4] == b"OggS"
        flags, granule, serial = data[at + 5], *struct.unpack_from("<qI", data, at + 6)
        segments = list(data[at + 27:at + 27 + data[at + 26]])
        body_at = at + 27 + len(segments)
        pages.append([flags, granule, serial, segments, data[body_at:body_at + sum(segments)]])
        at = body_at + sum(segments)
    return pages


def ogg_write(pages):
    """Pages numbered in order, with their checksums."""
    out = bytearray()
    for number, (flags, granule, serial, segments, body) in enumerate(pages):
        page = bytearray(b"OggS\0" + bytes([flags]) + struct.pack("<qIII", granule, serial, number, 0))
        page += bytes([len(segments)]) + bytes(segments) + body
        struct.pack_into("<I", page, 22, ogg_crc(page))
        out += page
    return bytes(out)


def ogg_packets(pages):
    """The packets of whole pages, in order."""
    packets, current = [], b""
    for _, _, _, segments, body in pages:
        at = 0
        for size in segments:
            current += body[at:at + size]
            at += size
            if size < 255:
                packets.append(current)
                current = b""
    return packets


def ogg_header_pages(packets, serial):
    """Header packets as pages: the first alone, the others together on the second page."""
    def lacing(packet):
        return [255] * (len(packet) // 255) + [len(packet) % 255]
    rest = [size for packet in packets[1:] for size in lacing(packet)]
    assert len(rest) <= 255, "the headers fit one page"
    return [[0x02, 0, serial, lacing(packets[0]), packets[0]], [0, 0, serial, rest, b"".join(packets[1:])]]


def write_lying_ogg(path, rate, channels, frames_or_silence, claimed_frames):
    """An Ogg file whose last page claims `claimed_frames` while its packets hold far more."""
    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp, "source.ogg")
        write_ogg(source, rate, frames_or_silence, quality="-1", channels=channels)
        with open(source, "rb") as f:
            pages = ogg_pages(f.read())
    pages[-1][1] = claimed_frames
    with open(path, "wb") as f:
        f.write(ogg_write(pages))


def write_huge_comment_ogg(path, source):
    """A whole Ogg file whose comment header claims a vendor string and comments of gigabytes."""
    with open(source, "rb") as f:
        pages = ogg_pages(f.read())
    packets = ogg_packets(pages)
    header_pages = 0
    while len(ogg_packets(pages[:header_pages])) < 3:
        header_pages += 1
    comment = b"\x03vorbis" + struct.pack("<I", 0xFFFFFFF0) + b"x" * 16 + struct.pack("<I", 0x7FFFFFFF) + b"\x01"
    serial = pages[0][2]
    pages = ogg_header_pages([packets[0], comment, packets[2]], serial) + pages[header_pages:]
    with open(path, "wb") as f:
        f.write(ogg_write(pages))


def main():
    os.makedirs(OUT, exist_ok=True)
    out = lambda name: os.path.join(OUT, name)
    # Half a second at 22050 Hz: one output frame of 44100 Hz is exactly half a source frame.
    write_wav(out("tone-22050-mono-8bit.wav"), 22050, tone(22050, 0.5), 1)
    write_wav(out("tone-44100-stereo-16bit.wav"), 44100, tone(44100, 0.1, channels=2), 2)
    # Ten seconds of a quiet tone, small as Ogg: long enough for end, loop and pause positions.
    write_ogg(out("ten-seconds.ogg"), 22050, tone(22050, 10.0, amplitude=0.25), "Ten Seconds", "Fixture Band")
    write_ogg(out("stereo-44100.ogg"), 44100, tone(44100, 1.0, channels=2))
    with open(out("stereo-44100.ogg"), "rb") as f:
        whole = f.read()
    with open(out("truncated.ogg"), "wb") as f:
        f.write(whole[: len(whole) // 2])
    with open(out("tone-22050-mono-8bit.wav"), "rb") as f:
        wav = f.read()
    with open(out("truncated.wav"), "wb") as f:
        f.write(wav[: len(wav) // 2])
    with open(out("garbage.ogg"), "wb") as f:
        f.write(b"OggS" + bytes((i * 73 + 41) % 256 for i in range(600)))
    # Files that lie: thirty seconds of tone and ten minutes of silence (31 KB) whose last pages
    # claim one second, and a comment header that claims gigabytes.
    write_lying_ogg(out("claims-one-second.ogg"), 8000, 1, tone(8000, 30.0, amplitude=0.25), 8000)
    write_lying_ogg(out("silence-claims-one-second.ogg"), 44100, 2, 44100 * 600, 44100)
    write_huge_comment_ogg(out("huge-comment.ogg"), out("stereo-44100.ogg"))
    # Three channels: a tone on the left for half a second, then in the centre. WAV orders them
    # left, right, centre; the encoder turns that into Vorbis's left, centre, right.
    left = tone(8000, 0.5, amplitude=0.4)
    write_ogg(out("three-channels.ogg"), 8000, [(v, 0.0, 0.0) for (v,) in left] + [(0.0, 0.0, v) for (v,) in left])


if __name__ == "__main__":
    main()
