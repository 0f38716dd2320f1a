#!/usr/bin/env python3
"""Writes the MIDI files that fluidsynth plays for the game's tunes.

  school.mid  the school's music: a slow, thin music-box waltz with a few sour notes (40 s loop)
  learn.mid   the quiz's music: a bright xylophone tune over bass and light drums (32 s loop)
  tape.mid    what the tape player plays: a wobbling lullaby, its pitch drifting (30 s loop)
  prize.mid   the prize jingle: a glockenspiel arpeggio and chord

Usage: music.py OUTPUT_FOLDER. Standard library only; the output is the same on every run.
Each loop's notes all start before its loop length; make-sounds folds the ringing tail back onto
the start, so the loops join without a click.
"""
import math
import os
import struct
import sys

TPB = 480  # ticks per beat

NOTE = {'C': 0, 'D': 2, 'E': 4, 'F': 5, 'G': 7, 'A': 9, 'B': 11}


def midi_note(name):
    """'C4' -> 60, 'G#4' -> 68, 'Bb3' -> 58."""
    letter, rest = name[0], name[1:]
    n = NOTE[letter]
    while rest and rest[0] in '#b':
        n += 1 if rest[0] == '#' else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + n


def vlq(n):
    assert n >= 0
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


class Song:
    def __init__(self, bpm, beats_per_bar=4):
        self.events = []  # (tick, order, bytes)
        self.bpm = bpm
        self.bar = beats_per_bar
        us = int(round(60_000_000 / bpm))
        self.meta(0, 0x51, us.to_bytes(3, 'big'))
        self.meta(0, 0x58, bytes([beats_per_bar, 2, 24, 8]))

    def meta(self, tick, kind, data):
        self.events.append((tick, 0, bytes([0xFF, kind]) + vlq(len(data)) + data))

    def program(self, ch, prog, volume=100, pan=64, reverb=40, chorus=0):
        for cc, v in ((7, volume), (10, pan), (91, reverb), (93, chorus)):
            self.events.append((0, 1, bytes([0xB0 | ch, cc, v])))
        self.events.append((0, 1, bytes([0xC0 | ch, prog])))

    def bend(self, tick, ch, cents, bend_range=200.0):
        v = int(round(8192 + cents / bend_range * 8192))
        v = max(0, min(16383, v))
        self.events.append((int(tick), 2, bytes([0xE0 | ch, v & 0x7F, v >> 7])))

    def note(self, beat, ch, pitch, beats, vel=80):
        if isinstance(pitch, str):
            pitch = midi_note(pitch)
        on = int(round(beat * TPB))
        off = int(round((beat + beats) * TPB)) - 1
        self.events.append((on, 4, bytes([0x90 | ch, pitch, vel])))
        self.events.append((off, 3, bytes([0x80 | ch, pitch, 0])))

    def write(self, path, end_beat):
        end = int(round(end_beat * TPB))
        self.meta(end, 0x2F, b'')
        body = b''
        last = 0
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            if data[:2] == b'\xff\x2f':
                continue
            body += vlq(tick - last) + data
            last = tick
        body += vlq(max(end, last) - last) + b'\xff\x2f\x00'
        with open(path, 'wb') as f:
            f.write(b'MThd' + struct.pack('>IHHH', 6, 0, 1, TPB))
            f.write(b'MTrk' + struct.pack('>I', len(body)) + body)


class Rand:
    """A small fixed linear congruential generator, so the output never depends on Python's."""

    def __init__(self, seed):
        self.s = seed

    def next(self):
        self.s = (self.s * 1103515245 + 12345) % (1 << 31)
        return self.s / (1 << 31)


