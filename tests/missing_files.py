#!/usr/bin/python3
"""Every data file, missing: the game ends with the file's line and status.

Start-up files are removed one at a time, and then in neighbouring pairs,
where the earlier one of the load order must be the one reported. Files read
later are reached through a short script.
Usage: missing_files.py SIM   (from the project root)
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "lib"))
from simrun import data_copy, run as run_sim, tap  # noqa: E402

SIM = os.path.abspath(sys.argv[1])
DATA = os.path.abspath("data")

# Start-up load order, with the line and status of each file's absence.
STARTUP = [
    ("fonts/vera.ttf", "FONT LOAD ERROR: size 16 vera font", 4),
    ("fonts/pixel.ttf", "FONT LOAD ERROR: size 16 pixel font", 4),
    ("sounds/swap.wav", "SOUND LOAD ERROR: swap sound", 3),
    ("sounds/pop.wav", "SOUND LOAD ERROR: pop sound", 3),
    ("sounds/move.wav", "SOUND LOAD ERROR: move sound", 3),
    ("sounds/ding.wav", "SOUND LOAD ERROR: ding sound", 3),
    ("images/blue.png", "IMAGE LOAD ERROR: initial background load", 1),
    ("images/cursor.png", "IMAGE LOAD ERROR: cursor", 1),
    ("images/green.png", "IMAGE LOAD ERROR: green block", 1),
    ("images/orange.png", "IMAGE LOAD ERROR: orange block", 1),
    ("images/purple.png", "IMAGE LOAD ERROR: purple block", 1),
    ("images/red.png", "IMAGE LOAD ERROR: red block", 1),
    ("images/yellow.png", "IMAGE LOAD ERROR: yellow block", 1),
    ("images/black.png", "IMAGE LOAD ERROR: black block", 1),
    ("images/gold.png", "IMAGE LOAD ERROR: gold block", 1),
    ("images/space.png", "IMAGE LOAD ERROR: space block", 1),
    ("images/explosion.png", "IMAGE LOAD ERROR: explosion", 1),
    ("images/spikes.png", "IMAGE LOAD ERROR: spikes", 1),
    ("images/countdown.png", "IMAGE LOAD ERROR: data/images/countdown.png", 1),
    ("music/title.ogg", "MUSIC LOAD ERROR: title music", 2),
]

TO_MENU = "wait 300\n" + tap("B", ms=20)
TO_PLAY = TO_MENU + tap("B", ms=20) + tap("DOWN", ms=10) + tap("B", ms=20)
TO_GAME_OVER = TO_PLAY + "wait 3500\nboard\n" + "......\n" + "..1...\n..2...\n" * 6 + \
    "012345\n" + tap("L", ms=100, settle=100)

LATER = [
    ("music/menu.ogg", TO_MENU, "MUSIC LOAD ERROR: menu music", 2),
    ("images/backgrounds/wood.png", TO_PLAY, "IMAGE LOAD ERROR: wood level background", 1),
    ("music/wood.ogg", TO_PLAY, "MUSIC LOAD ERROR: wood level music", 2),
    ("music/gameover.ogg", TO_GAME_OVER, "MUSIC LOAD ERROR: game over music", 2),
]


def run(removed, script, damage=os.remove, timeout=120):
    """Runs the sim in a copy of data/ with `damage` done to the files in
    `removed`: by default, without them."""
    with data_copy(DATA) as root:
        for name in removed:
            damage(os.path.join(root, "data", name))
        return run_sim(SIM, script, cwd=root, timeout=timeout)


def main():
    failures = []

    def expect(what, ran, line, status):
        got = ran.last_line, ran.status
        if got != (line, status):
            failures.append(f"{what}: got {got!r}, expected {(line, status)!r}")

    for name, line, status in STARTUP:
        expect(f"without {name}", run([name], "wait 100\n"), line, status)
    for (first, line, status), (second, _, _) in zip(STARTUP, STARTUP[1:]):
        expect(f"without {first} and {second}", run([first, second], "wait 100\n"), line, status)
    for name, script, line, status in LATER:
        expect(f"without {name}", run([name], script), line, status)

    for failure in failures:
        print(failure)
    total = len(STARTUP) * 2 - 1 + len(LATER)
    print(f"{total - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
