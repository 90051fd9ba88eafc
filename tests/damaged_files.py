#!/usr/bin/python3
"""Every data file, damaged, in a scratch copy of data/.

Random bytes of the file's own length must end the game with exactly the
line and status of the file's absence. The file's first half may do the
same or play on through a tour of every screen, but must never end in a
signal, a hang or a sanitizer's report. The half files that load without
complaint are listed at the end.

Then crafted damage, made from the real files (crafted_files.py): a valid
container with header values the libraries would trust (a sample rate of
1 Hz, no channels, a 12000-pixel side, a font's metrics blown up), and
things that are not files at all. Each must fail exactly like the file's absence, or,
where the values are unusual but sane, play through the tour; never with
more than 64 MB above the tour's own peak memory.
Usage: damaged_files.py SIM   (from the project root; SIM may be a
sanitizer build)
"""
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "lib"))
import missing_files  # noqa: E402
from crafted_files import (  # noqa: E402
    ogg_chained_to_one_hz, ogg_codebook_bomb, ogg_comment_of, ogg_first_length,
    ogg_identification, ogg_setup_byte, png, png_side, png_text_past_end, replaced_by,
    rewritten, ttf_far_kerning, ttf_far_point, ttf_metrics, ttf_typo, ttf_wide_advances,
    wav_data_beyond_end, wav_data_grown, wav_fmt, wav_fmt_short, wav_length_named_wave,
    wav_resampled, written)
from missing_files import LATER, STARTUP  # noqa: E402
from simrun import tap  # noqa: E402

HANG_S = 120

# Title, every menu screen in both languages (both fonts, umlauts), a game at
# EVIL with an explosion, a combo, a pause, the game over and back to the
# title: every file is drawn or played at least once.
TOUR = (
    "wait 300\n" + tap("B")
    + tap("DOWN") + tap("B") + tap("DOWN", ms=96) + tap("B")                # how to play
    + tap("DOWN", ms=48) + tap("B") + tap("DOWN", ms=64) + tap("B")         # credits
    + tap("DOWN", ms=32) + tap("B") + tap("B") + tap("DOWN") + tap("B")     # German
    + tap("DOWN") + tap("B")
    + tap("B") + tap("B") + tap("DOWN", ms=48) + tap("B")                   # EVIL
    + tap("DOWN") + tap("B") + "wait 3300\n"
    + "board\n" + "......\n" * 10 + "..2...\n.123..\n12022.\n012345\n"
    + tap("DOWN", ms=80) + tap("LEFT") + tap("B") + "wait 500\n"
    + tap("START") + tap("VOLDOWN") + tap("START")
    + "board\n......\n" + "..1...\n..2...\n" * 6 + "111100\n"
    + tap("L") + tap("B") + "wait 1000\ndump\n"
)

# Where each file is first read, and the script that gets there.
CASES = [(name, "wait 100\n", line, status) for name, line, status in STARTUP] + LATER

SANITIZER_MARKS = ("Sanitizer", "runtime error:")
MEMORY_ROOM_KB = 64 * 1024


def random_bytes(path):
    size = os.path.getsize(path)
    with open(path, "wb") as f:
        f.write(random.Random("pelmora " + os.path.basename(path)).randbytes(size))


