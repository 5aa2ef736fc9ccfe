#!/usr/bin/python3
"""Synthesises the game's three music tracks, its two sound effects and the four charts.

A small additive synthesiser written with numpy (Debian: python3-numpy): drums from shaped noise
and swept sines, basses, pads, leads and distorted guitars from sums of harmonics, a shared
reverb. Every track is written on a fixed tempo, and its charts are generated from the same
arrangement, so each cue falls on the beat grid of the music it belongs to. Music is encoded to
Ogg Vorbis with oggenc (vorbis-tools); the two effects stay 16-bit PCM WAV files, as their names
say. Random choices come from fixed seeds, so a run gives the same files every time.

Mastered with headroom, as the game plays effects over the music: each track's decoded peak is
at or below -3 dBFS (measured on the encoded file decoded again with oggdec, since lossy coding
overshoots the peak it is given), the effects' peaks at or below -6 dBFS.

Writes assets/music/*.ogg, assets/sounds/{hit,miss}.wav and assets/data/*.txt.

Usage: /usr/bin/python3 tools/make_game_audio.py [repository root]
"""

import math
import os
import random
import subprocess
import sys
import tempfile
import wave

import numpy as np

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SR = 44100

# The stages' end fades (ms): every chart's last cue comes before its stage's fade, and every
# track plays on past its stage's end.
FADE = {"vuzer_evori": 138315, "vuzer_evori_edm": 173170, "mabbet_mabbet_metal": 161065}
END = {"vuzer_evori": 141315, "vuzer_evori_edm": 174170, "mabbet_mabbet_metal": 162065}
FIRST_CUE_MS = 3300

