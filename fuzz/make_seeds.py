#!/usr/bin/python3
"""Seed corpora for the fuzz targets, written into OUT/<target>/.

The data-file targets start from copies of the game's own files and of every
crafted case of the damaged-file table that is a file (the table's makers,
applied to copies); the script reader from the scenarios; the button word
and the desktop's input layer from a few short sequences; the replay reader
from the replays the game recorded for the tests (tests/replays/). Every
kept finding (fuzz/regressions/<kind>/, a kind being a target's name
without "console-") joins its kind's seeds, for each set of libraries.
Usage: make_seeds.py OUT   (from the project root)
"""
import os
import shutil
import struct
import sys
import tempfile

OUT = os.path.abspath(sys.argv[1])
sys.path.insert(0, os.path.abspath("tests"))
sys.argv = [sys.argv[0], "unused"]  # the table's module names the simulator at import
import damaged_files  # noqa: E402
from missing_files import DATA  # noqa: E402

KINDS = {".png": "png", ".wav": "wav", ".ogg": "ogg", ".ttf": "ttf"}


def put(target, name, data):
    folder = os.path.join(OUT, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def data_seeds():
    for top, _, files in os.walk(DATA):
        for name in files:
            kind = KINDS.get(os.path.splitext(name)[1])
            if kind:
                with open(os.path.join(top, name), "rb") as f:
                    put(kind, "data-" + name, f.read())
    for number, (name, what, damage, _) in enumerate(damaged_files.CRAFTED):
        with tempfile.TemporaryDirectory() as scratch:
            copy = os.path.join(scratch, os.path.basename(name))
            shutil.copy(os.path.join(DATA, name), copy)
            damage(copy)
            if not os.path.isfile(copy) or os.path.islink(copy):
                continue  # a FIFO, a folder or a device: no bytes to seed with
            with open(copy, "rb") as f:
                data = f.read()
        put(KINDS[os.path.splitext(name)[1]], f"damaged-{number:02d}", data)


def script_seeds():
    folder = "tests/scenarios"
    for name in sorted(os.listdir(folder)):
        if name.endswith(".sim"):
            with open(os.path.join(folder, name), "rb") as f:
                put("sim-script", name, f.read())
    put("sim-script", "tour.sim", damaged_files.TOUR.encode())


def sequence_seeds():
    # Buttons: start tick, then (word, ms, button) steps: B held through
    # the gate, a diagonal, the clock's wrap.
    steps = [(1 << 13, 16, 21)] * 20 + [(1 << 1, 16, 0), (1 << 7, 16, 3), (0, 255, 21)]
    put("buttons", "held-b", struct.pack("<I", 1000) + b"".join(
        struct.pack("<I", w)[:3] + bytes([ms, button]) for w, ms, button in steps))
    put("buttons", "wrap", struct.pack("<I", 0xFFFFFF00) + b"".join(
        struct.pack("<I", 1 << 12)[:3] + bytes([40, 23]) for _ in range(16)))
    # Desktop: start tick, then (what, a, b, ms): taps between passes, a held
    # key through a focus loss, pad contacts, a quit.
    records = [(0, 12, 0, 3), (1, 12, 0, 2), (8, 0, 0, 16), (9, 0, 0, 1),
               (0, 0, 0, 5), (8, 0, 0, 200), (6, 0, 2, 1), (9, 0, 0, 16), (8, 0, 0, 16),
               (2, 0, 0, 1), (4, 1, 0, 1), (5, 200, 0, 1), (9, 0, 0, 16), (3, 0, 0, 1),
               (4, 0, 0, 1), (5, 0, 0, 1), (9, 0, 0, 16), (0, 30, 0, 1), (10, 0, 0, 1),
               (11, 0, 0, 1), (7, 0, 0, 1)]
    put("desktop-input", "mixed", struct.pack("<I", 5000) + b"".join(bytes(r) for r in records))


def replay_seeds():
    # The kept games the game's own recorder wrote (tests/replays/): their
    # fields are the pass record's rows, whatever the rows become; and one of
    # the format before, which the reader refuses at once.
    folder = "tests/replays"
    for name in sorted(os.listdir(folder)):
        if name.endswith(".replay"):
            with open(os.path.join(folder, name), "rb") as f:
                put("replay", name, f.read())


def regression_seeds():
    folder = "fuzz/regressions"
    for kind in sorted(os.listdir(folder)):
        for name in sorted(os.listdir(os.path.join(folder, kind))):
            with open(os.path.join(folder, kind, name), "rb") as f:
                put(kind, "regression-" + name, f.read())


data_seeds()
regression_seeds()
script_seeds()
sequence_seeds()
replay_seeds()
