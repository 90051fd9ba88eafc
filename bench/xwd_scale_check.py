#!/usr/bin/python3
"""Window dumps (xwd) at 1x, 2x, ...: each must be the first with every pixel
repeated factor x factor times, and nothing else; with --reference, the first
must hold the picture's pixels. Colours are compared as the game's 16-bit
ones (5-6-5), since SDL widens them to 24 bits one way for the window and
another way for the simulator's PNG.

Usage: xwd_scale_check.py [--reference PNG] ONE.xwd TWO.xwd [...]
       (factors 1, 2, ... in order)
"""
import struct
import sys


def read_xwd(path):
    with open(path, "rb") as f:
        data = f.read()
    header = struct.unpack(">25I", data[:100])
    header_size, width, height = header[0], header[4], header[5]
    byte_order, bits_per_pixel, bytes_per_line = header[7], header[11], header[12]
    ncolors = header[19]
    if bits_per_pixel != 32:
        sys.exit(f"{path}: {bits_per_pixel} bits per pixel, only 32 handled")
    start = header_size + 12 * ncolors
    order = "<" if byte_order == 0 else ">"
    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line:start + y * bytes_per_line + 4 * width]
        rows.append(struct.unpack(f"{order}{width}I", line))
    return width, height, rows


def to565(r, g, b):
    return (r >> 3, g >> 2, b >> 3)


def differences_from_png(path, width, height, rows):
    from PIL import Image
    picture = Image.open(path).convert("RGB")
    if picture.size != (width, height):
        return width * height
    pixels = picture.load()
    return sum(1 for y in range(height) for x in range(width)
               if to565(*pixels[x, y]) != to565((rows[y][x] >> 16) & 255,
                                                (rows[y][x] >> 8) & 255, rows[y][x] & 255))


def main():
    args = sys.argv[1:]
    reference = None
    if args[:1] == ["--reference"]:
        reference, args = args[1], args[2:]
    base_w, base_h, base = read_xwd(args[0])
    distinct = len({p for row in base for p in row})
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
        bad = sum(1 for y in range(h) for x in range(w)
                  if rows[y][x] != base[y // factor][x // factor])
        print(f"{factor}x: {w}x{h}, {bad} pixels differ from the 1x picture repeated")
        ok = ok and bad == 0
    print(f"1x: {base_w}x{base_h}, {distinct} colours")
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