# Peaks as fractions of full scale. The music must stay at or below -3 dBFS once decoded: it is
# aimed lower, measured after decoding, and accepted a little under the limit, which covers
# decoders that round differently.
MUSIC_ACCEPT = 10 ** (-3.2 / 20)
MUSIC_AIM = 10 ** (-3.6 / 20)
EFFECT_PEAK = 10 ** (-6.0 / 20)

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def freq(name):
    """'A4', 'C#5', 'Bb3' -> Hz."""
    semis = NOTE_INDEX[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        semis += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    midi = (int(rest) + 1) * 12 + semis
    return 440.0 * 2 ** ((midi - 69) / 12)


def transpose(f, semitones):
    return f * 2 ** (semitones / 12)


# ---------------------------------------------------------------------------------------------
# Sound sources: each returns a mono float array


def times(duration):
    return np.arange(int(duration * SR)) / SR


def envelope(n, attack, decay, sustain, release, hold):
    """ADSR over n samples; `hold` is the time before the release starts (seconds)."""
    t = np.arange(n) / SR
    env = np.where(t < attack, t / max(attack, 1e-4), 1.0)
    after = t - attack
    env = np.where(t >= attack, sustain + (1 - sustain) * np.exp(-after / max(decay, 1e-4)), env)
    env = np.where(t > hold, env * np.exp(-(t - hold) / max(release, 1e-4)), env)
    return env


def additive(f, duration, amps, attack=0.005, decay=0.3, sustain=0.6, release=0.08, hold=None,
             brightness_decay=None, vibrato=0.0, detune=0.0, phase_seed=0):
    """A sum of harmonics of f with amplitudes `amps`; higher harmonics fade faster with
    `brightness_decay` (seconds for the 2nd harmonic; halved per octave above)."""
    hold = duration if hold is None else hold
    n = int((duration + release * 4) * SR)
    t = np.arange(n) / SR
    if vibrato:
        depth = vibrato * np.clip((t - 0.15) / 0.2, 0, 1)
        phase = 2 * np.pi * f * (t + depth / (2 * np.pi * 5.5) * (1 - np.cos(2 * np.pi * 5.5 * t)))
    else:
        phase = 2 * np.pi * f * (1 + detune) * t
    rnd = np.random.default_rng(phase_seed)
    out = np.zeros(n)
    for k, a in enumerate(amps, start=1):
        if a == 0 or f * k > SR * 0.45:
            continue
        h = a * np.sin(k * phase + rnd.uniform(0, 2 * np.pi))
        if brightness_decay and k > 1:
            h *= np.exp(-t / (brightness_decay / math.log2(k + 1)))
        out += h
    return out * envelope(n, attack, decay, sustain, release, hold)


def saw_amps(n):
    return [1.0 / k for k in range(1, n + 1)]


def square_amps(n):
    return [1.0 / k if k % 2 else 0.0 for k in range(1, n + 1)]


def noise(n, seed):
    return np.random.default_rng(seed).uniform(-1, 1, n)


def smooth(x, taps):
    """A gentle low-pass: a Hann-weighted moving average."""
    if taps <= 1:
        return x
    kernel = np.hanning(taps + 2)[1:-1]
    return np.convolve(x, kernel / kernel.sum(), mode="same")


def kick(punch=1.0, length=0.42):
    t = times(length)
    sweep = 45 + 110 * punch * np.exp(-t / 0.035)
    phase = 2 * np.pi * np.cumsum(sweep) / SR
    body = np.sin(phase) * np.exp(-t / 0.16)
    click = noise(len(t), 1) * np.exp(-t / 0.004) * 0.35
    return np.tanh(1.6 * (body + click))


def snare(seed=2, length=0.28, tone=185):
    t = times(length)
    n = np.diff(noise(len(t) + 1, seed))  # brighter than white
    return 0.65 * n * np.exp(-t / 0.07) + 0.5 * np.sin(2 * np.pi * tone * t) * np.exp(-t / 0.05)


def clap(seed=3):
    t = times(0.3)
    n = smooth(np.diff(noise(len(t) + 1, seed)), 3)
    env = np.zeros(len(t))
    for offset in (0.0, 0.011, 0.022):
        env += np.where(t >= offset, np.exp(-(t - offset) / 0.012), 0)
    env += np.exp(-t / 0.09) * 0.6
    return n * env * 0.9


def hat(open_=False, seed=4):
    length = 0.32 if open_ else 0.06
    t = times(length)
    n = np.diff(np.diff(noise(len(t) + 2, seed)))
    return 0.35 * n * np.exp(-t / (0.11 if open_ else 0.018))


def crash(seed=5):
    t = times(2.2)
    n = np.diff(noise(len(t) + 1, seed))
    shimmer = sum(np.sin(2 * np.pi * f * t) for f in (3120, 4730, 6510)) * 0.05
    return (0.4 * n + shimmer) * np.exp(-t / 0.7)


def ride(seed=6):
    t = times(0.5)
    n = np.diff(noise(len(t) + 1, seed)) * 0.12
    bell = sum(np.sin(2 * np.pi * f * t) for f in (2870, 4130, 5390)) * 0.12
    return (n + bell) * np.exp(-t / 0.18)


def bell(f, duration=1.2):
    t = times(duration)
    out = np.zeros(len(t))
    for ratio, amp, dec in ((1, 1.0, 0.8), (2.76, 0.4, 0.35), (5.4, 0.25, 0.15), (8.93, 0.1, 0.08)):
        out += amp * np.sin(2 * np.pi * f * ratio * t) * np.exp(-t / dec)
    return out * np.minimum(1, t / 0.002)


def supersaw(f, duration, attack=0.01, release=0.15, sustain=0.8):
    out = 0
    for i, d in enumerate((-0.011, -0.005, 0.0, 0.006, 0.012)):
        out = out + additive(f, duration, saw_amps(24), attack, 0.4, sustain, release, detune=d, phase_seed=i)
    return out / 3.0


def guitar(freqs, duration, mute=False, seed=0):
    """Power chord through a distortion and a speaker-like low-pass."""
    length = duration + (0.05 if mute else 0.3)
    t = times(length)
    rnd = np.random.default_rng(seed)
    raw = np.zeros(len(t))
    for f in freqs:
        for d in (-0.003, 0.003):
            ph = rnd.uniform(0, 1)
            raw += 2 * ((f * (1 + d) * t + ph) % 1) - 1
    drive = np.tanh(raw * 4.0)
    tone = smooth(drive, 9 if mute else 5)
    env = envelope(len(t), 0.003, 0.08 if mute else 0.9, 0.0 if mute else 0.55, 0.05, duration)
    return tone * env


def lead_guitar(f, duration, seed=0):
    t = times(duration + 0.25)
    depth = 0.006 * np.clip((t - 0.12) / 0.15, 0, 1)
    ph = np.cumsum(f * (1 + depth * np.sin(2 * np.pi * 6 * t))) / SR
    raw = 2 * ((ph + np.random.default_rng(seed).uniform(0, 1)) % 1) - 1
    tone = smooth(np.tanh(raw * 3.0), 4)
    return tone * envelope(len(t), 0.004, 0.6, 0.7, 0.08, duration)


# ---------------------------------------------------------------------------------------------
# A multi-bus mixer on a fixed tempo


class Song:
    def __init__(self, bpm, bars, tail=2.5):
        self.beat = 60.0 / bpm
        self.bars = bars
        self.seconds = bars * 4 * self.beat + tail
        n = int(self.seconds * SR)
        self.dry = np.zeros((2, n))
        self.send = np.zeros((2, n))
        self.duck = np.zeros((2, n))
        self.kicks = []

    def at(self, bar, beat=0.0):
        """Seconds of a bar and beat (beats may be fractions)."""
        return (bar * 4 + beat) * self.beat

    def add(self, start, sound, gain=1.0, pan=0.0, reverb=0.0, bus="dry"):
        i = int(round(start * SR))
        n = self.dry.shape[1]
        if i >= n:
            return
        s = sound[: n - i] * gain
        left, right = math.cos((pan + 1) * math.pi / 4), math.sin((pan + 1) * math.pi / 4)
        target = self.duck if bus == "duck" else self.dry
        target[0, i:i + len(s)] += s * left
        target[1, i:i + len(s)] += s * right
        if reverb:
            self.send[0, i:i + len(s)] += s * left * reverb
            self.send[1, i:i + len(s)] += s * right * reverb

    def kick(self, start, gain=1.0):
        self.kicks.append(start)
        self.add(start, KICK, gain)

    def render(self, master_gain=1.0):
        n = self.dry.shape[1]
        if self.kicks:  # the ducked bus pumps with the kick
            env = np.ones(n)
            t = np.arange(int(0.35 * SR)) / SR
            shape = 1 - 0.75 * np.exp(-t / 0.12)
            for k in self.kicks:
                i = int(k * SR)
                seg = shape[: max(0, n - i)]
                env[i:i + len(seg)] = np.minimum(env[i:i + len(seg)], seg)
            self.dry += self.duck * env
        else:
            self.dry += self.duck
        ir_t = np.arange(int(1.6 * SR)) / SR
        for ch in range(2):
            ir = noise(len(ir_t), 50 + ch) * np.exp(-ir_t / 0.45)
            ir = smooth(ir, 6)
            size = 1 << int(math.ceil(math.log2(n + len(ir))))
            wet = np.fft.irfft(np.fft.rfft(self.send[ch], size) * np.fft.rfft(ir, size), size)[:n]
            self.dry[ch] += wet * 0.09
        mix = np.tanh(self.dry * master_gain * 0.9)
        return mix / max(1e-9, np.max(np.abs(mix)))


# The kick and the bass sit under the melody, not over it.
KICK = kick() * 0.7


def write_wav(path, samples, channels):
    data = np.clip(samples, -1, 1)
    if channels == 2:
        data = data.T.reshape(-1)
    pcm = (data * 32767).astype("<i2").tobytes()
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm)


