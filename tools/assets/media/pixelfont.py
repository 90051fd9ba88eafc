"""Pelmora Pixel: a TrueType font whose outlines are unions of square pixels.

100 font units per pixel and 800 units per em, so at 16 px per em every font
pixel is exactly 2x2 screen pixels and monochrome rendering stays crisp.
Caps are 7 pixels, x-height 5, descenders 2; room for umlauts above caps.
"""
import numpy as np

PIXEL = 100
UPM = 800
ASCENT = 9 * PIXEL
DESCENT = -2 * PIXEL

# Each glyph: rows top -> bottom; the second item is how many of the last rows
# hang below the baseline. Glyphs shorter than 7 rows above the baseline are
# padded at the top (so x-height letters are written as 5 rows).
G = {}


def _g(ch, rows, desc=0):
    G[ch] = ([r.replace(" ", "") for r in rows], desc)


_g("A", [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"])
_g("B", ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."])
_g("C", [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."])
_g("D", ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."])
_g("E", ["#####", "#....", "#....", "####.", "#....", "#....", "#####"])
_g("F", ["#####", "#....", "#....", "####.", "#....", "#....", "#...."])
_g("G", [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"])
_g("H", ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"])
_g("I", ["###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"])
_g("J", ["..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."])
_g("K", ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"])
_g("L", ["#....", "#....", "#....", "#....", "#....", "#....", "#####"])
_g("M", ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"])
_g("N", ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"])
_g("O", [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."])
_g("P", ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."])
_g("Q", [".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"])
_g("R", ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"])
_g("S", [".####", "#....", "#....", ".###.", "....#", "....#", "####."])
_g("T", ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."])
_g("U", ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."])
_g("V", ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."])
_g("W", ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."])
_g("X", ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"])
_g("Y", ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."])
_g("Z", ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"])

_g("a", [".###.", "....#", ".####", "#...#", ".####"])
_g("b", ["#....", "#....", "####.", "#...#", "#...#", "#...#", "####."])
_g("c", [".###.", "#....", "#....", "#....", ".###."])
_g("d", ["....#", "....#", ".####", "#...#", "#...#", "#...#", ".####"])
_g("e", [".###.", "#...#", "#####", "#....", ".###."])
_g("f", ["..##", ".#..", "####", ".#..", ".#..", ".#..", ".#.."])
_g("g", [".####", "#...#", "#...#", "#...#", ".####", "....#", ".###."], 2)
_g("h", ["#....", "#....", "####.", "#...#", "#...#", "#...#", "#...#"])
_g("i", ["#", ".", "#", "#", "#", "#", "#"])
_g("j", ["..#", "...", "..#", "..#", "..#", "..#", "..#", "..#", "##."], 2)
_g("k", ["#...", "#...", "#..#", "#.#.", "##..", "#.#.", "#..#"])
_g("l", ["#.", "#.", "#.", "#.", "#.", "#.", ".#"])
_g("m", ["##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"])
_g("n", ["####.", "#...#", "#...#", "#...#", "#...#"])
_g("o", [".###.", "#...#", "#...#", "#...#", ".###."])
_g("p", ["####.", "#...#", "#...#", "#...#", "####.", "#....", "#...."], 2)
_g("q", [".####", "#...#", "#...#", "#...#", ".####", "....#", "....#"], 2)
_g("r", ["#.##", "##..", "#...", "#...", "#..."])
_g("s", [".####", "#....", ".###.", "....#", "####."])
_g("t", [".#..", "####", ".#..", ".#..", ".#..", "..##"])
_g("u", ["#...#", "#...#", "#...#", "#...#", ".####"])
_g("v", ["#...#", "#...#", "#...#", ".#.#.", "..#.."])
_g("w", ["#...#", "#...#", "#.#.#", "#.#.#", ".#.#."])
_g("x", ["#...#", ".#.#.", "..#..", ".#.#.", "#...#"])
_g("y", ["#...#", "#...#", "#...#", "#...#", ".####", "....#", ".###."], 2)
_g("z", ["#####", "...#.", "..#..", ".#...", "#####"])

_g("0", [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."])
_g("1", ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."])
_g("2", [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"])
_g("3", [".###.", "#...#", "....#", "..##.", "....#", "#...#", ".###."])
_g("4", ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."])
_g("5", ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."])
_g("6", ["..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."])
_g("7", ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."])
# A small top loop on a pinched waist, so that the 8 does not read as a B.
_g("8", [".###.", "#...#", ".#.#.", "..#..", "#...#", "#...#", ".###."])
_g("9", [".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."])

_g("!", ["#", "#", "#", "#", "#", ".", "#"])
_g('"', ["#.#", "#.#", "...", "...", "...", "...", "..."])
_g("#", [".#.#.", ".#.#.", "#####", ".#.#.", "#####", ".#.#.", ".#.#."])
_g("$", ["..#..", ".####", "#.#..", ".###.", "..#.#", "####.", "..#.."])
_g("%", ["##..#", "##..#", "...#.", "..#..", ".#...", "#..##", "#..##"])
_g("&", [".##..", "#..#.", "#.#..", ".#...", "#.#.#", "#..#.", ".##.#"])
_g("'", ["#", "#", ".", ".", ".", ".", "."])
_g("(", ["..#", ".#.", "#..", "#..", "#..", ".#.", "..#"])
_g(")", ["#..", ".#.", "..#", "..#", "..#", ".#.", "#.."])
_g("*", [".....", "..#..", "#.#.#", ".###.", "#.#.#", "..#..", "....."])
_g("+", [".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."])
# A tail two pixels below the baseline, so that the comma is no full stop.
_g(",", [".#", ".#", ".#", "#."], 2)
_g("-", ["....", "....", "....", "####", "....", "....", "...."])
_g(".", ["#"])
_g("/", ["....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."])
_g(":", ["#", ".", ".", ".", "#"])
_g(";", [".#", "..", "..", ".#", ".#", "#."], 1)
_g("<", ["...#", "..#.", ".#..", "#...", ".#..", "..#.", "...#"])
_g("=", ["....", "....", "####", "....", "####", "....", "...."])
_g(">", ["#...", ".#..", "..#.", "...#", "..#.", ".#..", "#..."])
_g("?", [".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."])
_g("@", [".###.", "#...#", "#.###", "#.#.#", "#.###", "#....", ".###."])
_g("[", ["##", "#.", "#.", "#.", "#.", "#.", "##"])
_g("\\", ["#....", "#....", ".#...", "..#..", "...#.", "....#", "....#"])
_g("]", ["##", ".#", ".#", ".#", ".#", ".#", "##"])
_g("^", ["..#..", ".#.#.", "#...#", ".....", ".....", ".....", "....."])
_g("_", ["#####"], 1)
_g("`", ["#.", ".#", "..", "..", "..", "..", ".."])
_g("{", ["..##", ".#..", ".#..", "#...", ".#..", ".#..", "..##"])
_g("|", ["#"] * 9, 2)
_g("}", ["##..", "..#.", "..#.", "...#", "..#.", "..#.", "##.."])
_g("~", [".....", ".....", ".##.#", "#.##.", ".....", ".....", "....."])


def _cap_accent(base, marks):
    rows, desc = G[base]
    return marks + ["." * len(rows[0])] + rows, desc


for src, dst in [("A", "Ä"), ("O", "Ö"), ("U", "Ü")]:
    G[dst] = _cap_accent(src, [".#.#."])
for src, dst in [("a", "ä"), ("o", "ö"), ("u", "ü"), ("e", "ë")]:
    G[dst] = ([".#.#.", "....."] + G[src][0], 0)
for src, dst in [("e", "é")]:
    G[dst] = (["...#.", "..#.."] + G[src][0], 0)
for src, dst in [("a", "à"), ("e", "è"), ("u", "ù")]:
    G[dst] = ([".#...", "..#.."] + G[src][0], 0)
for src, dst in [("a", "â"), ("e", "ê"), ("o", "ô"), ("u", "û")]:
    G[dst] = (["..#..", ".#.#."] + G[src][0], 0)
_g("ç", [".###.", "#....", "#....", "#....", ".###.", "..#..", ".##.."], 2)
_g("ß", [".###.", "#...#", "#..#.", "#.#..", "#..#.", "#...#", "#.##."])

SPACE_ADVANCE = 4  # pixels


def glyph_bitmap(ch):
    """Boolean array, rows top->bottom, of the glyph's inked pixels (no padding)."""
    rows, _ = G[ch]
    return np.array([[c == "#" for c in r] for r in rows], dtype=bool)


def glyph_pixels(ch):
    """(x, y) of each inked pixel, y counted up from the baseline."""
    rows, desc = G[ch]
    n = len(rows)
    out = []
    for i, r in enumerate(rows):
        y = n - desc - 1 - i
        for x, c in enumerate(r):
            if c == "#":
                out.append((x, y))
    return out


def trace(pixels):
    """Outline loops around a set of unit squares; outer loops clockwise (y up)."""
    cells = set(pixels)
    edges = {}
    for (x, y) in cells:
        for a, b in (((x, y), (x, y + 1)), ((x, y + 1), (x + 1, y + 1)),
                     ((x + 1, y + 1), (x + 1, y)), ((x + 1, y), (x, y))):
            if (b, a) in edges:
                del edges[(b, a)]
            else:
                edges[(a, b)] = True
    out_from = {}
    for a, b in edges:
        out_from.setdefault(a, []).append(b)
    loops = []
    while out_from:
        start = min(out_from)
        loop = [start]
        prev = None
        cur = start
        while True:
            nxt_list = out_from[cur]
            if len(nxt_list) > 1 and prev is not None:
                # where two squares touch at a corner, keep them separate: turn right
                dx, dy = cur[0] - prev[0], cur[1] - prev[1]
                right = (cur[0] + dy, cur[1] - dx)
                nxt = right if right in nxt_list else nxt_list[0]
            else:
                nxt = nxt_list[0]
            nxt_list.remove(nxt)
            if not nxt_list:
                del out_from[cur]
            prev, cur = cur, nxt
            if cur == start:
                break
            loop.append(cur)
        # drop points in the middle of straight runs
        simple = []
        n = len(loop)
        for i in range(n):
            p0, p1, p2 = loop[i - 1], loop[i], loop[(i + 1) % n]
            if (p1[0] - p0[0]) * (p2[1] - p1[1]) - (p1[1] - p0[1]) * (p2[0] - p1[0]) != 0:
                simple.append(p1)
        loops.append(simple)
    return loops


def build(path, family="Pelmora Pixel", version="1.000"):
    from fontTools.agl import UV2AGL
    from fontTools.fontBuilder import FontBuilder
    from fontTools.pens.ttGlyphPen import TTGlyphPen

    chars = sorted(G)
    names = {}
    for ch in chars:
        cp = ord(ch)
        names[ch] = UV2AGL.get(cp, "uni%04X" % cp)
    order = [".notdef", "space"] + [names[c] for c in chars]
    cmap = {0x20: "space"}
    cmap.update({ord(c): names[c] for c in chars})

    def draw(pixels):
        pen = TTGlyphPen(None)
        for loop in trace(pixels):
            pen.moveTo((loop[0][0] * PIXEL, loop[0][1] * PIXEL))
            for p in loop[1:]:
                pen.lineTo((p[0] * PIXEL, p[1] * PIXEL))
            pen.closePath()
        return pen.glyph()

    glyphs = {}
    advances = {}
    box = [(x, y) for x in range(5) for y in range(7) if x in (0, 4) or y in (0, 6)]
    glyphs[".notdef"] = draw(box)
    advances[".notdef"] = 6 * PIXEL
    glyphs["space"] = TTGlyphPen(None).glyph()
    advances["space"] = SPACE_ADVANCE * PIXEL
    for ch in chars:
        glyphs[names[ch]] = draw(glyph_pixels(ch))
        advances[names[ch]] = (len(G[ch][0][0]) + 1) * PIXEL

    fb = FontBuilder(UPM, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    fb.setupGlyf(glyphs)
    glyf = fb.font["glyf"]
    fb.setupHorizontalMetrics({n: (advances[n], getattr(glyf[n], "xMin", 0)) for n in order})
    fb.setupHorizontalHeader(ascent=ASCENT, descent=DESCENT, lineGap=0)
    fb.setupNameTable({
        "familyName": family,
        "styleName": "Regular",
        "uniqueFontIdentifier": family + " " + version,
        "fullName": family,
        "psName": family.replace(" ", ""),
        "version": "Version " + version,
        "copyright": "Made for Pelmora by tools/assets/gen_assets.py",
        "licenseDescription": "Same licence as the game Pelmora",
    })
    fb.setupOS2(sTypoAscender=ASCENT, sTypoDescender=DESCENT, sTypoLineGap=0,
                usWinAscent=ASCENT, usWinDescent=-DESCENT,
                sxHeight=5 * PIXEL, sCapHeight=7 * PIXEL,
                achVendID="PLMR", fsType=0, usWeightClass=400,
                fsSelection=0x40, ulUnicodeRange1=0b11)
    fb.setupPost(isFixedPitch=0, underlinePosition=-PIXEL, underlineThickness=PIXEL)
    head = fb.font["head"]
    head.created = head.modified = 3786825600  # fixed stamp: 2024-01-01, output stays reproducible
    head.flags |= 1 << 3  # integer ppem scaling keeps the pixel grid exact
    fb.font.recalcTimestamp = False
    fb.save(path)
