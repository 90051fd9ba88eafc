"""The one palette every image draws from.

Ramps run dark -> light. Shadows lean toward a cool violet and highlights toward
a warm cream, so every material shares the same top-left light.
"""
import pathlib
import re

from .colour import snap565

SHADOW_TINT = (20, 12, 44)
LIGHT_TINT = (255, 250, 226)


def _mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def ramp5(base, depth=1.0, shine=1.0):
    """[outline, shadow, base, light, highlight]; depth and shine scale how far
    the shades reach toward the shadow and the light."""
    return [snap565(_mix(base, SHADOW_TINT, 0.62 * depth)),
            snap565(_mix(base, SHADOW_TINT, 0.30 * depth)),
            snap565(base),
            snap565(_mix(base, LIGHT_TINT, 0.38 * shine)),
            snap565(_mix(base, LIGHT_TINT, 0.72 * shine))]




def _game_block_names():
    """The game's block colours in index order, from its one list."""
    header = pathlib.Path(__file__).resolve().parents[3] / "src" / "board" / "colours.h"
    names = re.findall(r'^\s*\{"(\w+)", "data/images/\1\.png"\},$', header.read_text(), re.M)
    if not names:
        raise RuntimeError(f"no block colours read from {header}")
    return names


BLOCK_NAMES = _game_block_names()
# The six colours, over the dark well, are told apart by lightness alone and
# under every kind of colour blindness (tools/assets/check_assets.py holds the limits):
# they spread evenly from a dark purple to a pale yellow, and each block's
# (depth, shine) keeps light blocks light and dark ones dark as drawn.
BLOCK_BASE = {
    "blue": (4, 54, 207),
    "green": (101, 236, 140),
    "orange": (232, 131, 4),
    "purple": (59, 0, 108),
    "red": (237, 33, 34),
    "yellow": (255, 255, 123),
}
BLOCK_SHADING = {
    "blue": (0.4, 0.48),
    "green": (0.8, 0.47),
    "orange": (0.54, 0.41),
    "purple": (0.9, 0.4),
    "red": (0.43, 0.63),
    "yellow": (0.4, 0.47),
}
BLOCK = {n: ramp5(c, *BLOCK_SHADING[n]) for n, c in BLOCK_BASE.items()}
# Full-strength shades of the same colours, for the engraved marks.
BLOCK_INK = {n: ramp5(c) for n, c in BLOCK_BASE.items()}
# The room's own things (window, plant, gems) keep their earlier colours.
SCENE = {n: ramp5(c) for n, c in {
    "blue": (58, 126, 250),
    "green": (60, 188, 68),
    "orange": (255, 188, 60),
    "purple": (96, 32, 168),
    "red": (216, 36, 44),
    "yellow": (255, 250, 140),
}.items()}

GOLD = [snap565(c) for c in [(96, 56, 16), (168, 104, 24), (232, 168, 40), (255, 216, 96), (255, 248, 200)]]
IRON = [snap565(c) for c in [(16, 14, 22), (40, 38, 52), (78, 78, 96), (132, 136, 152), (200, 206, 216)]]
GRAPHITE = [snap565(c) for c in [(14, 14, 20), (40, 40, 50), (62, 62, 74), (96, 96, 112), (136, 136, 152)]]

# Warm wall wood, darkest to lightest.
WOOD = [snap565(c) for c in [
    (34, 20, 16), (56, 34, 24), (80, 48, 30), (104, 64, 38),
    (128, 82, 46), (152, 100, 56), (178, 124, 72), (206, 156, 98)]]
# The well's board and the text plaque: dark, low contrast, slightly cooler.
BOARD = [snap565(c) for c in [(20, 14, 14), (30, 22, 20), (40, 29, 25), (50, 37, 31), (62, 46, 38)]]

WHITE = snap565((255, 255, 255))
CREAM = snap565(LIGHT_TINT)
INK = snap565((16, 12, 28))