def wav_peak(path):
    with wave.open(path, "rb") as w:
        samples = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2")
    return np.max(np.abs(samples.astype(np.int32))) / 32768


def write_ogg(path, stereo, title):
    """Encodes `stereo` (peak 1) at a level whose decoded peak is at most MUSIC_ACCEPT."""
    gain = MUSIC_AIM / max(1e-9, np.max(np.abs(stereo)))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp, "track.wav")
        decoded = os.path.join(tmp, "decoded.wav")
        for _ in range(6):
            write_wav(source, stereo * gain, 2)
            subprocess.run(["oggenc", "-Q", "-q", "2", "-t", title, "-a", "Tibbo Plim", "-o", path, source], check=True)
            subprocess.run(["oggdec", "-Q", "-o", decoded, path], check=True)
            peak = wav_peak(decoded)
            if peak <= MUSIC_ACCEPT:
                break
            gain *= MUSIC_AIM / peak
        else:
            raise SystemExit(f"{path}: the decoded peak stays above {20 * math.log10(MUSIC_ACCEPT):.1f} dBFS")
    print(f"{os.path.relpath(path, ROOT)}: decoded peak {20 * math.log10(peak):.2f} dBFS")


# ---------------------------------------------------------------------------------------------
# Melodies: one token per eighth note: a note, "-" (held) or "." (rest)


def phrase(text_rows):
    notes = []  # (eighth index, length in eighths, name)
    tokens = " ".join(text_rows).split()
    i = 0
    while i < len(tokens):
        tok = tokens[i]
        if tok in ("-", "."):
            i += 1
            continue
        length = 1
        while i + length < len(tokens) and tokens[i + length] == "-":
            length += 1
        notes.append((i, length, tok))
        i += length
    return notes


