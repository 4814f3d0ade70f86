#!/usr/bin/env python3
"""Compares a window capture with a reference picture, tolerant of small
rasteriser differences but not of a blank or broken frame.

  compare_png.py CAPTURE REFERENCE [--update]

The capture is shrunk by a box filter to the reference's size (which must
divide it evenly), then both are cut into a 16 x 9 grid of cells. It fails
when any cell's mean colour is off by more than CELL_TOLERANCE in a channel,
or when the whole picture's mean difference exceeds MEAN_TOLERANCE. With
--update the shrunk capture becomes the new reference.
"""
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_png import read_png  # noqa: E402

CELL_TOLERANCE = 28
MEAN_TOLERANCE = 6.0
REFERENCE_SIZE = (160, 90)


def shrink(width, height, rows, size):
    tw, th = size
    if width % tw or height % th:
        raise ValueError("%dx%d does not shrink evenly to %dx%d" % (width, height, tw, th))
    fx, fy = width // tw, height // th
    out = []
    for ty in range(th):
        row = bytearray()
        for tx in range(tw):
            acc = [0, 0, 0]
            for y in range(ty * fy, (ty + 1) * fy):
                line = rows[y]
                for x in range(tx * fx, (tx + 1) * fx):
                    for k in range(3):
                        acc[k] += line[x * 4 + k]
            n = fx * fy
            row += bytes((acc[0] // n, acc[1] // n, acc[2] // n, 255))
        out.append(bytes(row))
    return out


def write_png(path, size, rows):
    w, h = size
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    args = [a for a in sys.argv[1:] if a != "--update"]
    if len(args) != 2:
        print(__doc__)
        return 2
    capture, reference = args
    try:
        width, height, rows = read_png(capture)
        small = shrink(width, height, rows, REFERENCE_SIZE)
    except (OSError, ValueError, zlib.error) as e:
        print("%s: %s" % (capture, e))
        return 1
    if "--update" in sys.argv:
        write_png(reference, REFERENCE_SIZE, small)
        print("%s: written from %s" % (reference, capture))
        return 0
    try:
        rw, rh, ref = read_png(reference)
    except (OSError, ValueError, zlib.error) as e:
        print("%s: %s (make it with --update)" % (reference, e))
        return 1
    if (rw, rh) != REFERENCE_SIZE:
        print("%s: %dx%d, expected %dx%d" % (reference, rw, rh, *REFERENCE_SIZE))
        return 1
    cw, ch = rw // 16, rh // 9
    worst, total, failures = 0.0, 0.0, []
    for gy in range(9):
        for gx in range(16):
            a, b = [0, 0, 0], [0, 0, 0]
            for y in range(gy * ch, (gy + 1) * ch):
                for x in range(gx * cw, (gx + 1) * cw):
                    for k in range(3):
                        a[k] += small[y][x * 4 + k]
                        b[k] += ref[y][x * 4 + k]
            n = cw * ch
            diff = max(abs(a[k] - b[k]) / n for k in range(3))
            worst = max(worst, diff)
            if diff > CELL_TOLERANCE:
                failures.append("cell (%d, %d) is %s, the reference %s" % (
                    gx, gy, tuple(v // n for v in a), tuple(v // n for v in b)))
    for y in range(rh):
        for x in range(rw * 4):
            if x % 4 != 3:
                total += abs(small[y][x] - ref[y][x])
    mean = total / (rw * rh * 3)
    if mean > MEAN_TOLERANCE:
        failures.append("mean difference %.1f, more than %.1f" % (mean, MEAN_TOLERANCE))
    for f in failures[:12]:
        print("%s: %s" % (capture, f))
    if not failures:
        print("%s: matches %s (worst cell %.1f, mean %.1f)" % (capture, os.path.basename(reference), worst, mean))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
