"""X window dumps (xwd, 32 bits a pixel) read as numpy arrays."""
import struct
import sys

import numpy


def read_xwd(path):
    """The dump's width, height and pixels (height x width, 32-bit words)."""
    with open(path, "rb") as f:
        data = f.read()
    header = struct.unpack(">25I", data[:100])
    size, width, height = header[0], header[4], header[5]
    byte_order, bits, row = header[7], header[11], header[12]
    if bits != 32:
        sys.exit(f"{path}: {bits} bits a pixel, only 32 read")
    words = numpy.frombuffer(data, dtype="<u4" if byte_order == 0 else ">u4",
                             count=height * row // 4, offset=size + 12 * header[19])
    return width, height, words.reshape(height, row // 4)[:, :width]


def read_rgb(path):
    """The dump as height x width x 3 channels (red, green, blue)."""
    with open(path, "rb") as f:
        masks = struct.unpack(">3I", f.read(100)[56:68])
    words = read_xwd(path)[2]
    channels = []
    for mask in masks:
        shift = (mask & -mask).bit_length() - 1
        channels.append(((words & mask) >> shift).astype(numpy.int16))
    return numpy.dstack(channels)
