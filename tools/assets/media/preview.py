"""Contact sheet for eyeballing the art: tiles at 4x, a mock level screen and a
mock title screen at 2x, and the pixel font."""
import numpy as np
from PIL import Image, ImageDraw, ImageFont

from .colour import MAGENTA, blend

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
    blocks = [_load(data, n + ".png")[:16, :16] for n in names]
    space, spikes = _load(data, "space.png"), _load(data, "spikes.png")
    for x in range(112, 208, 16):
        scr[16:32, x:x + 16] = spikes
    heights = [5, 7, 8, 6, 9, 4]
    for c in range(6):
        x = 112 + c * 16
        for r in range(13):
            y = 32 + r * 16
            cell = scr[y:y + 16, x:x + 16]
            if y + 16 > 240:
                break
            if r >= 13 - heights[c]:
                k = rng.integers(6)
                if game_over:
                    scr[y:y + 16, x:x + 16] = _load(data, "black.png")
                else:
                    scr[y:y + 16, x:x + 16] = blend(blocks[k], cell, 160)
            else:
                scr[y:y + 16, x:x + 16] = blend(space, cell, 160)
    scr = scr.round().astype(np.uint8)
    _keyed(scr, _load(data, "cursor.png"), 112 + 32, 32 + 9 * 16)
    _keyed(scr, _load(data, "explosion.png")[:, 32:48], 112 + 80, 32 + 11 * 16)
    im = Image.fromarray(scr)
    d = ImageDraw.Draw(im)
    f = ImageFont.truetype(str(data / VERA_FILE), 10)
    for i, t in enumerate(["Score: 12450", "Level: 3", "Time: 02:14"]):
        d.text((220, 40 + i * 14), t, font=f, fill=(255, 255, 255))
    return np.array(im)


def countdown_screen(data):
    scr = level_screen(data, ["blue", "green", "orange", "purple", "red", "yellow"]).astype(float)
    scr[16:240, 112:208] *= 0.45
    scr = scr.round().astype(np.uint8)
    _keyed(scr, _load(data, "countdown.png")[:, 32:64], 144, 104)
    return scr


def title_screen(data, names, font_path):
    rng = np.random.default_rng(9)
    canvas = np.full((240, 320, 3), 255.0)
    blocks = [_load(data, n + ".png")[:16, :16] for n in names]
    for y in range(0, 240, 16):
        for x in range(0, 320, 16):
            canvas[y:y + 16, x:x + 16] = blend(blocks[rng.integers(6)], canvas[y:y + 16, x:x + 16], 160)
    scr = blend(canvas, np.full_like(canvas, 255.0), 100).round().astype(np.uint8)
    _keyed(scr, _load(data, "gold.png"), 80, 100)
    im = Image.fromarray(scr)
    d = ImageDraw.Draw(im)
    d.fontmode = "1"
    f = ImageFont.truetype(str(font_path), 16)
    for i, t in enumerate(["Endless mode", "Einstellungen", "Schwierigkeit", "Zurück"]):
        d.text((100, 98 + i * 22), t, font=f, fill=(0, 0, 0))
    return np.array(im)


def sheet(data, names, out):
    def up(a, k):
        return np.kron(a, np.ones((k, k, 1), dtype=np.uint8))

    tiles = [_load(data, n + ".png")[:16, :16] for n in names]
    tiles += [_load(data, n + ".png") for n in ("black", "gold", "space", "spikes")]
    row1 = np.concatenate([np.pad(up(t, 4), ((4, 4), (4, 4), (0, 0)), constant_values=96) for t in tiles], 1)
    strips = [_load(data, n + ".png") for n in ("cursor", "explosion", "countdown")]
    row2 = np.concatenate([np.pad(up(t, 4), ((4, 4), (4, 4), (0, 0)), constant_values=96) for t in strips[:2]], 1)
    row3 = np.pad(up(strips[2], 3), ((4, 4), (4, 4), (0, 0)), constant_values=96)
    screens = np.concatenate([up(level_screen(data, names), 2), np.full((480, 8, 3), 96, np.uint8),
                              up(title_screen(data, names, data / "fonts" / "pixel.ttf"), 2)], 1)
    screens2 = np.concatenate([up(countdown_screen(data), 2), np.full((480, 8, 3), 96, np.uint8),
                               up(level_screen(data, names, game_over=True), 2)], 1)
    rows = [row1, row2, row3, screens, screens2]
    w = max(r.shape[1] for r in rows)
    rows = [np.pad(r, ((0, 0), (0, w - r.shape[1]), (0, 0)), constant_values=96) for r in rows]
    Image.fromarray(np.concatenate(rows, 0)).save(out)
