"""Contact sheet for eyeballing the art: tiles at 4x, a mock level screen and a
mock title screen at 2x, and the pixel font."""
import numpy as np
from PIL import Image, ImageDraw, ImageFont

import layout as L
from .colour import MAGENTA, blend

CELL = L.CELL_SIZE

VERA_FILE = "fonts/vera.ttf"


def _load(data, rel):
    return np.array(Image.open(data / "images" / rel).convert("RGB"))


def _keyed(dst, src, x, y):
    m = ~(src == MAGENTA).all(axis=2)
    h, w = src.shape[:2]
    dst[y:y + h, x:x + w][m] = src[m]


def level_screen(data, names, game_over=False):
    rng = np.random.default_rng(5)
    scr = _load(data, "backgrounds/wood.png").astype(float)
    blocks = [_load(data, n + ".png")[:CELL, :CELL] for n in names]
    space, spikes = _load(data, "space.png"), _load(data, "spikes.png")
    for c in range(L.BOARD_COLUMNS):
        x = L.WELL_X + c * CELL
        scr[L.SPIKES_Y:L.SPIKES_Y + CELL, x:x + CELL] = spikes
    heights = [5, 7, 8, 6, 9, 4]
    for c in range(L.BOARD_COLUMNS):
        x = L.WELL_X + c * CELL
        for r in range(L.BOARD_ROWS):
            y = L.WELL_Y + r * CELL
            cell = scr[y:y + CELL, x:x + CELL]
            if y + CELL > L.SCREEN_HEIGHT:
                break
            if r >= L.BOARD_ROWS - heights[c]:
                k = rng.integers(len(blocks))
                if game_over:
                    scr[y:y + CELL, x:x + CELL] = _load(data, "black.png")
                else:
                    scr[y:y + CELL, x:x + CELL] = blend(blocks[k], cell, L.BLOCK_ALPHA)
            else:
                scr[y:y + CELL, x:x + CELL] = blend(space, cell, L.BLOCK_ALPHA)
    scr = scr.round().astype(np.uint8)
    _keyed(scr, _load(data, "cursor.png"), L.WELL_X + 2 * CELL, L.WELL_Y + 9 * CELL)
    _keyed(scr, _load(data, "explosion.png")[:, 2 * CELL:3 * CELL], L.WELL_X + 5 * CELL,
           L.WELL_Y + 11 * CELL)
    im = Image.fromarray(scr)
    d = ImageDraw.Draw(im)
    f = ImageFont.truetype(str(data / VERA_FILE), 10)
    for i, t in enumerate(["Score: 12450", "Level: 3", "Time: 02:14"]):
        d.text((L.PANEL_X, L.PANEL_Y + i * 14), t, font=f, fill=L.PLAY_TEXT)
    return np.array(im)


def countdown_screen(data):
    scr = level_screen(data, ["blue", "green", "orange", "purple", "red", "yellow"]).astype(float)
    well_right = L.WELL_X + L.BOARD_COLUMNS * CELL
    scr[L.SPIKES_Y:L.SCREEN_HEIGHT, L.WELL_X:well_right] *= 0.45
    scr = scr.round().astype(np.uint8)
    digit = _load(data, "countdown.png")[:, L.COUNTDOWN_SIZE:2 * L.COUNTDOWN_SIZE]
    _keyed(scr, digit, L.COUNTDOWN_X, L.COUNTDOWN_Y)
    return scr


def title_screen(data, names, font_path):
    rng = np.random.default_rng(9)
    paper = np.array(L.PAPER, dtype=float)
    canvas = np.empty((L.SCREEN_HEIGHT, L.SCREEN_WIDTH, 3))
    canvas[:, :] = paper
    blocks = [_load(data, n + ".png")[:CELL, :CELL] for n in names]
    for y in range(0, L.SCREEN_HEIGHT, CELL):
        for x in range(0, L.SCREEN_WIDTH, CELL):
            canvas[y:y + CELL, x:x + CELL] = blend(blocks[rng.integers(len(blocks))],
                                                   canvas[y:y + CELL, x:x + CELL], L.BLOCK_ALPHA)
    under = np.empty_like(canvas)
    under[:, :] = paper
    scr = blend(canvas, under, L.CANVAS_ALPHA).round().astype(np.uint8)
    _keyed(scr, _load(data, "gold.png"), 80, 100)
    im = Image.fromarray(scr)
    d = ImageDraw.Draw(im)
    d.fontmode = "1"
    f = ImageFont.truetype(str(font_path), 16)
    for i, t in enumerate(["Endless mode", "Einstellungen", "Schwierigkeit", "Zurück"]):
        d.text((100, 98 + i * 22), t, font=f, fill=L.MENU_TEXT)
    return np.array(im)


def sheet(data, names, out):
    def up(a, k):
        return np.kron(a, np.ones((k, k, 1), dtype=np.uint8))

    tiles = [_load(data, n + ".png")[:CELL, :CELL] for n in names]
    tiles += [_load(data, n + ".png") for n in ("black", "gold", "space", "spikes")]
    row1 = np.concatenate([np.pad(up(t, 4), ((4, 4), (4, 4), (0, 0)), constant_values=96) for t in tiles], 1)
    strips = [_load(data, n + ".png") for n in ("cursor", "explosion", "countdown")]
    row2 = np.concatenate([np.pad(up(t, 4), ((4, 4), (4, 4), (0, 0)), constant_values=96) for t in strips[:2]], 1)
    row3 = np.pad(up(strips[2], 3), ((4, 4), (4, 4), (0, 0)), constant_values=96)
    gap = np.full((2 * L.SCREEN_HEIGHT, 8, 3), 96, np.uint8)
    screens = np.concatenate([up(level_screen(data, names), 2), gap,
                              up(title_screen(data, names, data / "fonts" / "pixel.ttf"), 2)], 1)
    screens2 = np.concatenate([up(countdown_screen(data), 2), gap,
                               up(level_screen(data, names, game_over=True), 2)], 1)
    rows = [row1, row2, row3, screens, screens2]
    w = max(r.shape[1] for r in rows)
    rows = [np.pad(r, ((0, 0), (0, w - r.shape[1]), (0, 0)), constant_values=96) for r in rows]
    Image.fromarray(np.concatenate(rows, 0)).save(out)