VUZER_CHORDS = [["A2", "A3", "C4", "E4"], ["F2", "F3", "A3", "C4"], ["C3", "G3", "C4", "E4"], ["G2", "G3", "B3", "D4"]]
VUZER_BRIDGE = [["F2", "F3", "A3", "C4"], ["G2", "G3", "B3", "D4"], ["E2", "E3", "G3", "B3"], ["A2", "A3", "C4", "E4"],
                ["F2", "F3", "A3", "C4"], ["G2", "G3", "B3", "D4"], ["E2", "E3", "G3", "B3"], ["E2", "E3", "G#3", "B3"]]
VUZER_CHORUS = phrase([
    "E5 - C5 - A4 A4 C5 E5", "F5 - E5 - C5 - A4 -", "G5 - E5 - C5 C5 D5 E5", "D5 - - - B4 - . .",
    "E5 - C5 - A4 A4 C5 E5", "F5 - A5 - G5 - F5 E5", "E5 - G5 - C6 - B5 G5", "A5 - - - - - . ."])
VUZER_VERSE = phrase([
    "A4 . C5 . E5 - D5 C5", "C5 - A4 - . . A4 C5", "G4 . C5 . E5 - D5 C5", "B4 - - - . . G4 A4",
    "A4 . C5 . E5 - G5 E5", "F5 - E5 - C5 - A4 -", "G4 - C5 - E5 - D5 -", "D5 - B4 - G4 - . ."])
VUZER_BRIDGE_TUNE = phrase([
    "A4 - - - C5 - F5 -", "D5 - - - B4 - G5 -", "E5 - - - G5 - B5 -", "A5 - - - - - . .",
    "C6 - A5 - F5 - C5 -", "D6 - B5 - G5 - D5 -", "E5 - G5 - B5 - E6 -", "G#5 - - - B5 - - -"])

METAL_CHORDS = [["E2", "B2", "E3"], ["C3", "G3", "C4"], ["D3", "A3", "D4"], ["B2", "F#3", "B3"]]
METAL_CHORUS = phrase([
    "B4 - E5 - G5 - F#5 E5", "G5 - - - E5 - . .", "F#5 - A5 - F#5 - D5 -", "D#5 - - - B4 - . .",
    "B4 - E5 - G5 - B5 A5", "G5 - E5 - C5 - E5 G5", "A5 - F#5 - D5 - F#5 A5", "B5 - - - - - . ."])
METAL_VERSE_HOOK = phrase([
    ". . . . . . . .", ". . . . E5 D5 B4 -", ". . . . . . . .", ". . . . F#5 E5 D5 B4",
    ". . . . . . . .", ". . . . E5 G5 E5 -", ". . . . . . . .", ". . . . D#5 F#5 B5 -"])


def play_phrase(song, bar, notes, voice, gain, pan=0.0, reverb=0.2, transpose_semis=0, bus="dry"):
    for step, length, name in notes:
        start = song.at(bar, step / 2)
        f = transpose(freq(name), transpose_semis)
        song.add(start, voice(f, length * song.beat / 2), gain, pan, reverb, bus)


def chip_lead(f, d):
    return additive(f, d * 0.95, square_amps(15), 0.008, 0.25, 0.75, 0.06, vibrato=0.012)


def soft_pad(f, d):
    return additive(f, d, [1, 0.5, 0.33, 0.2, 0.12, 0.08], 0.35, 1.0, 0.8, 0.5)


def pluck(f, d):
    return additive(f, min(d, 0.35), saw_amps(18), 0.002, 0.12, 0.0, 0.1, brightness_decay=0.08)


def sub_bass(f, d):
    return 0.75 * additive(f, d * 0.9, [1, 0.55, 0.3, 0.2, 0.12, 0.08, 0.05], 0.004, 0.2, 0.7, 0.04,
                           brightness_decay=0.25)


# ---------------------------------------------------------------------------------------------
# Charts


class Chart:
    def __init__(self, name, song, seed):
        self.name = name
        self.song = song
        self.cues = []
        self.rnd = random.Random(seed)

    def cue(self, bar, beat, hold, tibbo, zidi=0):
        ms = int(round(self.song.at(bar, beat) * 1000))
        self.cues.append((ms, hold, tibbo, zidi))

    def every(self, bar, bars, beats_apart, hold, tibbo_choices, zidi_chance, zidi_max=1, offbeats=0.0):
        """Cues every `beats_apart` beats over `bars` bars; some land on the off-beat eighth."""
        beat = 0.0
        while beat < bars * 4 - 1e-9:
            b = beat + (0.5 if self.rnd.random() < offbeats else 0.0)
            zidi = self.rnd.randint(1, zidi_max) if self.rnd.random() < zidi_chance else 0
            self.cue(bar, b, self.rnd.choice(hold), self.rnd.choice(tibbo_choices), zidi)
            beat += beats_apart

    def write(self, fade_ms):
        self.cues.sort()
        kept = [c for c in self.cues if FIRST_CUE_MS <= c[0] < fade_ms]
        path = os.path.join(ROOT, "assets", "data", self.name + ".txt")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", newline="\n") as f:
            for ms, hold, tibbo, zidi in kept:
                f.write("%d %s %d %d\n" % (ms, ("%.2f" % hold).rstrip("0").rstrip("."), tibbo, zidi))


