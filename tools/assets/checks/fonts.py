"""The two fonts: the text font as Debian ships it, the pixel font's build."""
import hashlib
import itertools
import pathlib

import numpy as np
from PIL import Image

from .report import limit, table

VERA = pathlib.Path("/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf")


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
