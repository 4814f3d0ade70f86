#!/usr/bin/env python3
"""Checks a window capture from `cordon play --screenshot`.

Reads the PNG strictly (signature, every chunk's CRC, the zlib stream's
checksum, 8-bit RGBA rows with any of the five row filters), then the
expectations given on the command line; pixel coordinates are from the
top-left corner, as in the file:

  --size WxH                      the image's size
  --pixel X,Y,R,G,B[,TOL]         the pixel is that colour, each channel within TOL (default 8)
  --not-pixel X,Y,R,G,B[,TOL]     the pixel is not that colour
  --any X0,Y0,X1,Y1,R,G,B[,TOL]   some pixel of the box (ends included) is that colour
  --none X0,Y0,X1,Y1,R,G,B[,TOL]  no pixel of the box is that colour
"""
import argparse
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG signature")
    pos, idat, width, height = 8, b"", None, None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        if zlib.crc32(kind + body) & 0xFFFFFFFF != crc:
            raise ValueError("bad CRC in chunk %r" % kind)
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if (depth, colour, interlace) != (8, 6, 0):
                raise ValueError("expected 8-bit RGBA, not interlaced")
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        pos += 12 + length
    if width is None:
        raise ValueError("no IHDR chunk")
    raw = zlib.decompress(idat)
    stride = width * 4
    if len(raw) != height * (stride + 1):
        raise ValueError("image data is %d bytes, expected %d" % (len(raw), height * (stride + 1)))
    rows, prior = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        row = unfilter(line[0], bytearray(line[1:]), prior, y)
        rows.append(bytes(row))
        prior = row
    return width, height, rows


def unfilter(kind, row, prior, y):
    if kind == 0:
        return row
    for i in range(len(row)):
        left = row[i - 4] if i >= 4 else 0
        up = prior[i]
        corner = prior[i - 4] if i >= 4 else 0
        if kind == 1:
            add = left
        elif kind == 2:
            add = up
        elif kind == 3:
            add = (left + up) // 2
        elif kind == 4:
            p = left + up - corner
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
            add = left if pa <= pb and pa <= pc else up if pb <= pc else corner
        else:
            raise ValueError("row %d uses unknown filter %d" % (y, kind))
        row[i] = (row[i] + add) & 0xFF
    return row


def numbers(text, count):
    parts = [int(p) for p in text.split(",")]
    if len(parts) == count:
        parts.append(8)
    if len(parts) != count + 1:
        raise argparse.ArgumentTypeError("expected %d or %d numbers: %s" % (count, count + 1, text))
    return parts


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("file")
    parser.add_argument("--size")
    parser.add_argument("--pixel", action="append", default=[], type=lambda t: numbers(t, 5))
    parser.add_argument("--not-pixel", action="append", default=[], type=lambda t: numbers(t, 5))
    parser.add_argument("--any", action="append", default=[], type=lambda t: numbers(t, 7))
    parser.add_argument("--none", action="append", default=[], type=lambda t: numbers(t, 7))
    args = parser.parse_args()

    try:
        width, height, rows = read_png(args.file)
    except (OSError, ValueError, zlib.error) as e:
        print("%s: %s" % (args.file, e))
        return 1

    def at(x, y):
        return tuple(rows[y][x * 4:x * 4 + 3])

    def near(c, r, g, b, tol):
        return all(abs(a - e) <= tol for a, e in zip(c, (r, g, b)))

    failures = []
    if args.size and args.size != "%dx%d" % (width, height):
        failures.append("size is %dx%d, expected %s" % (width, height, args.size))
    for x, y, r, g, b, tol in args.pixel:
        if not near(at(x, y), r, g, b, tol):
            failures.append("pixel (%d, %d) is %s, expected %s" % (x, y, at(x, y), (r, g, b)))
    for x, y, r, g, b, tol in args.not_pixel:
        if near(at(x, y), r, g, b, tol):
            failures.append("pixel (%d, %d) is %s, expected anything else" % (x, y, at(x, y)))
    for x0, y0, x1, y1, r, g, b, tol in args.any:
        if not any(near(at(x, y), r, g, b, tol) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)):
            failures.append("no pixel of (%d, %d)-(%d, %d) is %s" % (x0, y0, x1, y1, (r, g, b)))
    for x0, y0, x1, y1, r, g, b, tol in args.none:
        hits = [(x, y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1) if near(at(x, y), r, g, b, tol)]
        if hits:
            failures.append("%d pixels of (%d, %d)-(%d, %d) are %s, the first at %s" %
                            (len(hits), x0, y0, x1, y1, (r, g, b), hits[0]))
    for f in failures:
        print("%s: %s" % (args.file, f))
    if not failures:
        print("%s: %dx%d, every expectation met" % (args.file, width, height))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
