#!/usr/bin/python3
"""Regenerate every file under data/ from code and fixed seeds.

Usage: /usr/bin/python3 tools/assets/gen_assets.py [--data DIR] [--preview SHEET.png]
Needs python3-numpy, python3-pil, python3-fonttools, vorbis-tools, fonts-dejavu-extra.
"""
import argparse
import pathlib
import shutil
import sys
import tempfile
import time

import numpy as np
from PIL import Image

sys.dont_write_bytecode = True  # keep the tree clean of __pycache__
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "lib"))  # layout

from media import background, icon, music, palette, pixelfont, sfx, sprites, tiles  # noqa: E402
from media import webfont  # noqa: E402
from media.audio import write_wav  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
# The text font: a condensed Vera-compatible design, so the long lines fit at 10 px.
VERA = pathlib.Path("/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf")
VERA_COPYRIGHT = pathlib.Path("/usr/share/doc/fonts-dejavu-extra/copyright")


def save_png(path, arr):
    path.parent.mkdir(parents=True, exist_ok=True)
    Image.fromarray(np.ascontiguousarray(arr, dtype=np.uint8), "RGB").save(path, compress_level=9)


def images(data):
    img = data / "images"
    for name in palette.BLOCK_NAMES:
        t = tiles.block_tile(name)
        if name == "blue":
            # the game reads block 0 from the top-left of this one; the rest is a backdrop
            t = np.tile(t, (15, 20, 1))
        save_png(img / (name + ".png"), t)
    save_png(img / "black.png", tiles.black_tile())
    save_png(img / "gold.png", tiles.gold_tile())
    save_png(img / "space.png", tiles.space_tile())
    save_png(img / "spikes.png", tiles.spikes_tile())
    save_png(img / "cursor.png", sprites.cursor_tile())
    save_png(img / "explosion.png", sprites.explosion_strip(seed=7))
    save_png(img / "countdown.png", sprites.countdown_strip())
    save_png(img / "backgrounds" / "wood.png", background.make(seed=1))


def icons(out, web):
    for size in icon.SIZES:
        path = out / ("%dx%d" % (size, size)) / "apps" / "pelmora.png"
        path.parent.mkdir(parents=True, exist_ok=True)
        Image.fromarray(icon.icon(size), "RGBA").save(path, compress_level=9)
    web.mkdir(parents=True, exist_ok=True)
    for size in icon.WEB_SIZES:
        Image.fromarray(icon.icon(size), "RGBA").save(web / ("icon-%d.png" % size),
                                                     compress_level=9)
    webfont.make(VERA, web / "vera.ttf")


def fonts(data):
    d = data / "fonts"
    d.mkdir(parents=True, exist_ok=True)
    shutil.copyfile(VERA, d / "vera.ttf")
    pixelfont.build(str(d / "pixel.ttf"))


def sounds(data):
    d = data / "sounds"
    d.mkdir(parents=True, exist_ok=True)
    for i, (name, fn) in enumerate(sorted(sfx.ALL.items())):
        write_wav(d / (name + ".wav"), fn(np.random.default_rng(100 + i)))


def tunes(data):
    d = data / "music"
    d.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for i, name in enumerate(["title", "menu", "wood", "gameover"]):
            music.make(name, d / (name + ".ogg"), pathlib.Path(tmp), serial=0x5E1 + i)


LICENSES_HEAD = """# Licences of the files in data/

## Made for Pelmora

Everything below was made for Pelmora by tools/assets/gen_assets.py, same licence as
the game. Run `/usr/bin/python3 tools/assets/gen_assets.py` to make them again.

- images/*.png, images/backgrounds/wood.png (pixel art drawn by code)
- sounds/*.wav (synthesised effects)
- music/*.ogg (chiptune pieces composed and synthesised in code, encoded with oggenc)
- fonts/pixel.ttf ("Pelmora Pixel", outlines built from a pixel grid with fontTools)

## fonts/vera.ttf

An unmodified copy of DejaVu Sans Condensed from the Debian package
fonts-dejavu-extra (/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf),
a Vera-compatible design with narrower letters. Its licence, as in
/usr/share/doc/fonts-dejavu-extra/copyright:

```
"""


def licences(data):
    text = LICENSES_HEAD + VERA_COPYRIGHT.read_text().rstrip("\n") + "\n```\n"
    (data / "LICENSES.md").write_text(text)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--data", type=pathlib.Path, default=ROOT / "data")
    ap.add_argument("--icons", type=pathlib.Path, default=ROOT / "packaging" / "icons",
                    help="where the desktop icons go (hicolor layout)")
    ap.add_argument("--web-icons", type=pathlib.Path, default=ROOT / "packaging" / "web",
                    help="where the browser page's icons and text font go")
    ap.add_argument("--only-icons", action="store_true",
                    help="make the icons (and the page's font) and nothing else")
    ap.add_argument("--preview", type=pathlib.Path, help="also write a contact sheet PNG here")
    args = ap.parse_args()
    data = args.data
    t = time.time()
    icons(args.icons, args.web_icons)
    print("%-9s %5.1f s" % ("icons", time.time() - t))
    if args.only_icons:
        return
    data.mkdir(parents=True, exist_ok=True)
    for step in (images, fonts, sounds, tunes, licences):
        t = time.time()
        step(data)
        print("%-9s %5.1f s" % (step.__name__, time.time() - t))
    if args.preview:
        from media import preview
        preview.sheet(data, palette.BLOCK_NAMES, args.preview)
        print("preview  ", args.preview)


if __name__ == "__main__":
    main()
