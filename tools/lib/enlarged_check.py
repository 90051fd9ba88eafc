#!/usr/bin/python3
"""A screen dump (xwd) against the game's frame enlarged by a whole factor:
the largest that fits the screen, the picture centred, black around it.
The frame is a simulator shot (PNG) or a dump of the game's 1x window
(xwd). Colours are compared as the game's 16-bit ones (5-6-5): SDL 1.2
widens them to 24 bits by repeating bits, SDL2 by rounding, the PNG its own
way. With --within N a channel may differ by up to N of its 5-6-5 steps.
Passes when the screen equals one of the frames (a blinking prompt has two).

Usage: enlarged_check.py [--within N] SCREEN.xwd FRAME.png|FRAME.xwd ...
Prints, per frame, the factor, the place and the pixels that differ.
"""
import os
import sys

import numpy
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xwd import read_rgb  # noqa: E402


def read_565(path):
    if path.endswith(".xwd"):
        rgb = read_rgb(path)
    else:
        rgb = numpy.asarray(Image.open(path).convert("RGB")).astype(numpy.int16)
    return numpy.dstack([rgb[..., 0] >> 3, rgb[..., 1] >> 2, rgb[..., 2] >> 3])


def main():
    args = sys.argv[1:]
    within = 0
    if args[:1] == ["--within"]:
        within, args = int(args[1]), args[2:]
    if len(args) < 2:
        sys.exit(__doc__)
    screen = read_565(args[0])
    height, width = screen.shape[:2]
    best = None
    for path in args[1:]:
        frame = read_565(path)
        factor = min(width // frame.shape[1], height // frame.shape[0])
        if factor < 1:
            sys.exit(f"{path}: larger than the {width}x{height} screen")
        big = frame.repeat(factor, axis=0).repeat(factor, axis=1)
        left, top = (width - big.shape[1]) // 2, (height - big.shape[0]) // 2
        expected = numpy.zeros_like(screen)
        expected[top:top + big.shape[0], left:left + big.shape[1]] = big
        differ = int(numpy.any(abs(screen - expected) > within, axis=2).sum())
        print(f"{width}x{height}: {path.rsplit('/', 1)[-1]} at {factor}x, "
              f"{big.shape[1]}x{big.shape[0]} at {left},{top}: {differ} pixels differ")
        best = differ if best is None else min(best, differ)
    sys.exit(0 if best == 0 else 1)


if __name__ == "__main__":
    main()
