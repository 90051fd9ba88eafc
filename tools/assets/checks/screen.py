"""How the pictures read on the screen: the blocks over the well, told apart
by colour and by mark, and the texts against what lies under them."""
import colorsys
import itertools

import numpy as np

import layout
from media import palette
from media.colour import blend, contrast, drawn_light, luminance, rgb_to_lab, seen_lab
from media.tiles import MARKS

from .report import limit, table

BLOCKS = palette.BLOCK_NAMES
CELL = layout.CELL_SIZE
ALPHA = layout.BLOCK_ALPHA
# The well's columns and rows, and the plaque behind the panel (x0, x1, y0, y1).
WELL_X = (layout.WELL_X, layout.WELL_X + CELL * layout.BOARD_COLUMNS)
WELL_Y = (layout.WELL_Y, layout.WELL_Y + CELL * layout.BOARD_ROWS)
PANEL = (layout.PLAQUE_LEFT, layout.PLAQUE_RIGHT, layout.PLAQUE_TOP, layout.PLAQUE_BOTTOM)
# Blocks over the well, told apart by colour alone: least CIE L* step between
# any two, and least CIE76 dE for normal vision and each full deficiency.
L_STEP = 8
DELTA_E = {"normal": 20, "protan": 12, "deutan": 12, "tritan": 12}
# HSV hue (degrees), least saturation and value of each block's body colour:
# what it takes to still be called by its name.
NAMED = {"red": ((-10, 10), 0.6, 0.55), "orange": ((20, 40), 0.6, 0.8), "yellow": ((48, 64), 0.45, 0.8),
         "green": ((90, 150), 0.45, 0.45), "blue": ((200, 230), 0.5, 0.5), "purple": ((265, 295), 0.5, 0.35)}


def mark_mask(tile):
    """Pixels of the inner 10x10 whose lightness stands out from the tile's body."""
    inner = rgb_to_lab(tile[3:13, 3:13])[..., 0]
    return np.abs(inner - np.median(inner)) > 12


def body_colour(tile):
    cols, counts = np.unique(tile.reshape(-1, 3), axis=0, return_counts=True)
    return cols[np.argmax(counts)]


def named_as(name, rgb):
    (lo, hi), s_min, v_min = NAMED[name]
    h, s, v = colorsys.rgb_to_hsv(*(np.asarray(rgb, dtype=float) / 255))
    h *= 360
    if h > 180 and lo < 0:
        h -= 360
    return lo <= h <= hi and s >= s_min and v >= v_min, h, s, v


def check_blocks(arrays):
    wood = arrays.get("backgrounds/wood.png")
    if wood is None or any(n + ".png" not in arrays for n in BLOCKS):
        return
    tiles = {n: arrays[n + ".png"][:CELL, :CELL].astype(float) for n in BLOCKS}
    well = wood[WELL_Y[0]:WELL_Y[1], WELL_X[0]:WELL_X[1]].reshape(-1, 3).astype(float).mean(0)
    light = {n: drawn_light(tiles[n], well, ALPHA) for n in BLOCKS}
    masks = {n: mark_mask(tiles[n]) for n in BLOCKS}
    rows = []
    for n in sorted(BLOCKS, key=lambda n: seen_lab(light[n], "normal")[0]):
        L, a, b = seen_lab(light[n], "normal")
        ok, h, sat, val = named_as(n, body_colour(tiles[n]))
        marked = int(masks[n].sum()) * 2 >= int(MARKS[n].sum())
        rows.append([n, "%.1f" % L, "%.1f" % a, "%.1f" % b, "%.1f" % np.hypot(a, b), "%.0f" % h, "%.2f" % sat,
                     "%.2f" % val, int(masks[n].sum()),
                     limit(ok and marked, "block %s: named colour and mark" % n)])
    table("Blocks over the well at alpha %d (mean light over the well's mean colour %d,%d,%d; body colour HSV)"
          % (ALPHA, *np.round(well)), ["block", "L*", "a*", "b*", "C*", "hue", "sat", "val", "mark px", "limit"], rows)

    rows = []
    labs = {kind: {n: seen_lab(light[n], kind) for n in BLOCKS} for kind in DELTA_E}
    L = sorted((abs(labs["normal"][a][0] - labs["normal"][b][0]), a, b) for a, b in itertools.combinations(BLOCKS, 2))
    rows.append(["grey (L* step)", "%.1f" % L[0][0], "%s/%s" % L[0][1:], "%.1f %s/%s" % L[1], L_STEP, "",
                 limit(L[0][0] >= L_STEP, "block lightness steps")])
    for kind, need in DELTA_E.items():
        pairs = sorted((float(np.linalg.norm(labs[kind][a] - labs[kind][b])), a, b)
                       for a, b in itertools.combinations(BLOCKS, 2))
        # pairs this close would have to be told apart by their marks
        close = [(a, b) for d, a, b in pairs if d < 10]
        weak = [(a, b) for a, b in close if int((masks[a] ^ masks[b]).sum()) < 12]
        rows.append([kind, "%.1f" % pairs[0][0], "%s/%s" % pairs[0][1:], "%.1f %s/%s" % pairs[1], need, len(close),
                     limit(pairs[0][0] >= need and not weak, "block colours: " + kind)])
    table("Block colour difference (CIE76 dE; Machado 2009 at full severity in linear RGB)",
          ["vision", "least", "pair", "next", "at least", "pairs<10", "limit"], rows)

    xor = [[int((masks[a] ^ masks[b]).sum()) if a != b else "-" for b in BLOCKS] for a in BLOCKS]
    table("Mark shapes: pixels that differ", ["", *BLOCKS], [[a, *r] for a, r in zip(BLOCKS, xor)])


def check_contrast(arrays):
    rows = []
    wood = arrays.get("backgrounds/wood.png")
    if wood is not None:
        x0, x1, y0, y1 = PANEL
        lum = luminance(wood[y0:y1, x0:x1])
        worst = float(contrast(luminance(np.array(layout.PLAY_TEXT, dtype=float)), lum).min())
        rows.append(["white text on wood panel x%d..%d y%d..%d" % (x0, x1 - 1, y0, y1 - 1), "%.2f" % worst,
                     limit(worst >= 4.5, "panel contrast")])
    tiles = [arrays[n + ".png"][:CELL, :CELL] for n in BLOCKS if n + ".png" in arrays]
    if tiles:
        paper = np.empty((CELL, CELL, 3))
        paper[:, :] = layout.PAPER
        ink = luminance(np.array(layout.TITLE_TEXT, dtype=float))
        worst = 99.0
        for t in tiles:
            canvas = blend(t, paper, ALPHA)
            shown = blend(canvas, paper, layout.CANVAS_ALPHA)
            worst = min(worst, float(contrast(ink, luminance(shown)).min()))
        rows.append(["black text on title wallpaper", "%.2f" % worst, limit(worst >= 4.5, "wallpaper contrast")])
    black, wood_ = arrays.get("black.png"), arrays.get("backgrounds/wood.png")
    if black is not None and wood_ is not None:
        board = luminance(wood_[WELL_Y[0]:WELL_Y[1], WELL_X[0]:WELL_X[1]]).mean()
        edge = luminance(black[0, :]).mean()
        rows.append(["game-over block top edge vs board", "%.2f" % float(contrast(edge, board)), "info"])
    table("Contrast (WCAG ratio)", ["pair", "min ratio", "limit"], rows)