def first_half(path):
    with open(path, "rb") as f:
        data = f.read()
    with open(path, "wb") as f:
        f.write(data[: len(data) // 2])


def run(name, damage, script):
    """Answers the run, with `damage` done to the file `name` (if any), and
    its trouble: a hang, a signal, a sanitizer's report, or None."""
    ran = missing_files.run([name] if name else [], script, damage, timeout=HANG_S)
    trouble = None
    if ran.hung:
        trouble = f"no end after {HANG_S} s"
    elif ran.status < 0:
        trouble = f"signal {-ran.status}"
    elif any(mark in ran.out for mark in SANITIZER_MARKS):
        trouble = "sanitizer report"
    return ran, trouble


MISSING, PLAYS = "missing", "plays"
CRAFTED = [
    ("sounds/swap.wav", "no channels", rewritten(wav_fmt(channels=0, block_align=0)), MISSING),
    ("sounds/pop.wav", "1 Hz with 2 MB of data",
     rewritten(lambda d: wav_fmt(rate=1)(wav_data_grown(2 << 20)(d))), MISSING),
    ("sounds/pop.wav", "2 Hz", rewritten(wav_fmt(rate=2)), MISSING),
    ("sounds/move.wav", "16 Hz", rewritten(wav_fmt(rate=16)), MISSING),
    ("sounds/move.wav", "10^8 Hz", rewritten(wav_fmt(rate=100_000_000)), MISSING),
    ("sounds/move.wav", "7999 Hz", rewritten(wav_fmt(rate=7999)), MISSING),
    ("sounds/ding.wav", "IMA ADPCM, block align 0",
     rewritten(wav_fmt(encoding=0x11, bits=4, block_align=0)), MISSING),
    ("sounds/ding.wav", "IMA ADPCM, no channels",
     rewritten(wav_fmt(encoding=0x11, bits=4, channels=0)), MISSING),
    ("sounds/ding.wav", "block align off by one", rewritten(wav_fmt(block_align=3)), MISSING),
    ("sounds/swap.wav", "byte rate off", rewritten(wav_fmt(byte_rate=12345)), MISSING),
    ("sounds/swap.wav", "data chunk past the end", rewritten(wav_data_beyond_end), MISSING),
    ("sounds/swap.wav", "fmt chunk of 8 bytes", rewritten(wav_fmt_short), MISSING),
    ("sounds/swap.wav", "RIFF length reading WAVE", rewritten(wav_length_named_wave), MISSING),
    ("sounds/swap.wav", "a FIFO", replaced_by("fifo"), MISSING),
    ("sounds/move.wav", "8000 Hz, 8-bit stereo",
     rewritten(wav_resampled(8000, 8, 2)), PLAYS),
    ("sounds/pop.wav", "48000 Hz, 16-bit mono",
     rewritten(wav_resampled(48000, 16, 1)), PLAYS),
    ("music/title.ogg", "1 Hz", rewritten(ogg_identification(rate=1)), MISSING),
    ("music/wood.ogg", "2 Hz", rewritten(ogg_identification(rate=2)), MISSING),
    ("music/menu.ogg", "six channels", rewritten(ogg_identification(channels=6)), MISSING),
    ("music/gameover.ogg", "blocks of 16384 samples",
     rewritten(ogg_identification(blocksizes=0xE8)), MISSING),
    ("music/title.ogg", "a second stream at 1 Hz", rewritten(ogg_chained_to_one_hz), MISSING),
    ("music/title.ogg", "codebooks of millions of entries", rewritten(ogg_codebook_bomb),
     MISSING),
    ("music/menu.ogg", "a comment of 2 MB", rewritten(ogg_comment_of(2 << 20)), MISSING),
    ("music/title.ogg", "a codebook's tree overfilled", rewritten(ogg_first_length(1)), MISSING),
    ("music/title.ogg", "a codebook's tree part empty", rewritten(ogg_first_length(8)), MISSING),
    ("music/title.ogg", "a later codebook's tree overfilled",
     rewritten(ogg_setup_byte(2767, 0x52, 0x42)), MISSING),
    ("music/menu.ogg", "a FIFO", replaced_by("fifo"), MISSING),
    ("music/gameover.ogg", "headers repaged, a comment of 100 kB",
     rewritten(ogg_comment_of(100_000)), PLAYS),
    ("music/title.ogg", "stamped 8000 Hz", rewritten(ogg_identification(rate=8000)), PLAYS),
    ("music/wood.ogg", "stamped 48000 Hz", rewritten(ogg_identification(rate=48000)), PLAYS),
    ("images/cursor.png", "12000 x 12000", written(png(12000, 12000)), MISSING),
    ("images/backgrounds/wood.png", "12000 x 12000", written(png(12000, 12000)), MISSING),
    ("images/backgrounds/wood.png", "1025 x 1", written(png(1025, 1)), MISSING),
    ("images/blue.png", "no width", rewritten(png_side(0, 16)), MISSING),
    ("images/countdown.png", "no height", rewritten(png_side(48, 0)), MISSING),
    ("images/cursor.png", "a text chunk past the end", rewritten(png_text_past_end), MISSING),
    ("images/gold.png", "a FIFO", replaced_by("fifo"), MISSING),
    ("images/spikes.png", "a directory", replaced_by("directory"), MISSING),
    ("images/black.png", "a device", replaced_by("device"), MISSING),
    ("images/backgrounds/wood.png", "1024 x 1024", written(png(1024, 1024)), PLAYS),
    ("fonts/vera.ttf", "16 units per em, ascender 32767",
     rewritten(ttf_metrics(em=16, ascender=32767, descender=-32768)), MISSING),
    ("fonts/vera.ttf", "ascender of 32767 units", 
     rewritten(ttf_metrics(ascender=32767, descender=-483)), MISSING),
    ("fonts/pixel.ttf", "advances of 65535 units", rewritten(ttf_wide_advances), MISSING),
    ("fonts/vera.ttf", "kerning of 32767 units", rewritten(ttf_far_kerning), MISSING),
    ("fonts/pixel.ttf", "an outline point 40 ems out", rewritten(ttf_far_point), MISSING),
    ("fonts/vera.ttf", "a FIFO", replaced_by("fifo"), MISSING),
    ("fonts/pixel.ttf", "extents half as large again", rewritten(ttf_metrics(scale=1.5)),
     PLAYS),
    # A line of negative height: SDL_ttf would ask for a text surface of
    # negative size, a calloc of nearly 2^64 bytes.
    ("fonts/pixel.ttf", "ascender 28 units below the descender",
     rewritten(ttf_metrics(ascender=-1352, descender=-1324)), MISSING),
    ("fonts/vera.ttf", "typographic ascender below the descender, taken over hhea's",
     rewritten(ttf_typo(-1400, -1300, use_typo_metrics=True)), MISSING),
    ("fonts/pixel.ttf", "no hhea extents, the typographic ascender below the descender",
     rewritten(lambda d: ttf_typo(-300, -200, False)(ttf_metrics(ascender=0, descender=0)(d))),
     MISSING),
    ("fonts/pixel.ttf", "no hhea extents: the typographic ones taken",
     rewritten(ttf_metrics(ascender=0, descender=0)), PLAYS),
]


def crafted_failures():
    where = {name: (script, line, status) for name, script, line, status in CASES}
    base, trouble = run(None, None, TOUR)
    if trouble:
        return [f"the tour with every file intact: {trouble}"]
    failures = []
    for name, what, damage, expected in CRAFTED:
        script, line, status = where[name]
        ran, trouble = run(name, damage, TOUR if expected == PLAYS else script)
        got = ran.last_line, ran.status
        if expected == PLAYS:
            ok = ran.status == 0 and "@state mode=TITLE" in ran.out
        else:
            ok = got == (line, status)
        if trouble or not ok:
            failures.append(f"{name}, {what}: {trouble or got!r}, expected {expected}")
        if ran.peak_kb > base.peak_kb + MEMORY_ROOM_KB:
            failures.append(f"{name}, {what}: {ran.peak_kb} kB at peak, "
                            f"the tour {base.peak_kb} kB")
    return failures


def main():
    failures, silent = [], []
    for name, script, line, status in CASES:
        ran, trouble = run(name, random_bytes, script)
        got = ran.last_line, ran.status
        if trouble or got != (line, status):
            failures.append(f"{name} as random bytes: {trouble or got!r}, "
                            f"expected {(line, status)!r}")

        ran, trouble = run(name, first_half, TOUR)
        got = ran.last_line, ran.status
        toured = ran.status == 0 and "@state mode=TITLE" in ran.out
        if trouble or not (toured or got == (line, status)):
            failures.append(f"{name} cut in half: {trouble or got!r}")
            if trouble:
                failures.append("\n".join(l for l in ran.out.splitlines()
                                          if not l.startswith("SDL_GetTicks"))[-4000:])
        elif toured:
            silent.append(name)

    failures += crafted_failures()
    for failure in failures:
        print(failure)
    print("half files that load and play on:", " ".join(silent) or "none")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
