"""Crafted damage for the data files, made from the real ones.

Each maker takes a real file's bytes and answers the damaged ones: a valid
container whose header values a library would trust (a WAV at 1 Hz, an Ogg
stream of six channels, a 12000-pixel side, a font's metrics blown up).
`rewritten`, `written` and `replaced_by` turn them, or something that is not
a file at all, into a damage done to a path. Used by the damaged-file table
(damaged_files.py) and the fuzzer's seeds (fuzz/make_seeds.py).
"""
import os
import struct
import zlib


# ---- WAV

def wav_fmt(**fields):
    """The fmt chunk with some fields replaced; the byte rate follows the
    others unless given."""
    layout = {"encoding": (0, "<H"), "channels": (2, "<H"), "rate": (4, "<I"),
              "byte_rate": (8, "<I"), "block_align": (12, "<H"), "bits": (14, "<H")}

    def make(data):
        data = bytearray(data)
        fmt = riff_chunk(data, b"fmt ")[0]
        for key, value in fields.items():
            offset, form = layout[key]
            struct.pack_into(form, data, fmt + offset, value)
        if "byte_rate" not in fields:
            rate, align = struct.unpack_from("<I", data, fmt + 4)[0], data[fmt + 12]
            struct.pack_into("<I", data, fmt + 8, rate * align & 0xFFFFFFFF)
        return bytes(data)
    return make


def riff_chunk(data, tag):
    """(body offset, length) of the first chunk `tag` of a WAV."""
    at = 12
    while at + 8 <= len(data):
        length = struct.unpack_from("<I", data, at + 4)[0]
        if data[at:at + 4] == tag:
            return at + 8, length
        at += 8 + length + (length & 1)
    raise ValueError(f"no {tag} chunk")


def wav_data_grown(extra):
    def make(data):
        data = bytearray(data)
        body, length = riff_chunk(data, b"data")
        struct.pack_into("<I", data, body - 4, length + extra)
        data[body + length:body + length] = bytes(extra)
        struct.pack_into("<I", data, 4, len(data) - 8)
        return bytes(data)
    return make


def wav_length_named_wave(data):
    """The RIFF length field reading "WAVE"."""
    return data[:4] + b"WAVE" + data[8:]


def wav_data_beyond_end(data):
    data = bytearray(data)
    body, length = riff_chunk(data, b"data")
    struct.pack_into("<I", data, body - 4, length + 4096)
    return bytes(data)


def wav_fmt_short(data):
    data = bytearray(data)
    fmt, length = riff_chunk(data, b"fmt ")
    struct.pack_into("<I", data, fmt - 4, 8)
    return bytes(data)


