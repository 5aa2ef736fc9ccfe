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


def write_ogg(path, rate, frames, title=None, artist=None):
    encoder = shutil.which("oggenc")
    if not encoder:
        sys.exit("oggenc is missing: apt-get install vorbis-tools")
    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp, "source.wav")
        write_wav(source, rate, frames, 2)
        command = [encoder, "-Q", "-q", "0", "--serial", "1", "-o", path]
        if title:
            command += ["-t", title]
        if artist:
            command += ["-a", artist]
        subprocess.run(command + [source], check=True)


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


if __name__ == "__main__":
    main()
