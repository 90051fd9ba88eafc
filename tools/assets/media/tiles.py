"""16x16 tiles: blocks with their marks, the game-over block, the menu gem,
the empty cell and the spikes."""
import numpy as np

from . import palette as P
from .colour import MAGENTA


def canvas(w, h, colour):
    img = np.zeros((h, w, 3), dtype=np.uint8)
    img[:, :] = colour
    return img


def mask_from(rows):
    return np.array([[ch == "#" for ch in r] for r in rows], dtype=bool)


# 7x7 marks, one per block colour. Shapes are chosen so that colours that
# collapse together under colour-blindness (red/green/orange/yellow,
# blue/purple, blue/green) carry very different silhouettes.
MARKS = {
    "blue": mask_from([          # ring
        "..###..",
        ".#####.",
        "##...##",
        "##...##",
        "##...##",
        ".#####.",
        "..###..",
    ]),
    "green": mask_from([         # triangle
        "...#...",
        "...#...",
        "..###..",
        "..###..",
        ".#####.",
        ".#####.",
        "#######",
    ]),
    "orange": mask_from([        # square with a centre dot
        "#######",
        "#.....#",
        "#.....#",
        "#..#..#",
        "#.....#",
        "#.....#",
        "#######",
    ]),
    "purple": mask_from([        # four-pointed star
        "...#...",
        "...#...",
        "..###..",
        "#######",
        "..###..",
        "...#...",
        "...#...",
    ]),
    "red": mask_from([           # heart
        ".##.##.",
        "#######",
        "#######",
        "#######",
        ".#####.",
        "..###..",
        "...#...",
    ]),
    "yellow": mask_from([        # cross
        "##...##",
        "###.###",
        ".#####.",
        "..###..",
        ".#####.",
        "###.###",
        "##...##",
    ]),
}

MARK_ORIGIN = (4, 4)  # top-left of the 7x7 mark inside the tile (x, y)


def bevel_tile(ramp, size=16):
    """Square block with a two-pixel bevel lit from the top-left."""
    dk, sh, base, lt, hl = ramp
    t = canvas(size, size, base)
    n = size - 1
    # inner ring first, outer ring over it
    t[1, 1:n] = lt
    t[1:n, 1] = lt
    t[n - 1, 1:n] = sh
    t[1:n, n - 1] = sh
    t[0, :] = hl
    t[:, 0] = hl
    t[n, :] = dk
    t[:, n] = dk
    # corners where light and shadow meet take the middle tone
    t[n, 0] = sh
    t[0, n] = sh
    t[n - 1, 1] = base
    t[1, n - 1] = base
    # specular glint
    t[2, 2] = hl
    t[2, 3] = lt
    t[3, 2] = lt
    return t


def stamp_mark(t, mask, ramp):
    """Engrave the mark: a dark recess whose lower-right inner wall catches the light."""
    dk, sh, base, lt, hl = ramp
    ox, oy = MARK_ORIGIN
    h, w = mask.shape
    region = np.zeros(t.shape[:2], dtype=bool)
    region[oy:oy + h, ox:ox + w] = mask
    lit = np.zeros_like(region)
    lit[1:, :] |= region[:-1, :]
    lit[:, 1:] |= region[:, :-1]
    lit &= ~region
    t[region] = dk
    t[lit] = hl
    return t


def block_tile(name):
    return stamp_mark(bevel_tile(P.BLOCK[name]), MARKS[name], P.BLOCK_INK[name])


def black_tile():
    return bevel_tile(P.GRAPHITE)


def gold_tile():
    """A cut gem in gold, magenta around it."""
    dk, sh, base, lt, hl = P.GOLD
    rows = [
        "................",
        "................",
        "....oooooooo....",
        "...oHHLLLLLLo...",
        "..oHHLLLLLLBBo..",
        ".oHLLLLLLLLBBBo.",
        "oooooooooooooooo",
        "oLLBBBBBBBBBBSSo",
        ".oLBBBBBBBBBSSo.",
        "..oLBBBBBBBSSo..",
        "...oLBBBBBSSo...",
        "....oBBBBSSo....",
        ".....oBBSSo.....",
        "......oSSo......",
        ".......oo.......",
        "................",
    ]
    cmap = {".": MAGENTA, "o": dk, "S": sh, "B": base, "L": lt, "H": hl}
    img = np.array([[cmap[c] for c in r] for r in rows], dtype=np.uint8)
    # the girdle line is a facet edge: light on the left half
    img[6, 1:8] = sh
    img[6, 8:15] = dk
    return img


def space_tile():
    """Empty cell: a shallow recess, shadow on the top-left inner wall."""
    b = P.BOARD
    t = canvas(16, 16, b[1])
    t[0, :] = b[0]
    t[:, 0] = b[0]
    t[1, 1:15] = b[0]
    t[1:15, 1] = b[0]
    t[15, 1:] = b[3]
    t[1:, 15] = b[3]
    t[14, 2:15] = b[2]
    t[2:15, 14] = b[2]
    t[15, 0] = b[1]
    t[0, 15] = b[1]
    return t


def spikes_tile():
    """Two steel spikes hanging from a dark iron strip; fully opaque."""
    dk, sh, base, lt, hl = P.IRON
    t = canvas(16, 16, P.BOARD[0])
    t[0:4, :] = sh
    t[0, :] = base
    t[3, :] = dk
    # rivets
    for x in (3, 11):
        t[1, x] = hl
        t[2, x] = dk
    for cx in (0, 8):
        for y in range(4, 16):
            half = (15 - y) * 4 // 12  # 4 px wide at the root, tip at y 15
            x0, x1 = cx + 4 - half - (1 if y < 14 else 0), cx + 3 + half + 1
            x0 = max(cx, x0)
            x1 = min(cx + 7, x1)
            for x in range(x0, x1 + 1):
                if x < cx + 4:
                    t[y, x] = lt if x < cx + 3 or y < 6 else base
                else:
                    t[y, x] = sh if x > cx + 4 else base
            t[y, x0] = hl if y < 12 else lt
            t[y, x1] = dk
        t[15, cx + 3:cx + 5] = [base, sh]
    return t
