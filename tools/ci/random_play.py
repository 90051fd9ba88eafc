#!/usr/bin/python3
"""Writes a seeded random simulator script of a given number of logic frames.

Rounds of: back to the title from wherever the game is, a walk through the
menus that sets a language and a difficulty (every pair in turn) and starts a
game, then random holds of every button, random waits and now and then a
random well, which may wander anywhere, title and menus included. The script
turns `check` on, starts the clock so that it wraps half-way, and ends with a
`dump` at exactly FRAMES * 16 ms after the start.

The main menu's Quit is never chosen. The script cannot see the game, so
random play keeps an upper bound of the main menu's selection (a clamped walk
over every frame a direction is held, from 0 at each entry) and lets B be
held only while that bound stays below Quit; otherwise UP first.

Usage: random_play.py [--seed N] [--frames N] [--start-tick N] [--end-at-title] > play.sim
"""
import argparse
import pathlib
import random
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "lib"))
from buttons import BUTTON_BITS  # noqa: E402

FRAME_MS = 16
GATE_SETTLE_MS = 300   # longer than the 200 ms button gate
COUNTDOWN_MS = 3500    # longer than the 3 s countdown
QUIT_INDEX = 4         # of the main menu
END_AT_TITLE_MS = 20000
UP_LIKE = {"UP", "UPLEFT"}
DOWN_LIKE = {"DOWN", "DOWNRIGHT"}
# Button, weight in random play, in the order of the draws, so that a seed
# gives the script it always gave. Downward moves outweigh upward ones, which
# the selection bound adds before a B, and the rising stack carries the
# cursor up too. A button added to the table is drawn with weight 1.
WEIGHTS = {"UP": 2, "UPLEFT": 2, "LEFT": 4, "DOWNLEFT": 3, "DOWN": 6, "DOWNRIGHT": 3, "RIGHT": 4,
           "UPRIGHT": 3, "B": 12, "L": 1, "R": 1, "START": 1, "SELECT": 1, "VOLUP": 1,
           "VOLDOWN": 1, "A": 1, "X": 1, "Y": 1}
BUTTONS = list(WEIGHTS.items()) + [(name, 1) for name in BUTTON_BITS if name not in WEIGHTS]
if not set(WEIGHTS) <= set(BUTTON_BITS):
    sys.exit(f"random_play.py: not in the button table: {sorted(set(WEIGHTS) - set(BUTTON_BITS))}")


class Done(Exception):
    pass


class Script:
    def __init__(self, frames, rng):
        self.rng = rng
        self.left = frames * FRAME_MS
        self.lines = []
        self.selection_bound = 0

    def wait(self, ms):
        ms = min(ms, self.left)
        if ms > 0:
            self.lines.append(f"wait {ms}")
            self.left -= ms
        if self.left == 0:
            raise Done

    def hold(self, names, ms, settle=0):
        self.lines.append("hold " + " ".join(sorted(names)))
        self.wait(ms)
        self.lines.append("release all")
        self.wait(settle)

    def pick(self, index):
        """In any menu, chooses the line at `index` (the last if fewer)."""
        self.hold({"UP"}, 6 * FRAME_MS)
        if index:
            self.hold({"DOWN"}, index * FRAME_MS)
        self.hold({"B"}, FRAME_MS, GATE_SETTLE_MS)

    def leave_play(self):
        """Any play state to the title; the title and menus stay as they are."""
        self.wait(COUNTDOWN_MS)
        for button in ("SELECT", "START", "SELECT"):
            self.hold({button}, FRAME_MS, GATE_SETTLE_MS)

    def to_title(self):
        # Found by a search over the menus' layout: from the title, any menu
        # at any line, or any play state, this reaches the title and never
        # puts Quit's index to the main menu.
        self.wait(GATE_SETTLE_MS)
        self.leave_play()
        for index in (2, 3, 0, 6, 0, 1):
            self.pick(index)
        self.leave_play()
        self.selection_bound = 0

    def tour(self, language, difficulty):
        """From the title: help, credits, the language, the difficulty, a game."""
        for index in (0, 1, 6, 3, 4, 2, 0, language, 1, 0, 0, difficulty, 1):
            self.pick(index)
        self.selection_bound = 0

    def random_board(self):
        rows = [["."] * 6 for _ in range(14)]
        for column in range(6):
            height = self.rng.randint(3, 12 if self.rng.random() < 0.1 else 9)
            for row in range(13 - height, 13):
                rows[row][column] = str(self.rng.randrange(6))
        # Floating blocks fall; row 0 stays empty as in any real well.
        for _ in range(self.rng.randint(0, 4)):
            rows[self.rng.randint(1, 12)][self.rng.randrange(6)] = str(self.rng.randrange(6))
        rows[13] = [str(self.rng.randrange(6)) for _ in range(6)]
        self.lines.append("board")
        self.lines.extend("".join(row) for row in rows)

    def random_action(self):
        rng = self.rng
        roll = rng.random()
        if roll < 0.04:
            self.random_board()
            return
        if roll < 0.08:
            self.wait(rng.randint(1000, 20000))
            return
        names = {rng.choices([b for b, _ in BUTTONS], [w for _, w in BUTTONS])[0]
                 for _ in range(rng.choice((1, 1, 1, 2, 3)))}
        ms = rng.choices((FRAME_MS * rng.randint(1, 3), rng.randint(1, 250),
                          rng.randint(250, 800), rng.randint(800, 3000)), (60, 25, 12, 3))[0]
        if "B" in names:
            names -= DOWN_LIKE
            if self.selection_bound > QUIT_INDEX - 1:
                self.hold({"UP"}, self.selection_bound * FRAME_MS)
                self.selection_bound = 0
        frames_down = -(-ms // FRAME_MS)
        if names & DOWN_LIKE:
            self.selection_bound = min(QUIT_INDEX, self.selection_bound + frames_down)
        elif names & UP_LIKE:
            self.selection_bound = max(0, self.selection_bound - ms // FRAME_MS)
        self.hold(names, ms, rng.choice((0, 0, rng.randint(1, 400))))

    def play(self, end_at_title):
        self.lines.append("check")
        # Enough for to_title, which takes 12 s.
        reserve = min(self.left, END_AT_TITLE_MS) if end_at_title else 0
        self.left -= reserve
        round_number = 0
        try:
            while True:
                self.to_title()
                self.tour(round_number % 2, (round_number // 2) % 4)
                round_number += 1
                stop = self.left - self.rng.randint(15000, 150000)
                while self.left > stop:
                    self.random_action()
        except Done:
            pass
        self.lines.append("release all")
        if reserve:
            self.left = reserve
            try:
                self.to_title()
                self.wait(self.left)
            except Done:
                pass
        self.lines.append("dump")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--frames", type=int, default=100000)
    parser.add_argument("--start-tick", type=int, default=None,
                        help="clock at the start (default: wraps half-way)")
    parser.add_argument("--end-at-title", action="store_true",
                        help="spend the last 20 s going back to the title, so that runs of "
                             "different lengths end alike")
    args = parser.parse_args()
    if args.frames < 1:
        parser.error("--frames must be at least 1")
    start = args.start_tick
    if start is None:
        start = (2**32 - args.frames * FRAME_MS // 2) % 2**32
    script = Script(args.frames, random.Random(args.seed))
    script.lines.append(f"# random play: seed {args.seed}, {args.frames} logic frames, "
                        f"ends at tick {(start + args.frames * FRAME_MS) % 2**32}")
    script.lines.append(f"ticks {start}")
    script.play(args.end_at_title)
    sys.stdout.write("\n".join(script.lines) + "\n")


if __name__ == "__main__":
    main()
