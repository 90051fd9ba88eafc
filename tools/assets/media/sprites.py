"""The keyed pictures drawn over the well: the cursor, the explosion's frames
and the countdown's digits."""
import numpy as np

from . import palette as P
from .colour import MAGENTA
from .pixelfont import glyph_bitmap
from .tiles import canvas


def shift(m, dy, dx):
    """Move a mask without wrapping around."""
    out = np.zeros_like(m)
    h, w = m.shape
    out[max(0, dy):h + min(0, dy), max(0, dx):w + min(0, dx)] = \
        m[max(0, -dy):h + min(0, -dy), max(0, -dx):w + min(0, -dx)]
    return out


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
