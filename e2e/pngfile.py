"""Reading and writing 8-bit RGB PNG files with zlib alone (no imaging library is installed).

Pictures are kept as raw RGB bytes, 3 a pixel, row after row: the form the drivers hand them
over in and the form the suite compares byte for byte."""

import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
COLOUR_TYPE_RGB = 2
COLOUR_TYPE_RGBA = 6
BIT_DEPTH = 8
FILTER_NONE, FILTER_SUB, FILTER_UP, FILTER_AVERAGE, FILTER_PAETH = range(5)


def _chunk(kind, body):
    return (struct.pack(">I", len(body)) + kind + body +
            struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))


def encode_png(width, height, rgb):
    stride = width * 3
    raw = bytearray()
    for y in range(height):
        raw.append(FILTER_NONE)
        raw += rgb[y * stride:(y + 1) * stride]
    header = struct.pack(">IIBBBBB", width, height, BIT_DEPTH, COLOUR_TYPE_RGB, 0, 0, 0)
    return (SIGNATURE + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(bytes(raw), 6))
            + _chunk(b"IEND", b""))


def write_png(path, width, height, rgb):
    with open(path, "wb") as out:
        out.write(encode_png(width, height, rgb))


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _unfilter(kind, line, previous, bpp):
    if kind == FILTER_NONE:
        return line
    out = bytearray(line)
    for i in range(len(out)):
        left = out[i - bpp] if i >= bpp else 0
        up = previous[i]
        upper_left = previous[i - bpp] if i >= bpp else 0
        if kind == FILTER_SUB:
            out[i] = (out[i] + left) & 0xFF
        elif kind == FILTER_UP:
            out[i] = (out[i] + up) & 0xFF
        elif kind == FILTER_AVERAGE:
            out[i] = (out[i] + (left + up) // 2) & 0xFF
        elif kind == FILTER_PAETH:
            out[i] = (out[i] + _paeth(left, up, upper_left)) & 0xFF
        else:
            raise ValueError("unknown PNG filter %d" % kind)
    return out


def read_png(path):
    """(width, height, rgb) of an 8-bit RGB or RGBA PNG file without interlacing."""
    with open(path, "rb") as source:
        return decode_png(source.read(), path)


def decode_png(data, name="the picture"):
    if data[:8] != SIGNATURE:
        raise ValueError("%s is not a PNG file" % name)
    pos, idat, header = 8, bytearray(), None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != BIT_DEPTH or colour not in (COLOUR_TYPE_RGB, COLOUR_TYPE_RGBA) or interlace:
        raise ValueError("%s: only 8-bit RGB or RGBA PNG files without interlacing" % name)
    bpp = 3 if colour == COLOUR_TYPE_RGB else 4
    raw = zlib.decompress(bytes(idat))
    stride = width * bpp
    rows, previous = bytearray(), bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        line = _unfilter(raw[start], raw[start + 1:start + 1 + stride], previous, bpp)
        rows += line
        previous = line
    if bpp == 4:
        rgb = bytearray(width * height * 3)
        for channel in range(3):
            rgb[channel::3] = rows[channel::4]
        rows = rgb
    return width, height, bytes(rows)
