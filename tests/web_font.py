#!/usr/bin/python3
"""The browser page's text font (packaging/web/vera.ttf, cut from
data/fonts/vera.ttf by tools/assets/media/webfont.py) draws what the game's
font draws: every Latin-1 glyph at the sizes the game uses, as FreeType
renders the game's solid text (default hinting, monochrome), with the same
advances and the same kerning for every pair; and every character the
game's texts hold is one of them.

    web_font.py        (from the project root)
"""
import itertools
import pathlib
import re
import sys

from fontTools.ttLib import TTFont
from PIL import Image, ImageDraw, ImageFont

FULL = pathlib.Path("data/fonts/vera.ttf")
CUT = pathlib.Path("packaging/web/vera.ttf")
SIZES = (10, 16, 32)  # vera10, vera16, vera32
LATIN1 = [chr(c) for c in itertools.chain(range(0x20, 0x7F), range(0xA0, 0x100))]
failures = []


def glyph(font, char):
    """The glyph as a monochrome bitmap, its offset and its advance."""
    left, top, right, bottom = font.getbbox(char)
    size = (max(right - left, 1), max(bottom - top, 1))
    image = Image.new("1", size)
    ImageDraw.Draw(image).text((-left, -top), char, font=font, fill=1)
    return (left, top, image.tobytes(), font.getlength(char))


for points in SIZES:
    full, cut = (ImageFont.truetype(str(p), points, layout_engine=ImageFont.Layout.BASIC)
                 for p in (FULL, CUT))
    for char in LATIN1:
        if glyph(full, char) != glyph(cut, char):
            failures.append("%d pt U+%04X draws otherwise" % (points, ord(char)))


def kerning(path):
    font = TTFont(path)
    names = font.getBestCmap()
    pairs = {}
    for table in font["kern"].kernTables if "kern" in font else []:
        pairs.update(table.kernTable)
    return {(a, b): pairs.get((names[ord(a)], names[ord(b)]), 0)
            for a in LATIN1 for b in LATIN1 if ord(a) in names and ord(b) in names}


full_kern, cut_kern = kerning(FULL), kerning(CUT)
if full_kern != cut_kern:
    wrong = [pair for pair in full_kern if full_kern[pair] != cut_kern.get(pair)]
    failures.append("kerning differs for %d pairs, such as %r" % (len(wrong), wrong[:5]))


def literal_chars():
    """Every character in a string literal of the game's sources."""
    chars = set()
    for path in pathlib.Path("src").rglob("*"):
        if path.suffix not in (".cpp", ".h"):
            continue
        for literal in re.findall(r'"((?:[^"\\\n]|\\.)*)"', path.read_text()):
            raw = re.sub(r"\\x([0-9a-fA-F]{2})", lambda m: chr(int(m.group(1), 16)), literal)
            try:
                chars |= set(raw.encode("latin-1").decode("utf-8"))
            except (UnicodeEncodeError, UnicodeDecodeError):
                chars |= set(literal)
    return chars


kept = set(chr(c) for c in TTFont(CUT).getBestCmap())
missing = sorted(c for c in literal_chars() if c >= " " and c not in kept)
if missing:
    failures.append("the page's font lacks %r: add them to tools/assets/media/webfont.py"
                    % "".join(missing))

for failure in failures:
    print("web_font: " + failure)
sys.exit(1 if failures else 0)