# ---------------------------------------------------------------------------------------------
# Track 1: "Vuzer Evori", 120 BPM, A minor, spooky pop


def vuzer_evori():
    song = Song(120, 72)
    # intro 0-1, verse 2-9, chorus 10-17, verse 18-25, chorus 26-33, verse 34-41, bridge 42-49,
    # chorus 50-57, chorus 58-65, outro 66-71
    sections = [("intro", 0, 2), ("verse", 2, 8), ("chorus", 10, 8), ("verse", 18, 8), ("chorus", 26, 8),
                ("verse", 34, 8), ("bridge", 42, 8), ("chorus", 50, 8), ("chorus", 58, 8), ("outro", 66, 6)]
    for kind, start, length in sections:
        for b in range(start, start + length):
            chord = (VUZER_BRIDGE[(b - start) % 8] if kind == "bridge" else VUZER_CHORDS[b % 4])
            # pad
            for k, name in enumerate(chord[1:]):
                song.add(song.at(b), soft_pad(freq(name), 4 * song.beat), 0.05, (k - 1) * 0.4, 0.5)
            if kind == "intro":
                for e in range(8):
                    song.add(song.at(b, e / 2), hat(e % 2 == 1), 0.5, 0.3)
                if b == 1:
                    for q in range(4):
                        song.kick(song.at(b, q), 0.8)
                continue
            # drums
            half = kind in ("bridge", "outro")
            for q in range(4):
                if q in ((0,) if half else (0, 2)) or (kind == "chorus" and q == 1 and b % 2):
                    song.kick(song.at(b, q + (0.5 if kind == "chorus" and q == 1 else 0)))
                if q in ((2,) if half else (1, 3)):
                    song.add(song.at(b, q), snare(), 0.55, 0.05, 0.25)
            for e in range(8):
                open_hat = kind == "chorus" and e % 2 == 1
                song.add(song.at(b, e / 2), hat(open_hat, 4 + e), 0.45 if e % 2 else 0.3, 0.35)
            if (kind == "chorus" and (b - start) % 8 == 0) or (b == start and kind == "bridge"):
                song.add(song.at(b), crash(), 0.35, -0.3, 0.3)
            # bass
            root = freq(chord[0])
            pattern = [(0, 1.5), (1.5, 0.5), (2, 1.5), (3.5, 0.5)] if kind != "chorus" else \
                [(e / 2, 0.45) for e in range(8)]
            for k, (beat, dur) in enumerate(pattern):
                f = root * (2 if kind == "chorus" and k % 4 == 2 else 1)
                song.add(song.at(b, beat), sub_bass(f, dur * song.beat), 0.42, 0.0)
        # melodies
        if kind == "verse":
            play_phrase(song, start, VUZER_VERSE, chip_lead, 0.16, -0.1, 0.25)
            play_phrase(song, start, VUZER_VERSE, lambda f, d: bell(f * 2, 0.9), 0.05, 0.4, 0.4)
        elif kind == "chorus":
            play_phrase(song, start, VUZER_CHORUS, chip_lead, 0.2, 0.0, 0.3)
            play_phrase(song, start, VUZER_CHORUS, lambda f, d: chip_lead(f / 2, d), 0.07, 0.3, 0.2)
        elif kind == "bridge":
            play_phrase(song, start, VUZER_BRIDGE_TUNE, lambda f, d: bell(f, 1.5), 0.14, -0.2, 0.6)
        elif kind == "outro":
            for b in range(start, start + length):
                chord = VUZER_CHORDS[b % 4]
                for e in range(8):
                    song.add(song.at(b, e / 2), bell(freq(chord[1 + e % 3]) * 2, 0.6), 0.05, (e % 3 - 1) * 0.5, 0.5)
    song.add(song.at(72), bell(freq("A5"), 2.2), 0.12, 0, 0.8)
    write_ogg(os.path.join(ROOT, "assets", "music", "vuzer_evori.ogg"), song.render(), "Vuzer Evori")

    normal = Chart("vuzer_evori_zov_normal", song, 1)
    hard = Chart("vuzer_evori_zov_hard", song, 2)
    for kind, start, length in sections:
        if kind == "intro":
            continue
        if kind == "verse":
            normal.every(start, length, 2, [1.0, 1.2], [1], 0.1)
            hard.every(start, length, 1, [0.6, 0.7], [1, 1, 2], 0.25, 1, 0.2)
        elif kind == "chorus":
            normal.every(start, length, 2, [0.9, 1.0], [1, 2], 0.2)
            hard.every(start, length, 1, [0.5, 0.6], [1, 2, 2], 0.35, 2, 0.25)
        elif kind == "bridge":
            normal.every(start, length, 4, [1.5], [2], 0.3)
            hard.every(start, length, 2, [0.8, 1.0], [2, 3], 0.4, 2)
        elif kind == "outro":
            normal.every(start, 2, 2, [1.0], [1], 0)
            hard.every(start, 2, 1, [0.6], [1, 2], 0.3)
    normal.write(FADE["vuzer_evori"])
    hard.write(FADE["vuzer_evori"])


