"""The level background, as big as the screen: a timber room with a window on
the left, the dark well in the middle and a dark plaque for the text panel."""
import numpy as np

import layout as L
from . import palette as P

W, H = L.SCREEN_WIDTH, L.SCREEN_HEIGHT
WELL = (L.WELL_X, L.WELL_X + L.CELL_SIZE * L.BOARD_COLUMNS)  # x range of the block columns
POST_WIDTH = 8
POSTS = ((WELL[0] - POST_WIDTH, WELL[0]), (WELL[1], WELL[1] + POST_WIDTH))
BEAM_BOTTOM = 12
# x0, x1, y0, y1 that must stay dark behind the panel's white text
PANEL = (L.PLAQUE_LEFT, L.PLAQUE_RIGHT, L.PLAQUE_TOP, L.PLAQUE_BOTTOM)
WAINSCOT_TOP = 184


def smooth_noise(n, step, rng):
    """1-D value noise: random knots every `step` samples, cosine-interpolated."""
    knots = rng.uniform(-1, 1, n // step + 3)
    x = np.arange(n) / step
    i = x.astype(int)
    f = x - i
    f = (1 - np.cos(f * np.pi)) / 2
    return knots[i] * (1 - f) + knots[i + 1] * f


def levels(value, ramp, lo, hi):
    """Posterise a 0..1 field into ramp[lo..hi]."""
    n = hi - lo + 1
    idx = np.clip((value * n).astype(int), 0, n - 1) + lo
    lut = np.array(ramp, dtype=np.uint8)
    return lut[idx]


def grain_field(w, h, rng, period=5.0, warp=2.5, knots=1):
    """Stripes that follow a wavy line along the plank, bending round knots."""
    yy, xx = np.mgrid[0:h, 0:w].astype(float)
    wv = smooth_noise(w, 23, rng) * warp + smooth_noise(w, 7, rng) * warp * 0.25
    off = yy + wv[None, :]
    for _ in range(knots):
        kx, ky = rng.uniform(8, max(9, w - 8)), rng.uniform(2, max(3, h - 2))
        d2 = ((xx - kx) / 6.0) ** 2 + ((yy - ky) / 2.2) ** 2
        off += 3.0 * np.exp(-d2) * np.sign(yy - ky + 0.01)
    phase = (off / period + rng.uniform(0, 1)) % 1.0
    return np.abs(phase - 0.5) * 2  # triangle wave, 0..1


def horizontal_planks(img, x0, x1, y0, y1, rng, lo=2, hi=5, plank=16):
    y = y0
    while y < y1:
        ph = min(plank, y1 - y)
        # each board run is cut into lengths with a seam and nails
        seams = [x0]
        sx = x0 + int(rng.integers(-60, 0))
        while True:
            sx += int(rng.integers(70, 130))
            if sx >= x1:
                break
            seams.append(sx)
        seams.append(x1)
        for a, b in zip(seams[:-1], seams[1:]):
            if b - a < 2:
                continue
            g = grain_field(b - a, ph - 1, rng, knots=int(rng.integers(0, 2)))
            tone = rng.uniform(-0.12, 0.12)
            v = 0.45 + tone + 0.22 * (g > 0.75) - 0.26 * (g < 0.10)
            img[y:y + ph - 1, a:b] = levels(v, P.WOOD, lo, hi)
            img[y, a:b] = P.WOOD[min(hi + 1, 7)] if tone > 0 else P.WOOD[hi]
            if a > x0:
                img[y:y + ph - 1, a - 1] = P.WOOD[lo - 1]
                img[y + 2, a + 1] = P.WOOD[hi + 1]
                img[y + ph - 4, a + 1] = P.WOOD[hi + 1]
                img[y + 3, a + 1] = P.WOOD[0]
                img[y + ph - 3, a + 1] = P.WOOD[0]
        img[y + ph - 1, x0:x1] = P.WOOD[lo - 1]
        y += ph


def vertical_boards(img, x0, x1, y0, y1, rng, ramp, lo, hi, board=16, bright=0.5):
    x = x0
    while x < x1:
        bw = min(board, x1 - x)
        g = grain_field(y1 - y0, bw - 1, rng, period=6.0, warp=1.5, knots=int(rng.integers(0, 2))).T
        tone = rng.uniform(-0.08, 0.08)
        v = bright + tone + 0.25 * (g > 0.8) - 0.2 * (g < 0.1)
        img[y0:y1, x:x + bw - 1] = levels(v, ramp, lo, hi)
        img[y0:y1, x + bw - 1] = ramp[max(0, lo - 1)]
        x += bw


def bevel_rect(img, x0, x1, y0, y1, light, face, dark):
    img[y0:y1, x0:x1] = face
    img[y0, x0:x1] = light
    img[y0:y1, x0] = light
    img[y1 - 1, x0:x1] = dark
    img[y0:y1, x1 - 1] = dark


def beam(img, rng):
    wood = P.WOOD
    g = grain_field(W, BEAM_BOTTOM - 2, rng, period=4.0, warp=1.2, knots=3)
    img[1:BEAM_BOTTOM - 1, :] = levels(0.45 + 0.3 * (g > 0.75) - 0.25 * (g < 0.15), wood, 2, 4)
    img[0, :] = wood[5]
    img[BEAM_BOTTOM - 1, :] = wood[1]
    # the beam's shadow on the wall below it
    img[BEAM_BOTTOM, :] = wood[1]
    img[BEAM_BOTTOM + 1, :] = np.where((np.arange(W) % 2 == 0)[:, None], wood[1], img[BEAM_BOTTOM + 1, :])
    # iron bolts
    for x in range(20, W, 40):
        img[4:7, x:x + 3] = P.IRON[2]
        img[4, x:x + 2] = P.IRON[3]
        img[6, x + 1:x + 3] = P.IRON[1]


def window(img, rng, x0=14, y0=30, w=76, h=92):
    x1, y1 = x0 + w, y0 + h
    blue, green, purple = P.SCENE["blue"], P.SCENE["green"], P.SCENE["purple"]
    gx0, gx1, gy0, gy1 = x0 + 5, x1 - 5, y0 + 5, y1 - 5
    gw, gh = gx1 - gx0, gy1 - gy0
    sky = np.zeros((gh, gw, 3), dtype=np.uint8)
    bands = [blue[3], blue[3], blue[4], P.CREAM]
    yy, xx = np.mgrid[0:gh, 0:gw]
    t = yy / (gh * 0.72)
    pos = t * (len(bands) - 1)
    idx = pos.astype(int) + (((pos % 1.0) > 0.88) & ((xx + yy) % 2 == 0))
    idx = np.clip(idx, 0, len(bands) - 1)
    sky[:] = np.array(bands, dtype=np.uint8)[idx]
    # a few soft clouds
    for cx, cy, cw in [(14, 12, 14), (48, 22, 18), (30, 34, 10)]:
        for dy in range(-2, 3):
            half = int(cw / 2 * np.sqrt(max(0, 1 - (dy / 2.6) ** 2)))
            r = cy + dy
            if 0 <= r < gh:
                sky[r, max(0, cx - half):min(gw, cx + half)] = P.WHITE if dy < 1 else P.CREAM
    # far hills
    hills = (gh * 0.62 + smooth_noise(gw, 17, rng) * 6 + smooth_noise(gw, 5, rng) * 1.5).astype(int)
    for x in range(gw):
        sky[hills[x]:, x] = purple[3]
        sky[hills[x], x] = purple[4]
    # pine trees, back row light then front row dark
    for row, (col_face, col_lit), base_y, size in [
            (0, (green[1], green[2]), int(gh * 0.80), 9),
            (1, (green[0], green[1]), gh + 2, 14)]:
        x = int(rng.integers(-4, 3))
        while x < gw + 4:
            s = size + int(rng.integers(-2, 3))
            top = base_y - s * 2
            for yy_ in range(top, base_y):
                if not (0 <= yy_ < gh):
                    continue
                k = yy_ - top
                tier = (k % 6)
                half = (k // 6) * 1.2 + tier * 0.6 + 0.5
                half = min(half, s * 0.55)
                lo, hi = int(x - half), int(x + half) + 1
                for xx_ in range(max(0, lo), min(gw, hi)):
                    sky[yy_, xx_] = col_lit if xx_ < x else col_face
            for yy_ in range(base_y, gh):
                sky[yy_, max(0, x - 1):min(gw, x + 1)] = P.WOOD[1]
            x += int(rng.integers(7, 12)) if row == 0 else int(rng.integers(10, 16))
        if row == 0:
            sky[base_y:, :] = green[1]
    img[gy0:gy1, gx0:gx1] = sky
    # frame
    wood = P.WOOD
    bevel_rect(img, x0, x1, y0, y1, wood[7], wood[5], wood[2])
    bevel_rect(img, gx0 - 1, gx1 + 1, gy0 - 1, gy1 + 1, wood[1], wood[1], wood[6])
    img[gy0:gy1, gx0:gx1] = sky
    # mullions cast a thin shadow on the glass
    mx, my = (gx0 + gx1) // 2, gy0 + gh * 2 // 5
    img[gy0:gy1, mx - 1:mx + 2] = wood[5]
    img[gy0:gy1, mx - 1] = wood[7]
    img[gy0:gy1, mx + 1] = wood[3]
    img[my - 1:my + 2, gx0:gx1] = wood[5]
    img[my - 1, gx0:gx1] = wood[7]
    img[my + 1, gx0:gx1] = wood[3]
    img[my - 1:my + 2, mx] = wood[5]
    # sill
    bevel_rect(img, x0 - 5, x1 + 5, y1, y1 + 6, wood[7], wood[6], wood[2])
    img[y1 + 6, x0 - 4:x1 + 5] = wood[1]
    img[y1 + 7, x0 - 3:x1 + 5:2] = wood[1]


def potted_plant(img, x, y):
    """Small pot standing on the sill at (x, y) = bottom-centre."""
    o, g = P.SCENE["orange"], P.SCENE["green"]
    red = P.SCENE["red"]
    for i in range(9):
        half = 5 - i // 3
        r = y - 1 - i
        img[r, x - half:x + half] = o[1]
        img[r, x - half] = o[2]
        img[r, x + half - 1] = red[0]
    img[y - 10, x - 6:x + 6] = o[2]
    img[y - 9, x - 6:x + 6] = o[1]
    img[y - 10, x - 6] = o[3]
    leaves = [
        "....#.......",
        "...##..#....",
        "..##..##..#.",
        ".##.###..##.",
        "##..##..##..",
        "#.####.##...",
        "..#.#####.#.",
        ".##..###..##",
        "##...##....#",
    ]
    top = y - 10 - len(leaves)
    for r, row in enumerate(leaves):
        for c, ch in enumerate(row):
            if ch == "#":
                img[top + r, x - 6 + c] = g[2] if c < 6 else g[1]
    for r, row in enumerate(leaves):
        for c, ch in enumerate(row):
            if ch == "#" and (r == 0 or leaves[r - 1][c] == "."):
                img[top + r, x - 6 + c] = g[3]


def shelf_gems(img, x, y):
    """A little shelf with three gems, echoing the blocks."""
    wood = P.WOOD
    bevel_rect(img, x, x + 64, y, y + 5, wood[7], wood[6], wood[2])
    img[y + 5, x + 1:x + 64] = wood[1]
    img[y + 6, x + 2:x + 62] = wood[1]
    img[y + 5:y + 12, x + 6:x + 8] = wood[2]
    img[y + 5:y + 12, x + 56:x + 58] = wood[2]
    gem = ["..####..", ".#LL###.", "#LL#####", "########", ".######.", "..####..", "...##..."]
    for i, name in enumerate(["red", "yellow", "blue"]):
        ramp = P.SCENE[name]
        gx = x + 10 + i * 16
        gy = y - len(gem)
        for r, row in enumerate(gem):
            for c, ch in enumerate(row):
                if ch != ".":
                    col = ramp[4] if ch == "L" else (ramp[1] if c >= 5 or r >= 4 else ramp[2])
                    img[gy + r, gx + c] = col
        img[y - 1, gx + 1:gx + 7] = P.WOOD[3]


def wainscot(img, x0, x1, rng):
    wood = P.WOOD
    y0 = WAINSCOT_TOP
    vertical_boards(img, x0, x1, y0 + 4, H, rng, wood, 1, 3, board=13, bright=0.5)
    bevel_rect(img, x0, x1, y0, y0 + 4, wood[7], wood[6], wood[3])
    img[y0 + 4, x0:x1] = wood[0]
    # raised panels on the wainscot
    pw = 30
    for px in range(x0 + 6, x1 - pw, pw + 10):
        img[y0 + 12:y0 + 46, px] = wood[4]
        img[y0 + 12, px:px + pw] = wood[4]
        img[y0 + 12:y0 + 46, px + pw] = wood[0]
        img[y0 + 46, px:px + pw + 1] = wood[0]


def well(img, rng):
    x0, x1 = WELL
    vertical_boards(img, x0, x1, BEAM_BOTTOM, H, rng, P.BOARD, 1, 3, board=L.CELL_SIZE, bright=0.45)
    # inner shadow cast by the left post and the beam
    img[BEAM_BOTTOM:, x0] = P.BOARD[0]
    img[BEAM_BOTTOM, x0:x1] = P.BOARD[0]
    for (a, b) in POSTS:
        g = grain_field(H - BEAM_BOTTOM, b - a - 2, rng, period=4.0, warp=1.0, knots=2).T
        img[BEAM_BOTTOM:, a + 1:b - 1] = levels(0.5 + 0.3 * (g > 0.75) - 0.3 * (g < 0.15), P.WOOD, 4, 6)
        img[BEAM_BOTTOM:, a] = P.WOOD[7]
        img[BEAM_BOTTOM:, b - 1] = P.WOOD[2]
        img[BEAM_BOTTOM:, b - 2] = P.WOOD[4]
        for yb in range(BEAM_BOTTOM + 10, H, 48):
            img[yb:yb + 2, a + 3:a + 5] = P.IRON[1]
            img[yb, a + 3] = P.IRON[3]


def panel(img, rng):
    x0, x1, y0, y1 = PANEL
    wood = P.WOOD
    bevel_rect(img, x0, x1, y0 - 5, y0, wood[7], wood[6], wood[3])
    img[y0 - 5:y0, x0] = wood[6]
    vertical_boards(img, x0, x1, y0, y1, rng, P.BOARD, 1, 2, board=26, bright=0.4)
    img[y0, x0:x1] = P.BOARD[0]
    img[y0 + 1, x0:x1] = P.BOARD[0]
    img[y0:y1, x0] = P.BOARD[0]
    bevel_rect(img, x0, x1, y1, y1 + 5, wood[7], wood[6], wood[3])
    img[y1 + 5, x0:x1] = wood[1]
    img[y1 + 6, x0 + 1:x1:2] = wood[1]


def make(seed=1):
    rng = np.random.default_rng(seed)
    img = np.zeros((H, W, 3), dtype=np.uint8)
    horizontal_planks(img, 0, W, BEAM_BOTTOM, WAINSCOT_TOP, rng)
    wainscot(img, 0, W, rng)
    beam(img, rng)
    window(img, rng)
    potted_plant(img, 74, 122)
    shelf_gems(img, 20, 156)
    well(img, rng)
    panel(img, rng)
    return img