def wav_resampled(rate, bits, channels):
    """The same sound at another rate, sample size and channel count."""
    def make(data):
        fmt = riff_chunk(data, b"fmt ")[0]
        old_rate, old_channels = struct.unpack_from("<I", data, fmt + 4)[0], data[fmt + 2]
        body, length = riff_chunk(data, b"data")
        samples = struct.unpack_from(f"<{length // 2}h", data, body)[::old_channels]
        picked = [samples[i * old_rate // rate] for i in range(len(samples) * rate // old_rate)]
        if bits == 8:
            frames = bytes(s // 256 + 128 for s in picked for _ in range(channels))
        else:
            frames = struct.pack(f"<{len(picked) * channels}h",
                                 *(s for s in picked for _ in range(channels)))
        align = channels * bits // 8
        return (b"RIFF" + struct.pack("<I", 36 + len(frames)) + b"WAVEfmt "
                + struct.pack("<IHHIIHH", 16, 1, channels, rate, rate * align, align, bits)
                + b"data" + struct.pack("<I", len(frames)) + frames)
    return make


# ---- Ogg Vorbis

def ogg_crc_table():
    table = []
    for i in range(256):
        crc = i << 24
        for _ in range(8):
            crc = (crc << 1) ^ 0x104C11DB7 if crc & 0x80000000 else crc << 1
        table.append(crc)
    return table


OGG_CRC = ogg_crc_table()


def ogg_crc(data):
    crc = 0
    for byte in data:
        crc = ((crc << 8) & 0xFFFFFFFF) ^ OGG_CRC[(crc >> 24) ^ byte]
    return crc


def ogg_pages(data):
    """[(offset, header length, body length)] of every page."""
    pages, at = [], 0
    while at < len(data):
        count = data[at + 26]
        body = sum(data[at + 27:at + 27 + count])
        pages.append((at, 27 + count, body))
        at += 27 + count + body
    return pages


def ogg_headers(identification, packets, serial):
    """The identification on a page of its own, then `packets` over as many
    pages as they need, numbered and flagged as libogg expects."""
    def page(flags, sequence, lacing, body):
        data = bytearray(b"OggS\0" + bytes([flags]) + struct.pack("<qIII", 0, serial,
                                                                   sequence, 0)
                         + bytes([len(lacing)]) + bytes(lacing) + body)
        struct.pack_into("<I", data, 22, ogg_crc(data))
        return bytes(data)
    out = page(2, 0, [len(identification)], identification)
    lacing, body = [], b"".join(packets)
    for packet in packets:
        lacing += [255] * (len(packet) // 255) + [len(packet) % 255]
    sequence, at, continued = 1, 0, False
    while lacing:
        mine, lacing = lacing[:255], lacing[255:]
        out += page(1 if continued else 0, sequence, mine, body[at:at + sum(mine)])
        sequence, at, continued = sequence + 1, at + sum(mine), mine[-1] == 255
    return out


def ogg_packets(data, count):
    """The first `count` packets of an Ogg file."""
    packets, current = [], b""
    for at, header, body in ogg_pages(data):
        at_body = at + header
        for lace in data[at + 27:at + header]:
            current += data[at_body:at_body + lace]
            at_body += lace
            if lace < 255:
                packets.append(current)
                current = b""
                if len(packets) == count:
                    return packets
    raise ValueError("too few packets")


def ogg_identification(**fields):
    """The first page's identification header changed, checksum renewed."""
    layout = {"channels": (11, "<B"), "rate": (12, "<I"), "blocksizes": (28, "<B")}

    def make(data):
        data = bytearray(data)
        at, header, body = ogg_pages(data)[0]
        for key, value in fields.items():
            offset, form = layout[key]
            struct.pack_into(form, data, at + header + offset, value)
        struct.pack_into("<I", data, at + 22, 0)
        struct.pack_into("<I", data, at + 22, ogg_crc(data[at:at + header + body]))
        return bytes(data)
    return make


def ogg_chained_to_one_hz(data):
    """A second stream after the first whose header says 1 Hz."""
    second = bytearray(ogg_identification(rate=1)(data))
    for at, header, body in ogg_pages(second):
        struct.pack_into("<I", second, at + 14, 0x51DE)
        struct.pack_into("<I", second, at + 22, 0)
        struct.pack_into("<I", second, at + 22, ogg_crc(second[at:at + header + body]))
    return data + bytes(second)


def ogg_codebook_bomb(data):
    """The real identification, but 256 codebooks of 2^21 two-dimensional
    entries: a few hundred bytes apiece, hundreds of megabytes unpacked."""
    identification, comment = ogg_packets(data, 2)
    bits = []

    def put(value, count):
        bits.extend((value >> i) & 1 for i in range(count))
    put(255, 8)                                      # 256 codebooks
    for _ in range(256):
        put(0x564342, 24), put(2, 16), put(1 << 21, 24)
        put(1, 1), put(20, 5), put(1 << 21, 22)      # ordered: all of length 21
        put(1, 4), put(0, 32), put(0, 32), put(0, 4), put(0, 1)
        put(0, 1448)                                 # 1448^2 <= 2^21 one-bit values
    bits += [0] * (-len(bits) % 8)
    setup = b"\x05vorbis" + bytes(sum(bit << i for i, bit in enumerate(bits[n:n + 8]))
                                  for n in range(0, len(bits), 8))
    return ogg_headers(identification, [comment, setup], struct.unpack_from("<I", data, 14)[0])


def ogg_comment_of(size):
    """The real headers with one comment of `size` bytes; no audio."""
    def make(data):
        identification, comment, setup = ogg_packets(data, 3)
        vendor = struct.unpack_from("<I", comment, 7)[0]
        field = b"A=" + bytes(size - 2)
        comment = (comment[:11 + vendor] + struct.pack("<II", 1, len(field)) + field + b"\x01")
        return ogg_headers(identification, [comment, setup],
                           struct.unpack_from("<I", data, 14)[0])
    return make


def ogg_first_length(length):
    """The first codeword of the first codebook (unordered, every entry
    used, as in the game's music) given another length, checksum renewed:
    its Huffman tree overfilled, or left part empty."""
    def make(data):
        data = bytearray(data)
        setup = data.find(b"\x05vorbis")
        at = 8 * setup + 64  # the codebook after type, "vorbis" and the count
        bits = int.from_bytes(data[setup:setup + 20], "little")
        field = lambda offset, count: (bits >> (at - 8 * setup + offset)) & ((1 << count) - 1)
        if field(0, 24) != 0x564342 or field(64, 2) != 0:
            raise ValueError("the first codebook is not unordered and full")
        bit = at + 66
        value = int.from_bytes(data[bit // 8:bit // 8 + 2], "little")
        value = value & ~(31 << bit % 8) | (length - 1) << bit % 8
        data[bit // 8:bit // 8 + 2] = value.to_bytes(2, "little")
        for page, header, body in ogg_pages(data):
            if page <= bit // 8 < page + header + body:
                struct.pack_into("<I", data, page + 22, 0)
                struct.pack_into("<I", data, page + 22, ogg_crc(data[page:page + header + body]))
        return bytes(data)
    return make


def ogg_setup_byte(offset, old, new):
    """One byte of the setup header changed, checksum renewed. The fuzzer's
    find: in title.ogg, byte 2767 turned from 0x52 to 0x42 gives a later
    codebook an overfilled tree; the console's decoder, set up a second
    time, then divided by zero."""
    def make(data):
        data = bytearray(data)
        at = data.find(b"\x05vorbis") + offset
        if data[at] != old:
            raise ValueError(f"setup byte {offset} is {data[at]:#x}, not {old:#x}")
        data[at] = new
        for page, header, body in ogg_pages(data):
            if page <= at < page + header + body:
                struct.pack_into("<I", data, page + 22, 0)
                struct.pack_into("<I", data, page + 22, ogg_crc(data[page:page + header + body]))
        return bytes(data)
    return make


# ---- PNG

def png(width, height):
    """A valid greyscale image of zeros, compressed row by row."""
    def chunk(tag, body):
        return struct.pack(">I", len(body)) + tag + body + struct.pack(
            ">I", zlib.crc32(tag + body))
    packer, row, packed = zlib.compressobj(9), bytes(width + 1), []
    for _ in range(height):
        packed.append(packer.compress(row))
    packed.append(packer.flush())
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height,
                                                                 8, 0, 0, 0, 0))
            + chunk(b"IDAT", b"".join(packed)) + chunk(b"IEND", b""))


def png_text_past_end(data):
    """A text chunk after the header that says it runs on past the file's end."""
    return data[:33] + struct.pack(">I", len(data) + 4096) + b"tEXtComment\0" + data[33:]


def png_side(width, height):
    """The real image's header, stating another size."""
    def make(data):
        data = bytearray(data)
        struct.pack_into(">II", data, 16, width, height)
        struct.pack_into(">I", data, 29, zlib.crc32(bytes(data[12:29])))
        return bytes(data)
    return make


# ---- TrueType

def ttf_tables(data):
    count = struct.unpack_from(">H", data, 4)[0]
    return {bytes(data[12 + 16 * i:16 + 16 * i]): struct.unpack_from(">II", data, 20 + 16 * i)
            for i in range(count)}


def ttf_metrics(em=None, scale=None, ascender=None, descender=None):
    """unitsPerEm and the hhea extents replaced, or all extents scaled."""
    def make(data):
        data = bytearray(data)
        tables = ttf_tables(data)
        head, hhea = tables[b"head"][0], tables[b"hhea"][0]
        if em is not None:
            struct.pack_into(">H", data, head + 18, em)
        if scale is not None:
            for at in (hhea + 4, hhea + 6):
                value = struct.unpack_from(">h", data, at)[0]
                struct.pack_into(">h", data, at, int(value * scale))
        if ascender is not None:
            struct.pack_into(">hh", data, hhea + 4, ascender, descender)
        return bytes(data)
    return make


def ttf_typo(ascender, descender, use_typo_metrics):
    """OS/2's typographic ascender and descender replaced, and fsSelection's
    bit 7 (USE_TYPO_METRICS: FreeType then takes them over hhea's) set or
    cleared."""
    def make(data):
        data = bytearray(data)
        os2 = ttf_tables(data)[b"OS/2"][0]
        selection = struct.unpack_from(">H", data, os2 + 62)[0] & ~128
        struct.pack_into(">H", data, os2 + 62, selection | (128 if use_typo_metrics else 0))
        struct.pack_into(">hh", data, os2 + 68, ascender, descender)
        return bytes(data)
    return make


def ttf_wide_advances(data):
    data = bytearray(data)
    tables = ttf_tables(data)
    metrics = struct.unpack_from(">H", data, tables[b"hhea"][0] + 34)[0]
    for i in range(metrics):
        struct.pack_into(">H", data, tables[b"hmtx"][0] + 4 * i, 65535)
    return bytes(data)


def ttf_far_kerning(data):
    data = bytearray(data)
    kern = ttf_tables(data)[b"kern"][0]
    pairs = struct.unpack_from(">H", data, kern + 10)[0]
    for i in range(pairs):
        struct.pack_into(">h", data, kern + 18 + 6 * i + 4, 32767)
    return bytes(data)


def ttf_far_point(data):
    """The first outline point stored as a 16-bit x moved 40 ems out."""
    data = bytearray(data)
    tables = ttf_tables(data)
    head, glyf = tables[b"head"][0], tables[b"glyf"][0]
    em = struct.unpack_from(">H", data, head + 18)[0]
    long_offsets = struct.unpack_from(">h", data, head + 50)[0] != 0
    glyphs = struct.unpack_from(">H", data, tables[b"maxp"][0] + 4)[0]
    loca = tables[b"loca"][0]
    for g in range(glyphs):
        if long_offsets:
            start = struct.unpack_from(">I", data, loca + 4 * g)[0]
        else:
            start = 2 * struct.unpack_from(">H", data, loca + 2 * g)[0]
        at = glyf + start
        contours = struct.unpack_from(">h", data, at)[0]
        if contours <= 0:
            continue
        p = at + 10 + 2 * contours
        points = struct.unpack_from(">H", data, p - 2)[0] + 1
        p += 2 + struct.unpack_from(">H", data, p)[0]
        flags = []
        while len(flags) < points:
            flag = data[p]
            p += 1
            repeat = 1
            if flag & 8:
                repeat += data[p]
                p += 1
            flags += [flag] * repeat
        # The x deltas follow the flags; the first one that is 16 bits wide moves.
        for flag in flags[:points]:
            if flag & 2:
                p += 1
            elif not flag & 16:
                struct.pack_into(">h", data, p, 40 * em)
                return bytes(data)
    raise ValueError("no 16-bit x coordinate in the font")


# ---- Damage to a path

def rewritten(make):
    def damage(path):
        with open(path, "rb") as f:
            data = f.read()
        with open(path, "wb") as f:
            f.write(make(data))
    return damage


def replaced_by(kind):
    def damage(path):
        os.remove(path)
        if kind == "fifo":
            os.mkfifo(path)
        elif kind == "directory":
            os.mkdir(path)
        else:
            os.symlink("/dev/zero", path)
    return damage


def written(data):
    def damage(path):
        with open(path, "wb") as f:
            f.write(data)
    return damage
