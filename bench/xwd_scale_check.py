#!/usr/bin/python3
"""Window dumps (xwd) at 1x, 2x, ...: each must be the first with every pixel
repeated factor x factor times, and nothing else; with --reference, the first
must hold the picture's pixels. Colours are compared as the game's 16-bit
ones (5-6-5), since SDL widens them to 24 bits one way for the window and
another way for the simulator's PNG.

Usage: xwd_scale_check.py [--reference PNG] ONE.xwd TWO.xwd [...]
       (factors 1, 2, ... in order)
"""
import os
import sys

import numpy

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "lib"))
from xwd import read_xwd  # noqa: E402


def as565(words):
    return ((words >> 19) & 31, (words >> 10) & 63, (words >> 3) & 31)


def differences_from_png(path, width, height, rows):
    from PIL import Image
    picture = Image.open(path).convert("RGB")
    if picture.size != (width, height):
        return width * height
    pixels = numpy.asarray(picture).astype(numpy.uint32)
    shown = as565(rows)
    return int(((pixels[..., 0] >> 3 != shown[0]) | (pixels[..., 1] >> 2 != shown[1]) |
                (pixels[..., 2] >> 3 != shown[2])).sum())


def main():
    args = sys.argv[1:]
    reference = None
    if args[:1] == ["--reference"]:
        reference, args = args[1], args[2:]
    base_w, base_h, base = read_xwd(args[0])
    distinct = len(numpy.unique(base))
    ok = True
    if reference:
        bad = differences_from_png(reference, base_w, base_h, base)
        print(f"1x: {bad} pixels differ from {reference.rsplit('/', 1)[-1]} of the simulator")
        ok = bad == 0
    for factor, path in enumerate(args[1:], start=2):
        w, h, rows = read_xwd(path)
        if (w, h) != (base_w * factor, base_h * factor):
            print(f"{factor}x: window {w}x{h}, expected {base_w * factor}x{base_h * factor}")
            ok = False
            continue
        bad = int((rows != base.repeat(factor, axis=0).repeat(factor, axis=1)).sum())
        print(f"{factor}x: {w}x{h}, {bad} pixels differ from the 1x picture repeated")
        ok = ok and bad == 0
    print(f"1x: {base_w}x{base_h}, {distinct} colours")
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