def school(path):
    """3/4 at 72 bpm, 16 bars = 40 s. A music box, thin and slow; some notes sour."""
    s = Song(72, 3)
    BOX, SOUR_LOW, SOUR_HIGH, BELL = 0, 1, 2, 3
    s.program(BOX, 10, volume=100, reverb=70)
    s.program(SOUR_LOW, 10, volume=96, reverb=70)
    s.program(SOUR_HIGH, 10, volume=90, reverb=70)
    s.program(BELL, 8, volume=70, reverb=80)
    s.bend(0, SOUR_LOW, -42)   # a little flat
    s.bend(0, SOUR_HIGH, +27)  # a little sharp
    # (notes of the bar as (name, beats, channel)); '-' is a rest
    melody = [
        [('E5', 1, BOX), ('A4', 1, BOX), ('C5', 1, BOX)],
        [('B4', 2, BOX), ('A4', 1, BOX)],
        [('F5', 1, BOX), ('D5', 1, BOX), ('A4', 1, BOX)],
        [('G#4', 3, SOUR_LOW)],
        [('E5', 1, BOX), ('A4', 1, BOX), ('C5', 1, BOX)],
        [('A5', 2, BOX), ('F5', 1, BOX)],
        [('D5', 1, BOX), ('F5', 1, BOX), ('E5', 1, SOUR_HIGH)],
        [('B4', 3, BOX)],
        [('C5', 1, BOX), ('F5', 1, BOX), ('A5', 1, BOX)],
        [('G5', 2, BOX), ('E5', 1, BOX)],
        [('F5', 1, BOX), ('D5', 1, BOX), ('Bb4', 1, SOUR_LOW)],
        [('C5', 2, BOX), ('E5', 1, BOX)],
        [('A5', 1, BOX), ('G5', 1, SOUR_HIGH), ('F5', 1, BOX)],
        [('E5', 1, BOX), ('D5', 1, BOX), ('C5', 1, BOX)],
        [('B4', 1, BOX), ('G#4', 1, BOX), ('D5', 1, SOUR_LOW)],
        [('E5', 2, BOX), ('-', 1, BOX)],
    ]
    # accompaniment: a low note on beat 1, a soft dyad on beats 2 and 3
    chords = [('A3', 'C4', 'E4'), ('A3', 'C4', 'E4'), ('D3', 'F3', 'A3'), ('E3', 'G#3', 'B3'),
              ('A3', 'C4', 'E4'), ('F3', 'A3', 'C4'), ('D3', 'F3', 'A3'), ('E3', 'G#3', 'D4'),
              ('F3', 'A3', 'C4'), ('C3', 'E3', 'G3'), ('D3', 'F3', 'A3'), ('A3', 'C4', 'E4'),
              ('F3', 'A3', 'C4'), ('D3', 'F3', 'A3'), ('E3', 'G#3', 'B3'), ('E3', 'G#3', 'B3')]
    r = Rand(1977)
    for bar, (notes, chord) in enumerate(zip(melody, chords)):
        b0 = bar * 3
        beat = b0
        for name, beats, ch in notes:
            if name != '-':
                # a music box is never quite on time
                late = 0.03 * r.next()
                s.note(beat + late, ch, name, beats - late, vel=72 + int(18 * r.next()))
            beat += beats
        root, third, fifth = (midi_note(n) + 12 for n in chord)
        s.note(b0, BOX, root, 1, vel=56)
        dyad_ch = SOUR_HIGH if bar in (5, 13) else BOX
        for k in (1, 2):
            s.note(b0 + k, dyad_ch, third, 1, vel=40)
            s.note(b0 + k, dyad_ch, fifth, 1, vel=38)
        if bar % 4 == 3:  # a faint high bell at the end of each phrase
            s.note(b0 + 2, BELL, root + 24, 1, vel=34)
    s.write(path, 16 * 3)


def learn(path):
    """4/4 at 120 bpm, 16 bars = 32 s. Xylophone tune, bass, marimba off-beats, light drums."""
    s = Song(120, 4)
    XYL, BASS, MAR, DRUM = 0, 1, 2, 9
    s.program(XYL, 13, volume=100, reverb=30, pan=58)
    s.program(BASS, 32, volume=104, reverb=10, pan=64)
    s.program(MAR, 12, volume=80, reverb=30, pan=74)
    for cc, v in ((7, 80), (91, 20)):
        s.events.append((0, 1, bytes([0xB0 | DRUM, cc, v])))
    scale = ['C5', 'D5', 'E5', 'F5', 'G5', 'A5', 'B5', 'C6', 'D6', 'E6', 'F6']

    def deg(d):
        return scale[d - 1]

    melody = [
        [(5, 1), (3, 1), (5, 1), (8, 1), (7, 1), (5, 1), (3, 2)],
        [(6, 1), (5, 1), (3, 1), (1, 1), (3, 2), (6, 2)],
        [(4, 1), (6, 1), (8, 1), (6, 1), (4, 1), (6, 1), (8, 2)],
        [(7, 2), (5, 1), (7, 1), (9, 2), (7, 2)],
        [(8, 1), (7, 1), (5, 1), (3, 1), (5, 1), (3, 1), (1, 2)],
        [(3, 1), (5, 1), (6, 1), (8, 1), (6, 2), (5, 2)],
        [(4, 1), (6, 1), (9, 1), (8, 1), (6, 1), (4, 1), (2, 2)],
        [(5, 2), (7, 2), (9, 3), (None, 1)],
        [(8, 1), (6, 1), (4, 1), (6, 1), (8, 1), (10, 1), (8, 2)],
        [(9, 1), (7, 1), (5, 1), (7, 1), (9, 2), (7, 2)],
        [(7, 1), (5, 1), (3, 1), (5, 1), (7, 2), (10, 2)],
        [(8, 1), (6, 1), (3, 1), (6, 1), (8, 2), (6, 2)],
        [(6, 1), (8, 1), (10, 1), (8, 1), (6, 1), (4, 1), (6, 2)],
        [(5, 1), (7, 1), (9, 1), (11, 1), (9, 2), (7, 2)],
        [(8, 2), (5, 1), (3, 1), (5, 2), (8, 2)],
        [(7, 1), (9, 1), (7, 1), (5, 1), (2, 2), (None, 2)],
    ]
    chords = [('C', 'E', 'G'), ('A', 'C', 'E'), ('F', 'A', 'C'), ('G', 'B', 'D'),
              ('C', 'E', 'G'), ('A', 'C', 'E'), ('D', 'F', 'A'), ('G', 'B', 'D'),
              ('F', 'A', 'C'), ('G', 'B', 'D'), ('E', 'G', 'B'), ('A', 'C', 'E'),
              ('F', 'A', 'C'), ('G', 'B', 'D'), ('C', 'E', 'G'), ('G', 'B', 'D')]
    for bar, (notes, chord) in enumerate(zip(melody, chords)):
        b0 = bar * 4
        beat = b0
        for d, eighths in notes:
            if d is not None:
                s.note(beat, XYL, deg(d), eighths * 0.5 * 0.9, vel=96 if beat == b0 else 84)
            beat += eighths * 0.5
        root = midi_note(chord[0] + '2')
        if root < midi_note('E2'):
            root += 12
        fifth = root + 7
        for k, p in enumerate((root, fifth, root + 12, fifth)):
            s.note(b0 + k, BASS, p, 0.45, vel=92 if k == 0 else 80)
        triad = [midi_note(n + '4') for n in chord]
        triad = [p if p >= triad[0] else p + 12 for p in triad]
        for k in range(4):
            for p in triad:
                s.note(b0 + k + 0.5, MAR, p, 0.3, vel=58)
        for k in range(4):
            s.note(b0 + k, DRUM, 36 if k in (0, 2) else 37, 0.25, vel=70 if k in (0, 2) else 60)
            s.note(b0 + k, DRUM, 42, 0.2, vel=40)
            s.note(b0 + k + 0.5, DRUM, 42, 0.2, vel=30)
    s.write(path, 16 * 4)


