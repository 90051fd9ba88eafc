"""The desktop icon: a few of the game's own blocks with its swap cursor over
two of them, pixel for pixel, at whole-number scales so no pixel is blurred."""
import numpy as np

from . import sprites, tiles
from .colour import MAGENTA

SIZES = (32, 48, 64, 128, 256)
# The browser page's home-screen icons, as its manifest names them.
WEB_SIZES = (192, 512)

# Small sizes get their own layout rather than a blurred copy of a big one:
# a 2x2 corner of the well, and a 3x3 one where 48 px leave room for it.
LAYOUTS = {
    2: [["red", "blue"],
        ["yellow", "green"]],
    3: [["orange", "red", "blue"],
        ["purple", "yellow", "green"],
        ["green", "blue", "red"]],
}


def scene(layout):
    rows, cols = len(layout), len(layout[0])
    rgba = np.zeros((rows * 16, cols * 16, 4), dtype=np.uint8)
    for y, row in enumerate(layout):
        for x, name in enumerate(row):
            rgba[y * 16:(y + 1) * 16, x * 16:(x + 1) * 16, :3] = tiles.block_tile(name)
            rgba[y * 16:(y + 1) * 16, x * 16:(x + 1) * 16, 3] = 255
    # the cursor sits on the top row's right-most pair, as it would over a swap
    cursor = sprites.cursor_tile()
    ox = (cols - 2) * 16
    key = np.all(cursor == MAGENTA, axis=2)
    region = rgba[0:16, ox:ox + 32]
    region[~key, :3] = cursor[~key]
    return rgba


def icon(size):
    """RGBA array of size x size."""
    cells = 3 if size % 48 == 0 and size < 64 else 2
    art = scene(LAYOUTS[cells])
    scale = size // art.shape[0]
    big = np.kron(art, np.ones((scale, scale, 1), dtype=np.uint8))
    out = np.zeros((size, size, 4), dtype=np.uint8)
    o = (size - big.shape[0]) // 2
    out[o:o + big.shape[0], o:o + big.shape[1]] = big
    return out
