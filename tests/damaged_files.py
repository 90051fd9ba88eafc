#!/usr/bin/python3
"""Every data file, damaged, in a scratch copy of data/.

Random bytes of the file's own length must end the game with exactly the
line and status of the file's absence. The file's first half may do the
same or play on through a tour of every screen, but must never end in a
signal, a hang or a sanitizer's report. The half files that load without
complaint are listed at the end.
Usage: damaged_files.py SIM   (from the project root; SIM may be a
sanitizer build)
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile

from missing_files import DATA, LATER, STARTUP

SIM = os.path.abspath(sys.argv[1])
HANG_S = 120


def press(*names, ms=16):
    return f"hold {' '.join(names)}\nwait {ms}\nrelease all\nwait 300\n"


# Title, every menu screen in both languages (both fonts, umlauts), a game at
# EVIL with an explosion, a combo, a pause, the game over and back to the
# title: every file is drawn or played at least once.
TOUR = (
    "wait 300\n" + press("B")
    + press("DOWN") + press("B") + press("DOWN", ms=96) + press("B")          # how to play
    + press("DOWN", ms=48) + press("B") + press("DOWN", ms=64) + press("B")   # credits
    + press("DOWN", ms=32) + press("B") + press("B") + press("DOWN") + press("B")  # German
    + press("DOWN") + press("B")
    + press("B") + press("B") + press("DOWN", ms=48) + press("B")            # EVIL
    + press("DOWN") + press("B") + "wait 3300\n"
    + "board\n" + "......\n" * 10 + "..2...\n.123..\n12022.\n012345\n"
    + press("DOWN", ms=80) + press("LEFT") + press("B") + "wait 500\n"
    + press("START") + press("VOLDOWN") + press("START")
    + "board\n......\n" + "..1...\n..2...\n" * 6 + "111100\n"
    + press("L") + press("B") + "wait 1000\ndump\n"
)

# Where each file is first read, and the script that gets there.
CASES = [(name, "wait 100\n", line, status) for name, line, status in STARTUP] + LATER

SANITIZER_MARKS = ("Sanitizer", "runtime error:")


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
    """Answers (last game line, status, whole output, trouble or None)."""
    with tempfile.TemporaryDirectory() as root:
        shutil.copytree(DATA, os.path.join(root, "data"))
        damage(os.path.join(root, "data", name))
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        try:
            done = subprocess.run([SIM, "-"], input=script.encode(), cwd=root, env=env,
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                  timeout=HANG_S)
        except subprocess.TimeoutExpired:
            return "", None, "", f"no end after {HANG_S} s"
    text = done.stdout.decode(errors="replace")
    lines = [l for l in text.splitlines() if not l.startswith("@")]
    trouble = None
    if done.returncode < 0:
        trouble = f"signal {-done.returncode}"
    elif any(mark in text for mark in SANITIZER_MARKS):
        trouble = "sanitizer report"
    return (lines[-1] if lines else ""), done.returncode, text, trouble


def main():
    failures, silent = [], []
    for name, script, line, status in CASES:
        got_line, got_status, text, trouble = run(name, random_bytes, script)
        if trouble or (got_line, got_status) != (line, status):
            failures.append(f"{name} as random bytes: {trouble or (got_line, got_status)!r}, "
                            f"expected {(line, status)!r}")

        got_line, got_status, text, trouble = run(name, first_half, TOUR)
        toured = got_status == 0 and "@state mode=TITLE" in text
        if trouble or not (toured or (got_line, got_status) == (line, status)):
            failures.append(f"{name} cut in half: {trouble or (got_line, got_status)!r}")
            if trouble:
                failures.append("\n".join(l for l in text.splitlines()
                                          if not l.startswith("SDL_GetTicks"))[-4000:])
        elif toured:
            silent.append(name)

    for failure in failures:
        print(failure)
    print("half files that load and play on:", " ".join(silent) or "none")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