# ---------------------------------------------------------------------------------------------
# Track 2: "Vuzer Evori (EDM Remix)", 128 BPM


def vuzer_evori_edm():
    song = Song(128, 94)
    sections = [("intro", 0, 4), ("build", 4, 8), ("drop", 12, 16), ("break", 28, 8), ("build", 36, 8),
                ("drop", 44, 16), ("breakdown", 60, 8), ("drop", 68, 16), ("outro", 84, 10)]
    for kind, start, length in sections:
        for b in range(start, start + length):
            chord = VUZER_BRIDGE[(b - start) % 8] if kind == "breakdown" else VUZER_CHORDS[b % 4]
            rise = (b - start + 1) / length
            # pad (ducked by the kick in the drops)
            for k, name in enumerate(chord[1:]):
                voice = supersaw if kind == "drop" else soft_pad
                song.add(song.at(b), voice(freq(name), 4 * song.beat), 0.045 if kind == "drop" else 0.05,
                         (k - 1) * 0.6, 0.4, "duck")
            # arpeggio
            if kind in ("intro", "build", "break", "outro"):
                notes = chord[1:] + [chord[2]]
                for s in range(16):
                    f = freq(notes[s % 4]) * (2 if s % 8 >= 4 else 1)
                    song.add(song.at(b, s / 4), pluck(f, 0.2), 0.07 * (0.5 + rise * 0.5 if kind == "build" else 1),
                             0.5 if s % 2 else -0.5, 0.3)
            # drums
            if kind in ("drop", "outro") or (kind == "build" and b - start >= 2):
                for q in range(4):
                    song.kick(song.at(b, q), 1.0 if kind != "build" else 0.7)
            if kind in ("drop", "outro"):
                for q in (1, 3):
                    song.add(song.at(b, q), clap(), 0.5, 0.0, 0.3)
                for q in range(4):
                    song.add(song.at(b, q + 0.5), hat(True, 8 + q), 0.45, 0.3)
                    song.add(song.at(b, q + 0.25), hat(False, 12 + q), 0.2, -0.3)
                    song.add(song.at(b, q + 0.75), hat(False, 16 + q), 0.2, -0.3)
                if (b - start) % 8 == 0:
                    song.add(song.at(b), crash(), 0.4, 0.2, 0.4)
            if kind == "build":
                per_beat = 2 if b - start < 4 else (4 if b - start < 7 else 8)
                for s in range(4 * per_beat):
                    song.add(song.at(b, s / per_beat), snare(20 + s, 0.12), 0.15 + 0.35 * rise, 0.0, 0.2)
                t = times(4 * song.beat)
                sweep = noise(len(t), 90 + b)
                sweep = np.diff(np.concatenate([[0], sweep])) * (rise * 0.5 + 0.5 * t / t[-1] / 8)
                song.add(song.at(b), sweep, 0.12, 0.0, 0.5)
            if kind in ("break", "breakdown"):
                song.kick(song.at(b, 0), 0.6)
                song.add(song.at(b, 2), clap(), 0.25, 0.0, 0.5)
            # bass: on the off-beats in the drops
            root = freq(chord[0])
            if kind in ("drop", "outro"):
                for q in range(4):
                    song.add(song.at(b, q + 0.5), sub_bass(root, 0.45 * song.beat), 0.5, 0.0, 0.0, "duck")
            elif kind in ("build", "break"):
                song.add(song.at(b), sub_bass(root, 3.8 * song.beat), 0.35, 0.0)
        # melodies
        if kind == "drop":
            for half in (0, 8):
                play_phrase(song, start + half, VUZER_CHORUS, lambda f, d: supersaw(f, d * 0.9), 0.1, 0.0, 0.35)
                play_phrase(song, start + half, VUZER_CHORUS, lambda f, d: pluck(f * 2, d), 0.06, 0.4, 0.3)
        elif kind == "break":
            play_phrase(song, start, VUZER_VERSE, pluck, 0.14, -0.2, 0.4)
        elif kind == "breakdown":
            play_phrase(song, start, VUZER_BRIDGE_TUNE, lambda f, d: supersaw(f, d), 0.08, 0.0, 0.6)
    song.add(song.at(94), soft_pad(freq("A3"), 2.0), 0.2, 0, 0.8)
    write_ogg(os.path.join(ROOT, "assets", "music", "vuzer_evori_edm.ogg"), song.render(), "Vuzer Evori (EDM Remix)")

    chart = Chart("vuzer_evori_edm", song, 3)
    for kind, start, length in sections:
        if kind == "intro":
            chart.every(start + 2, 2, 2, [1.0], [1], 0)
        elif kind == "build":
            chart.every(start, 4, 2, [0.9], [1], 0.1)
            chart.every(start + 4, 4, 1, [0.6], [1], 0.2)
        elif kind == "drop":
            chart.every(start, length, 1, [0.6, 0.7], [1, 2], 0.3, 1, 0.15)
        elif kind in ("break", "breakdown"):
            chart.every(start, length, 2, [1.0, 1.2], [1, 2], 0.25)
        elif kind == "outro":
            chart.every(start, 4, 1, [0.6], [1, 2], 0.3)
    chart.write(FADE["vuzer_evori_edm"])