def tape(path):
    """4/4 at 64 bpm, 8 bars = 30 s. A lullaby on electric piano and celesta; its pitch wobbles
    like a stretched tape (0.6 Hz wow and a quicker flutter, whole cycles in 30 s)."""
    s = Song(64, 4)
    EP, CEL, PAD = 0, 1, 2
    s.program(EP, 4, volume=100, reverb=60)
    s.program(CEL, 8, volume=80, reverb=70)
    s.program(PAD, 52, volume=50, reverb=80)  # choir, far away
    length_beats = 8 * 4
    seconds = length_beats * 60 / 64  # 30 s
    ticks = length_beats * TPB
    step = 20
    for t in range(0, ticks + 4 * TPB, step):
        sec = t / TPB * 60 / 64
        cents = 38 * math.sin(2 * math.pi * 0.6 * sec) + 9 * math.sin(2 * math.pi * 6.4 * sec)
        for ch in (EP, CEL, PAD):
            s.bend(t, ch, cents)
    assert abs(0.6 * seconds - round(0.6 * seconds)) < 1e-9
    tune = ['D5', 'F5', 'E5', 'C5', 'D5', 'A4', 'Bb4', 'A4',
            'G4', 'Bb4', 'A4', 'F4', 'E4', 'G4', 'F4', 'E4',
            'D5', 'F5', 'E5', 'C#5', 'D5', 'A4', 'Bb4', 'G4',
            'F4', 'E4', 'D4', 'E4', 'F4', 'G4', 'A4', 'D4']
    for i, n in enumerate(tune):
        s.note(i, EP, n, 0.95, vel=78 if i % 4 == 0 else 66)
        if i % 2 == 0:
            s.note(i + 0.5, CEL, midi_note(n) + 12, 0.4, vel=40)
    pads = ['D4', 'A3', 'Bb3', 'A3', 'D4', 'A3', 'Bb3', 'A3']
    for bar, p in enumerate(pads):
        s.note(bar * 4, PAD, p, 3.9, vel=50)
        s.note(bar * 4, PAD, midi_note(p) + 7, 3.9, vel=40)
    s.write(path, length_beats)


def prize(path):
    """A short glockenspiel jingle: a rising arpeggio and a held chord."""
    s = Song(150, 4)
    s.program(0, 9, volume=110, reverb=50)
    s.program(1, 8, volume=90, reverb=50)
    for i, n in enumerate(['C6', 'E6', 'G6', 'C7']):
        s.note(i * 0.5, 0, n, 0.5, vel=100)
        s.note(i * 0.5, 1, midi_note(n) - 12, 0.5, vel=70)
    for n in ('E6', 'G6', 'C7', 'E7'):
        s.note(2.25, 0, n, 2.5, vel=90)
    s.note(2.25, 1, 'C5', 2.5, vel=80)
    s.write(path, 5)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    school(os.path.join(out, 'school.mid'))
    learn(os.path.join(out, 'learn.mid'))
    tape(os.path.join(out, 'tape.mid'))
    prize(os.path.join(out, 'prize.mid'))


if __name__ == '__main__':
    main()
