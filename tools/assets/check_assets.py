#!/usr/bin/python3
"""Measure every file under data/ and enforce the limits the game relies on.

Usage: /usr/bin/python3 tools/assets/check_assets.py [--data DIR]
Prints tables of figures; exits 1 if any limit is broken.
"""
import argparse
import colorsys
import hashlib
import itertools
import pathlib
import sys
import tempfile

import numpy as np
from PIL import Image

sys.dont_write_bytecode = True  # keep the tree clean of __pycache__
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from media.audio import active_rms, db, decode_ogg, low_share, read_wav, rms  # noqa: E402
from media.colour import (MAGENTA, MAGENTA565, blend, contrast, drawn_light,  # noqa: E402
                           luminance, rgb_to_lab, seen_lab, to565)
from media.tiles import MARKS  # noqa: E402
from media import palette  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
BLOCKS = palette.BLOCK_NAMES
WELL_X, WELL_Y = (112, 208), (32, 240)
PANEL = (216, 320, 36, 90)
# Blocks over the well, told apart by colour alone: least CIE L* step between
# any two, and least CIE76 dE for normal vision and each full deficiency.
L_STEP = 8
DELTA_E = {"normal": 20, "protan": 12, "deutan": 12, "tritan": 12}
# HSV hue (degrees), least saturation and value of each block's body colour:
# what it takes to still be called by its name.
NAMED = {"red": ((-10, 10), 0.6, 0.55), "orange": ((20, 40), 0.6, 0.8), "yellow": ((48, 64), 0.45, 0.8),
         "green": ((90, 150), 0.45, 0.45), "blue": ((200, 230), 0.5, 0.5), "purple": ((265, 295), 0.5, 0.35)}
VERA = pathlib.Path("/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf")

# name: (width, height, keyed)
IMAGES = {
    "blue.png": (320, 240, False),
    "green.png": (16, 16, False),
    "orange.png": (16, 16, False),
    "purple.png": (16, 16, False),
    "red.png": (16, 16, False),
    "yellow.png": (16, 16, False),
    "black.png": (16, 16, True),
    "gold.png": (16, 16, True),
    "space.png": (16, 16, False),
    "spikes.png": (16, 16, False),
    "cursor.png": (32, 16, True),
    "explosion.png": (80, 16, True),
    "countdown.png": (96, 32, True),
    "backgrounds/wood.png": (320, 240, False),
}
# name: longest allowed length in ms
SOUNDS = {"swap.wav": 250, "pop.wav": 250, "move.wav": 250, "ding.wav": 600}
MUSIC = {"title.ogg": (30, 60), "menu.ogg": (30, 60), "wood.ogg": (90, 600), "gameover.ogg": (10, 20)}
EFFECT_UNDER_MUSIC_DB = 6   # an effect sounds at most this far under the loudest tune
LOW_HZ, LOW_SHARE = 150, 0.25   # a small speaker's floor, and the music's most energy below it

failures = []


def limit(ok, what):
    if not ok:
        failures.append(what)
    return "ok" if ok else "FAIL"


def table(title, head, rows):
    print("\n== %s ==" % title)
    cells = [head] + [[str(c) for c in r] for r in rows]
    widths = [max(len(r[i]) for r in cells) for i in range(len(head))]
    for i, r in enumerate(cells):
        print("  " + "  ".join(c.ljust(w) for c, w in zip(r, widths)).rstrip())
        if i == 0:
            print("  " + "  ".join("-" * w for w in widths))


def load(path):
    im = Image.open(path)
    return im, np.array(im.convert("RGB"))


# ------------------------------------------------------------------ images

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
        for i in range(3):
            ink = 1 - (cd[:, i * 32:(i + 1) * 32] == MAGENTA).all(axis=2).mean()
            rows.append(["countdown.png", "frame %d drawn" % i, "%.0f%%" % (100 * ink),
                         limit(ink >= 0.2, "countdown frame %d" % i)])
    blue = arrays.get("blue.png")
    if blue is not None:
        rows.append(["blue.png", "colours (backdrop stays one block tile)", len(np.unique(blue.reshape(-1, 3), axis=0)),
                     "info"])
    table("Keyed images", ["file", "figure", "value", "limit"], rows)


