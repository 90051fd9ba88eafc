"""Each picture's size, mode and see-through colour, and the frames of the
keyed strips."""
import numpy as np
from PIL import Image

import layout
from media.colour import MAGENTA, MAGENTA565, luminance, to565

from .report import limit, table

CELL = layout.CELL_SIZE
SCREEN = (layout.SCREEN_WIDTH, layout.SCREEN_HEIGHT)
COUNTDOWN = layout.COUNTDOWN_SIZE
# name: (width, height, keyed)
IMAGES = {
    "blue.png": (*SCREEN, False),
    "green.png": (CELL, CELL, False),
    "orange.png": (CELL, CELL, False),
    "purple.png": (CELL, CELL, False),
    "red.png": (CELL, CELL, False),
    "yellow.png": (CELL, CELL, False),
    "black.png": (CELL, CELL, True),
    "gold.png": (CELL, CELL, True),
    "space.png": (CELL, CELL, False),
    "spikes.png": (CELL, CELL, False),
    "cursor.png": (2 * CELL, CELL, True),  # over the two cells it swaps
    "explosion.png": (layout.EXPLOSION_FRAMES * CELL, CELL, True),
    "countdown.png": (layout.COUNTDOWN_FRAMES * COUNTDOWN, COUNTDOWN, True),
    "backgrounds/wood.png": (*SCREEN, False),
}


def load(path):
    im = Image.open(path)
    return im, np.array(im.convert("RGB"))


def check_images(data):
    rows = []
    arrays = {}
    for name, (w, h, keyed) in IMAGES.items():
        path = data / "images" / name
        if not path.exists():
            rows.append([name, "missing", "", "", "", "", limit(False, name + " missing")])
            continue
        im, a = load(path)
        arrays[name] = a
        exact = (a == MAGENTA).all(axis=2)
        near = (to565(a) == MAGENTA565) & ~exact   # would turn see-through on a 16-bit screen
        n_col = len(np.unique(a.reshape(-1, 3), axis=0))
        ok = im.size == (w, h) and im.mode == "RGB" and near.sum() == 0
        if not keyed:
            ok &= exact.sum() == 0
        if name in ("cursor.png", "countdown.png", "gold.png", "explosion.png"):
            ok &= exact.sum() > 0
        rows.append([name, "%dx%d" % im.size, im.mode, exact.sum() if keyed else "-", near.sum(), n_col,
                     limit(ok, name + " size/mode/magenta")])
    table("Images", ["file", "size", "mode", "magenta px", "near-magenta px", "colours", "limit"], rows)
    return arrays


def keyed_layout(arrays):
    rows = []
    cur = arrays.get("cursor.png")
    if cur is not None:
        inner = (cur[4:12, 4:28] == MAGENTA).all(axis=2).mean()
        rows.append(["cursor.png", "see-through inside the frame", "%.0f%%" % (100 * inner),
                     limit(inner == 1.0, "cursor inside")])
    cd = arrays.get("countdown.png")
    if cd is not None:
        for i in range(layout.COUNTDOWN_FRAMES):
            ink = 1 - (cd[:, i * COUNTDOWN:(i + 1) * COUNTDOWN] == MAGENTA).all(axis=2).mean()
            rows.append(["countdown.png", "frame %d drawn" % i, "%.0f%%" % (100 * ink),
                         limit(ink >= 0.2, "countdown frame %d" % i)])
    blue = arrays.get("blue.png")
    if blue is not None:
        rows.append(["blue.png", "colours (backdrop stays one block tile)", len(np.unique(blue.reshape(-1, 3), axis=0)),
                     "info"])
    table("Keyed images", ["file", "figure", "value", "limit"], rows)


def explosion_frames(a):
    rows = []
    for f in range(layout.EXPLOSION_FRAMES):
        fr = a[:, f * CELL:(f + 1) * CELL]
        key = (fr == MAGENTA).all(axis=2)
        bright = (luminance(fr) > 0.8) & ~key
        rows.append([f, "%.0f%%" % (100 * key.mean()), int(bright.sum()), ""])
    ok = float(rows[-1][1][:-1]) >= 70 and rows[2][2] >= max(r[2] for r in rows)
    rows[-1][3] = limit(ok, "explosion: flash in frame 2, last frame mostly clear")
    table("Explosion frames", ["frame", "transparent", "bright px", "limit"], rows)