# ---------------------------------------------------------------------------------------------
# Track 3: "Mabbet Mabbet (Metal Cover)", 150 BPM, E minor


def mabbet_mabbet_metal():
    song = Song(150, 103)
    sections = [("intro", 0, 3), ("riff", 3, 8), ("verse", 11, 16), ("chorus", 27, 16), ("riff", 43, 8),
                ("solo", 51, 16), ("chorus", 67, 16), ("breakdown", 83, 8), ("outro", 91, 12)]
    chug = [1, 1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 2, 0, 2, 0]  # 16ths: 1 muted, 2 open accent
    rnd = random.Random(7)
    penta = ["E4", "G4", "A4", "B4", "D5", "E5", "G5", "A5", "B5", "D6", "E6"]
    for kind, start, length in sections:
        for b in range(start, start + length):
            chord = METAL_CHORDS[(b // 2) % 4] if kind in ("chorus", "solo") else METAL_CHORDS[0 if b % 4 < 3 else 3]
            fs = [freq(n) for n in chord]
            if kind == "intro":
                if b < 2:
                    song.add(song.at(b), guitar(fs, 4 * song.beat, False, b), 0.22, -0.4, 0.3)
                    song.add(song.at(b), guitar(fs, 4 * song.beat, False, b + 10), 0.22, 0.4, 0.3)
                    song.add(song.at(b), crash(), 0.3, 0.0, 0.3)
                else:  # a drum fill into the riff
                    for s in range(16):
                        song.add(song.at(b, s / 4), snare(30 + s, 0.15, 170 + s * 8), 0.2 + s * 0.025,
                                 -0.3 + s * 0.04, 0.2)
                continue
            # guitars
            if kind in ("riff", "verse", "breakdown", "solo"):
                for s, hit in enumerate(chug):
                    if not hit:
                        continue
                    mute = hit == 1
                    d = song.beat / 4 * (1 if mute else 2)
                    use = fs[:2] if mute else fs
                    song.add(song.at(b, s / 4), guitar(use, d, mute, s), 0.2, -0.5, 0.05)
                    song.add(song.at(b, s / 4 + 0.004), guitar(use, d, mute, s + 40), 0.2, 0.5, 0.05)
            else:  # chorus / outro: open chords, two per bar
                for half in (0, 2):
                    song.add(song.at(b, half), guitar(fs, 2 * song.beat, False, b + half), 0.2, -0.5, 0.15)
                    song.add(song.at(b, half + 0.01), guitar(fs, 2 * song.beat, False, b + half + 7), 0.2, 0.5, 0.15)
            # bass follows the root
            for e in range(8):
                song.add(song.at(b, e / 2), sub_bass(fs[0] / 2, song.beat * 0.45), 0.4, 0.0)
            # drums
            double = kind in ("riff", "breakdown", "solo")
            if double:
                for s in range(16):
                    song.kick(song.at(b, s / 4), 0.55)
            else:
                for beat in (0, 0.5, 2, 2.5) if kind != "outro" else (0, 2):
                    song.kick(song.at(b, beat), 0.9)
            for q in ((2,) if kind == "breakdown" else (1, 3)):
                song.add(song.at(b, q), snare(40 + q, 0.3, 200), 0.6, 0.05, 0.3)
            for e in range(8):
                song.add(song.at(b, e / 2), ride(60 + e) if kind in ("chorus", "solo") else hat(False, 60 + e),
                         0.35, 0.35)
            if (b - start) % 4 == 0:
                song.add(song.at(b), crash(70 + b), 0.35, -0.35, 0.3)
        # leads
        if kind == "chorus":
            for half in (0, 8):
                play_phrase(song, start + half, METAL_CHORUS, lead_guitar, 0.13, 0.1, 0.35)
        elif kind == "verse":
            for half in (0, 8):
                play_phrase(song, start + half, METAL_VERSE_HOOK, lead_guitar, 0.11, -0.15, 0.35)
        elif kind == "solo":
            i = 5
            for b in range(start, start + length):
                for s in range(16):
                    if rnd.random() < 0.15 and s % 4 == 3:
                        continue
                    i = max(0, min(len(penta) - 1, i + rnd.choice([-2, -1, -1, 1, 1, 2])))
                    song.add(song.at(b, s / 4), lead_guitar(freq(penta[i]), song.beat / 4), 0.1, 0.15, 0.3)
    song.add(song.at(103), guitar([freq("E2"), freq("B2"), freq("E3")], 2.0, False, 99), 0.25, 0.0, 0.5)
    song.add(song.at(103), crash(), 0.4, 0.0, 0.4)
    write_ogg(os.path.join(ROOT, "assets", "music", "mabbet_mabbet_metal.ogg"), song.render(1.1),
              "Mabbet Mabbet (Metal Cover)")

    chart = Chart("mabbet_mabbet_metal", song, 4)
    for kind, start, length in sections:
        if kind == "intro":
            chart.every(2, 1, 2, [0.8], [1], 0)
        elif kind in ("riff", "breakdown"):
            chart.every(start, length, 1, [0.5, 0.6], [1, 2], 0.3, 1)
        elif kind == "verse":
            chart.every(start, length, 2, [0.8, 1.0], [1, 2], 0.2)
        elif kind == "chorus":
            chart.every(start, length, 1, [0.6, 0.7], [1, 2], 0.3, 1, 0.2)
        elif kind == "solo":
            chart.every(start, length, 1, [0.5], [1, 1, 2], 0.35, 2)
        elif kind == "outro":
            chart.every(start, 4, 2, [0.8], [2], 0.3)
    chart.write(FADE["mabbet_mabbet_metal"])


# ---------------------------------------------------------------------------------------------
# Effects


def make_effects():
    # hit: a wooden knock and a bright little chime
    t = times(0.45)
    knock = np.sin(2 * np.pi * np.cumsum(620 * np.exp(-t / 0.05) + 240) / SR) * np.exp(-t / 0.06)
    knock += noise(len(t), 70) * np.exp(-t / 0.008) * 0.5
    chime = np.zeros(len(t))
    for k, name in enumerate(("E6", "G6", "C7")):
        b = bell(freq(name), 0.4)
        i = int((0.03 + k * 0.045) * SR)
        chime[i:i + len(b)] += b[: len(t) - i] * 0.35
    hit = np.tanh(1.5 * (knock * 0.9 + chime))
    write_wav(os.path.join(ROOT, "assets", "sounds", "hit.wav"), hit / np.max(np.abs(hit)) * EFFECT_PEAK, 1)

    # miss: a sagging buzz
    t = times(0.5)
    f = 240 * np.exp(-t / 0.35) + 70
    ph = 2 * np.pi * np.cumsum(f * (1 + 0.03 * np.sin(2 * np.pi * 11 * t))) / SR
    buzz = sum(np.sin(k * ph) / k for k in (1, 3, 5, 7, 9)) * np.minimum(1, t / 0.01) * np.exp(-t / 0.22)
    buzz = smooth(buzz, 5)
    # A little under the hit, as it always was.
    write_wav(os.path.join(ROOT, "assets", "sounds", "miss.wav"), buzz / np.max(np.abs(buzz)) * EFFECT_PEAK * 0.85 / 0.9, 1)


def main():
    make_effects()
    vuzer_evori()
    vuzer_evori_edm()
    mabbet_mabbet_metal()


if __name__ == "__main__":
    main()