def explosion_frames(a):
    rows = []
    for f in range(5):
        fr = a[:, f * 16:(f + 1) * 16]
        key = (fr == MAGENTA).all(axis=2)
        bright = (luminance(fr) > 0.8) & ~key
        rows.append([f, "%.0f%%" % (100 * key.mean()), int(bright.sum()), ""])
    ok = float(rows[4][1][:-1]) >= 70 and rows[2][2] >= max(r[2] for r in rows)
    rows[-1][3] = limit(ok, "explosion: flash in frame 2, last frame mostly clear")
    table("Explosion frames", ["frame", "transparent", "bright px", "limit"], rows)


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
    tiles = {n: arrays[n + ".png"][:16, :16].astype(float) for n in BLOCKS}
    well = wood[WELL_Y[0]:WELL_Y[1], WELL_X[0]:WELL_X[1]].reshape(-1, 3).astype(float).mean(0)
    light = {n: drawn_light(tiles[n], well, 160) for n in BLOCKS}
    masks = {n: mark_mask(tiles[n]) for n in BLOCKS}
    rows = []
    for n in sorted(BLOCKS, key=lambda n: seen_lab(light[n], "normal")[0]):
        L, a, b = seen_lab(light[n], "normal")
        ok, h, sat, val = named_as(n, body_colour(tiles[n]))
        marked = int(masks[n].sum()) * 2 >= int(MARKS[n].sum())
        rows.append([n, "%.1f" % L, "%.1f" % a, "%.1f" % b, "%.1f" % np.hypot(a, b), "%.0f" % h, "%.2f" % sat,
                     "%.2f" % val, int(masks[n].sum()),
                     limit(ok and marked, "block %s: named colour and mark" % n)])
    table("Blocks over the well at alpha 160 (mean light over the well's mean colour %d,%d,%d; body colour HSV)"
          % tuple(np.round(well)), ["block", "L*", "a*", "b*", "C*", "hue", "sat", "val", "mark px", "limit"], rows)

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
        worst = float(contrast(1.0, lum).min())
        rows.append(["white text on wood panel x%d..%d y%d..%d" % (x0, x1 - 1, y0, y1 - 1), "%.2f" % worst,
                     limit(worst >= 4.5, "panel contrast")])
    tiles = [arrays[n + ".png"][:16, :16] for n in BLOCKS if n + ".png" in arrays]
    if tiles:
        white = np.full((16, 16, 3), 255.0)
        worst = 99.0
        for t in tiles:
            canvas = blend(t, white, 160)
            shown = blend(canvas, white, 100)
            worst = min(worst, float(contrast(0.0, luminance(shown)).min()))
        rows.append(["black text on title wallpaper", "%.2f" % worst, limit(worst >= 4.5, "wallpaper contrast")])
    black, wood_ = arrays.get("black.png"), arrays.get("backgrounds/wood.png")
    if black is not None and wood_ is not None:
        board = luminance(wood_[WELL_Y[0]:WELL_Y[1], WELL_X[0]:WELL_X[1]]).mean()
        edge = luminance(black[0, :]).mean()
        rows.append(["game-over block top edge vs board", "%.2f" % float(contrast(edge, board)), "info"])
    table("Contrast (WCAG ratio)", ["pair", "min ratio", "limit"], rows)


# ------------------------------------------------------------------ sounds

def check_sounds(data, loudest_music):
    rows = []
    floor = loudest_music - EFFECT_UNDER_MUSIC_DB if loudest_music is not None else None
    for name, max_ms in SOUNDS.items():
        path = data / "sounds" / name
        if not path.exists():
            rows.append([name, "missing"] + [""] * 10 + [limit(False, name + " missing")])
            continue
        x, rate, ch, bits = read_wav(path)
        peak = float(np.abs(x).max())
        onset = int(np.argmax(np.abs(x) > 0.01 * peak)) / rate * 1000
        end = rms(x[-int(0.005 * rate):])
        c4 = float(np.mean(np.abs(4 * x) >= 1.0))
        c8 = float(np.mean(np.abs(8 * x) >= 1.0))
        dur = len(x) / rate * 1000
        loud = db(active_rms(x, rate))
        ok = rate == 22050 and ch == 1 and bits == 16 and dur <= max_ms and onset <= 5 and db(end) <= -60
        ok &= floor is None or loud >= floor
        if name == "pop.wav":
            ok &= c4 == 0 and c8 < 0.01
        rows.append([name, "%.0f" % dur, rate, ch, bits, "%.1f" % db(peak), "%.1f" % loud, "%.2f" % onset,
                     "%.0f" % db(end), "%.2f%%" % (100 * c4), "%.2f%%" % (100 * c8), limit(ok, name)])
    table("Sounds (active: RMS of the 10 ms windows over -40 dBFS, at least %s dBFS; pop: 4x never clips, "
          "8x under 1%%)" % ("%.1f" % floor if floor is not None else "-"),
          ["file", "ms", "rate", "ch", "bits", "peak dBFS", "active dBFS", "onset ms", "end dBFS",
           "4x clip", "8x clip", "limit"], rows)


# ------------------------------------------------------------------ music

def check_music(data):
    rows = []
    levels = []
    with tempfile.TemporaryDirectory() as tmp:
        for name, (lo, hi) in MUSIC.items():
            path = data / "music" / name
            if not path.exists():
                rows.append([name, "missing"] + [""] * 8 + [limit(False, name + " missing")])
                continue
            x, rate, ch, bits = decode_ogg(path, pathlib.Path(tmp) / "d.wav")
            dur = len(x) / rate
            peak, loud = db(np.abs(x).max()), db(rms(x))
            levels.append(loud)
            p999 = float(np.percentile(np.abs(np.diff(x)), 99.9))
            seam = abs(float(x[0] - x[-1]))
            low = low_share(x, LOW_HZ, rate)
            ok = rate == 22050 and ch == 1 and lo <= dur <= hi and peak <= -1.0 and seam <= p999
            ok &= low <= LOW_SHARE
            rows.append([name, "%.1f" % dur, rate, ch, "%.1f" % peak, "%.1f" % loud, "%.0f%%" % (100 * low),
                         "%.4f" % seam, "%.4f" % p999, "%.0f" % (path.stat().st_size / 1024),
                         limit(ok, name)])
    if levels:
        spread = max(levels) - min(levels)
        rows.append(["RMS spread", "", "", "", "", "%.2f dB" % spread, "", "", "", "",
                     limit(spread <= 2, "music loudness")])
    table("Music (decoded; energy under %d Hz at most %.0f%%)" % (LOW_HZ, 100 * LOW_SHARE),
          ["file", "s", "rate", "ch", "peak dBFS", "RMS dBFS", "<%d Hz" % LOW_HZ, "seam step",
           "p99.9 step", "KiB", "limit"], rows)
    return max(levels) if levels else None


