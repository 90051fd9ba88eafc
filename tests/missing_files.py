#!/usr/bin/python3
"""Every data file, missing: the game ends with the file's line and status.

Start-up files are removed one at a time, and then in neighbouring pairs,
where the earlier one of the load order must be the one reported. Files read
later are reached through a short script.
Usage: missing_files.py SIM   (from the project root)
"""
import os
import shutil
import subprocess
import sys
import tempfile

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

TO_MENU = "wait 300\nhold B\nwait 20\nrelease all\nwait 300\n"
TO_PLAY = TO_MENU + "hold B\nwait 20\nrelease all\nwait 300\nhold DOWN\nwait 10\nrelease all\n" \
    "wait 300\nhold B\nwait 20\nrelease all\nwait 300\n"
TO_GAME_OVER = TO_PLAY + "wait 3500\nboard\n" + "......\n" + "..1...\n..2...\n" * 6 + \
    "012345\nhold L\nwait 100\nrelease all\nwait 100\n"

LATER = [
    ("music/menu.ogg", TO_MENU, "MUSIC LOAD ERROR: menu music", 2),
    ("images/backgrounds/wood.png", TO_PLAY, "IMAGE LOAD ERROR: wood level background", 1),
    ("music/wood.ogg", TO_PLAY, "MUSIC LOAD ERROR: wood level music", 2),
    ("music/gameover.ogg", TO_GAME_OVER, "MUSIC LOAD ERROR: game over music", 2),
]


def run(removed, script, damage=None):
    """Runs the sim in a copy of data/ without the files in `removed`."""
    with tempfile.TemporaryDirectory() as root:
        shutil.copytree(DATA, os.path.join(root, "data"))
        for name in removed:
            path = os.path.join(root, "data", name)
            if damage:
                damage(path)
            else:
                os.remove(path)
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        done = subprocess.run([SIM, "-"], input=script.encode(), cwd=root, env=env,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
        lines = [l for l in done.stdout.decode(errors="replace").splitlines()
                 if not l.startswith("@")]
        return (lines[-1] if lines else ""), done.returncode


def main():
    failures = []

    def expect(what, got, line, status):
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
