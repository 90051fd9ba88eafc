"""pelmora-sim's pictures of the screens the emulated console's runs show, to
compare the console's screen dumps with at RGB565, and its game with a deal
picked by calendar second. Made in the run's work folder when first asked for."""
import os
import sys

import numpy
from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import layout as L  # noqa: E402
from simrun import shots, tap  # noqa: E402


def rgb565(image):
    a = numpy.asarray(image.convert("RGB"), dtype=numpy.uint16)
    return (a[:, :, 0] >> 3 << 11) | (a[:, :, 1] >> 2 << 5) | (a[:, :, 2] >> 3)


# The simulator's way through the screens the console run shows; "time"
# sets the second whose wallpaper the title shows and the menus keep.
REFERENCES = {
    "tour": "wait 300\ntime {T}\n"
            + "".join("wait %d\nshot out/title-%d.png\n" % (50 if i == 0 else 250, i)
                      for i in range(4))
            + tap("B") + "shot out/menu-0.png\n"
            + tap("DOWN")
            + tap("B") + "shot out/howto.png\n"
            + tap("DOWN", ms=300) + "shot out/howto-back.png\n"
            + tap("B") + "shot out/menu-0b.png\n"
            + tap("DOWN", ms=300) + "shot out/menu-4.png\n",
    # Every line of the main menu and of Endless mode's, for moves that
    # must know where the cursor is.
    "lines": "wait 300\ntime {T}\nwait 850\n" + tap("B") + "shot out/lines-menu-0.png\n"
             + "".join(tap("DOWN") + "shot out/lines-menu-%d.png\n" % i for i in range(1, 5))
             + tap("UP", ms=300) + tap("B") + "shot out/lines-endless-0.png\n"
             + "".join(tap("DOWN") + "shot out/lines-endless-%d.png\n" % i for i in (1, 2)),
}
LINES = {"menu": 5, "endless": 3}


# A game in the simulator as the console run plays it: Endless mode's first
# entry started at calendar second {G}, the cursor taken to a bottom corner
# during the countdown (held there, so the number of moves does not matter),
# one swap after it, pause, resume, then L until the stack reaches the top.
GAME = ("wait 300\ntime {T}\nwait 850\n" + tap("B") + tap("B") + tap("DOWN")
        + "time {G}\n" + tap("B")
        + "hold {CORNER} DOWN\nwait 600\nrelease all\nshot out/countdown.png\nwait 3000\n"
        + tap("B") + tap("START") + "shot out/paused.png\ndump\n" + tap("START")
        + tap("L") * 24 + "shot out/over.png\ndump\n")
# What a game's pictures may differ in: the countdown's digit, which counts
# on the guest's clock; at game over, the well (the rows pushed in between
# the L presses follow the clock too) and the score and speed it led to.
# The margins are the check's own slack around what the game draws.
COUNTDOWN_DIGIT = (slice(L.COUNTDOWN_Y - 8, L.COUNTDOWN_Y + L.COUNTDOWN_SIZE + 8),
                   slice(L.COUNTDOWN_X - 8, L.COUNTDOWN_X + L.COUNTDOWN_SIZE + 8))
OVER_WELL = (slice(0, L.SCREEN_HEIGHT), slice(L.WELL_X, L.WELL_X + L.CELL_SIZE * L.BOARD_COLUMNS))
OVER_SCORE = (slice(L.PANEL_Y - 10, L.PLAQUE_BOTTOM), slice(L.PANEL_X - 8, L.SCREEN_WIDTH))


class References:
    """pelmora-sim's pictures, by name and second, made when first asked for."""

    def __init__(self, args):
        self.args = args
        self.made = set()
        self.games = {}

    def pictures(self, name, second):
        script = "lines" if name.startswith("lines") else "tour"
        folder = os.path.join(self.args.work, "sim-%s-%d" % (script, second))
        if (script, second) not in self.made:
            shots(self.args.sim, REFERENCES[script].format(T=second), folder, self.args.data)
            self.made.add((script, second))
        names = ["title-%d" % i for i in range(4)] if name == "title" else [name]
        found = []
        for n in names:
            path = os.path.join(folder, "out", n + ".png")
            if os.path.exists(path):
                found.append(rgb565(Image.open(path)))
        return found

    def game(self, menu_second, game_second, corner):
        """The simulator's game pictures (as RGB565) and its score when paused."""
        key = (menu_second, game_second, corner)
        if key not in self.games:
            folder = os.path.join(self.args.work, "sim-game-%d-%d-%s" % key)
            out = shots(self.args.sim, GAME.format(T=menu_second, G=game_second, CORNER=corner),
                        folder, self.args.data).out
            scores = [int(word[6:]) for line in out.splitlines() if line.startswith("@state ")
                      for word in line.split() if word.startswith("score=")]
            pictures = {name: rgb565(Image.open(os.path.join(folder, "out", name + ".png")))
                        for name in ("countdown", "paused", "over")}
            self.games[key] = (pictures, scores[0] if scores else 0)
        return self.games[key]

    def corner(self, menu_second, second):
        """The bottom corner whose swap makes a group in `second`'s deal, if any."""
        return next((c for c in ("LEFT", "RIGHT")
                     if self.game(menu_second, second, c)[1] > 0), None)

    def group_second(self, menu_second, earliest):
        """The first calendar second from `earliest` with such a corner."""
        second = earliest
        while self.corner(menu_second, second) is None:
            second += 1
        return second

    def second_of(self, name, shot, seconds):
        """The second among `seconds` whose picture `name` equals `shot`, or None."""
        got = rgb565(shot)
        for second in seconds:
            for picture in self.pictures(name, second):
                if numpy.array_equal(picture, got):
                    return second
        return None

    def differing(self, name, shot, seconds):
        got = rgb565(shot)
        return [int((p != got).sum()) for s in seconds for p in self.pictures(name, s)]