# ------------------------------------------------------------------ fonts

def check_fonts(data):
    from fontTools.ttLib import TTFont
    from PIL import ImageDraw, ImageFont
    rows = []
    vera = data / "fonts" / "vera.ttf"
    if VERA.exists():
        same = vera.exists() and hashlib.sha256(vera.read_bytes()).digest() == hashlib.sha256(VERA.read_bytes()).digest()
        rows.append(["vera.ttf", "identical to Debian's DejaVuSansCondensed.ttf", "yes" if same else "no", limit(same, "vera.ttf")])
    path = data / "fonts" / "pixel.ttf"
    if not path.exists():
        rows.append(["pixel.ttf", "present", "no", limit(False, "pixel.ttf missing")])
        table("Fonts", ["file", "figure", "value", "limit"], rows)
        return
    f = TTFont(path)
    upm = f["head"].unitsPerEm
    cmap = f.getBestCmap()
    need = [chr(c) for c in range(0x20, 0x7F)] + list("äöüÄÖÜßéà")
    missing = [c for c in need if ord(c) not in cmap]
    fmt4 = any(t.format == 4 for t in f["cmap"].tables)
    glyf = f["glyf"]
    off_grid = 0
    for g in f.getGlyphOrder():
        coords = glyf[g].getCoordinates(glyf)[0] if glyf[g].numberOfContours else []
        off_grid += sum(1 for x, y in coords if x % 100 or y % 100)
    asc, desc = f["hhea"].ascent, f["hhea"].descent
    line_px = (asc - desc) * 16 / upm
    tables = sorted(t for t in ("name", "cmap", "hmtx", "post", "OS/2", "glyf", "head", "hhea", "maxp", "loca")
                    if t not in f)
    rows += [
        ["pixel.ttf", "unitsPerEm", upm, limit(upm == 800, "pixel.ttf unitsPerEm")],
        ["", "missing characters", "".join(missing) or "none", limit(not missing, "pixel.ttf coverage")],
        ["", "cmap format 4", "yes" if fmt4 else "no", limit(fmt4, "pixel.ttf cmap")],
        ["", "missing tables", " ".join(tables) or "none", limit(not tables, "pixel.ttf tables")],
        ["", "points off the 100-unit grid", off_grid, limit(off_grid == 0, "pixel.ttf grid")],
        ["", "ascent/descent (units)", "%d/%d" % (asc, desc), limit(asc % 100 == 0 and desc % 100 == 0, "pixel.ttf metrics")],
        ["", "line height at 16 px/em", "%.0f px" % line_px, limit(20 <= line_px <= 22, "pixel.ttf line height")],
    ]
    # a monochrome render at 16 px/em must be made of whole 2x2 pixels
    font = ImageFont.truetype(str(path), 16)
    im = Image.new("1", (400, 30), 0)
    d = ImageDraw.Draw(im)
    d.fontmode = "1"
    d.text((4, 2), "Endless mode Einstellungen Zurück Schwierigkeit ÄÖÜß", font=font, fill=1)
    a = np.array(im, dtype=bool)
    crisp = False
    for oy, ox in itertools.product((0, 1), (0, 1)):
        b = a[oy:oy + 28, ox:ox + 396].reshape(14, 2, 198, 2)
        crisp |= bool((b.all(axis=(1, 3)) == b.any(axis=(1, 3))).all())
    rows.append(["", "16 px render on a 2x2 grid", "yes" if crisp else "no", limit(crisp and a.any(), "pixel.ttf crisp")])
    table("Fonts", ["file", "figure", "value", "limit"], rows)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--data", type=pathlib.Path, default=ROOT / "data")
    args = ap.parse_args()
    arrays = check_images(args.data)
    keyed_layout(arrays)
    if "explosion.png" in arrays:
        explosion_frames(arrays["explosion.png"])
    check_blocks(arrays)
    check_contrast(arrays)
    loudest = check_music(args.data)
    check_sounds(args.data, loudest)
    check_fonts(args.data)
    lic = (args.data / "LICENSES.md")
    if not lic.exists():
        failures.append("LICENSES.md missing")
    print()
    if failures:
        print("FAILED: " + "; ".join(failures))
        return 1
    print("all limits met")
    return 0


if __name__ == "__main__":
    sys.exit(main())
