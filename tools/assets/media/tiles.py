"""16x16 tiles: blocks, game-over block, menu gem, empty cell, spikes, cursor,
explosion frames and the countdown digits."""
import numpy as np

from . import palette as P
from .colour import MAGENTA
from .pixelfont import glyph_bitmap


def shift(m, dy, dx):
    """Move a mask without wrapping around."""
    out = np.zeros_like(m)
    h, w = m.shape
    out[max(0, dy):h + min(0, dy), max(0, dx):w + min(0, dx)] = \
        m[max(0, -dy):h + min(0, -dy), max(0, -dx):w + min(0, -dx)]
    return out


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


def cursor_tile():
    img = canvas(32, 16, MAGENTA)
    ink, white = P.INK, P.WHITE
    img[0, :] = ink
    img[15, :] = ink
    img[:, 0] = ink
    img[:, 31] = ink
    img[1, 1:31] = white
    img[14, 1:31] = white
    img[1:15, 1] = white
    img[1:15, 30] = white
    img[2, 2:30] = white
    img[13, 2:30] = P.CREAM
    img[2:14, 2] = white
    img[2:14, 29] = P.CREAM
    img[3, 3:29] = ink
    img[12, 3:29] = ink
    img[3:13, 3] = ink
    img[3:13, 28] = ink
    # corner brackets thicken the frame so it still reads over bright blocks
    for (y, x) in [(3, 4), (4, 3), (3, 27), (4, 28), (12, 4), (11, 3), (12, 27), (11, 28)]:
        img[y, x] = ink
    return img


def explosion_strip(seed):
    rng = np.random.default_rng(seed)
    strip = canvas(80, 16, MAGENTA)
    yy, xx = np.mgrid[0:16, 0:16]
    cx = cy = 7.5
    r = np.hypot(xx - cx, yy - cy)
    ang = np.arctan2(yy - cy, xx - cx)
    spike = 0.5 + 0.5 * np.cos(ang * 4)  # four-pointed burst
    W, Y, O = P.WHITE, P.SCENE["yellow"][4], P.SCENE["yellow"][2]
    Rd = P.SCENE["red"][2]
    sparks = [(rng.uniform(0, 2 * np.pi), rng.uniform(0.7, 1.0)) for _ in range(10)]

    def put(f, mask, col):
        frame = strip[:, f * 16:(f + 1) * 16]
        frame[mask] = col

    # 0: small hot core
    put(0, r + 2.0 * (1 - spike) < 3.2, Y)
    put(0, r < 1.6, W)
    # 1: bigger star
    put(1, r + 3.0 * (1 - spike) < 6.0, O)
    put(1, r + 3.0 * (1 - spike) < 4.5, Y)
    put(1, r < 2.6, W)
    # 2: the flash fills the cell
    put(2, r + 2.0 * (1 - spike) < 9.2, O)
    put(2, r + 2.0 * (1 - spike) < 8.0, Y)
    put(2, r < 6.0, W)
    # 3: ring breaking into sparks
    ring = (r > 4.5) & (r < 7.5)
    put(3, ring & (spike > 0.35), Y)
    put(3, ring & (spike > 0.75), W)
    for a, s in sparks:
        d = 6.5 * s
        x, y = int(round(cx + d * np.cos(a))), int(round(cy + d * np.sin(a)))
        if 0 <= x < 16 and 0 <= y < 16:
            strip[y, 3 * 16 + x] = O
    # 4: a few dying sparks near the edge
    for i, (a, s) in enumerate(sparks[:7]):
        d = 7.2 * s + 0.5
        x, y = int(round(cx + d * np.cos(a))), int(round(cy + d * np.sin(a)))
        if 0 <= x < 16 and 0 <= y < 16:
            strip[y, 4 * 16 + x] = Rd if i % 2 else O
    return strip


def countdown_strip():
    """'3' '2' '1' from the pixel font at 4x, pale with a dark two-pixel outline."""
    strip = canvas(96, 32, MAGENTA)
    s = 4
    for i, ch in enumerate("321"):
        bm = glyph_bitmap(ch)
        h, w = bm.shape
        big = np.kron(bm, np.ones((s, s), dtype=bool))
        ox = i * 32 + (32 - w * s) // 2
        oy = (32 - h * s) // 2
        m = np.zeros((32, 96), dtype=bool)
        m[oy:oy + h * s, ox:ox + w * s] = big
        out = np.zeros_like(m)
        for dy in range(-2, 3):
            for dx in range(-2, 3):
                if abs(dx) + abs(dy) <= 3:
                    out |= shift(m, dy, dx)
        out |= shift(m, 3, 3) | shift(m, 3, 2) | shift(m, 2, 3)  # shadow falls bottom-right
        strip[out & ~m] = P.INK
        # light from above: white top, cream middle, warm gold at the foot
        rows = np.arange(32)[:, None] - oy
        fill = np.where(rows < h * s * 0.5, 0, np.where(rows < h * s * 0.8, 1, 2))
        cols = np.array([P.WHITE, P.CREAM, P.GOLD[4]], dtype=np.uint8)
        strip[m] = np.broadcast_to(cols[fill], (32, 96, 3))[m]
        # a one-pixel shade under each stroke lifts it off the outline
        under = m & ~shift(m, -1, 0)
        strip[under] = P.GOLD[3]
    return strip
