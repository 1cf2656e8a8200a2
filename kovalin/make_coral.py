#!/usr/bin/env python3
"""Writes coral.png, the 68 x 26 texture of the progress bar.

A soft coral: full red, green and blue rising together from the bar's lower
edge towards a light band just above the middle, with a faint fixed grain.
Green stays within 120..167 and blue within 95..150.
Run: python3 make_coral.py  (writes coral.png next to this script)
"""
import math
import os
import struct
import zlib

WIDTH, HEIGHT = 68, 26


def brightness(x, y):
    # Light band at 40% of the height, darker towards both edges.
    t = 1.0 - abs(y / (HEIGHT - 1) - 0.4) / 0.6
    t = max(0.0, min(1.0, t)) ** 1.3
    # Fixed grain so the stretched bar does not look flat.
    seed = (x * 73856093) ^ (y * 19349663)
    grain = ((seed * 2654435761) >> 7) % 1000 / 1000.0 - 0.5
    wave = 0.04 * math.sin(x / WIDTH * 2 * math.pi)
    return max(0.0, min(1.0, 0.12 + 0.8 * t + 0.06 * grain + wave))


def pixel(x, y):
    b = brightness(x, y)
    return 255, round(120 + 47 * b), round(95 + 55 * b)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def main():
    rows = b"".join(
        b"\x00" + bytes(c for x in range(WIDTH) for c in pixel(x, y)) for y in range(HEIGHT)
    )
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9))
    png += chunk(b"IEND", b"")
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "coral.png")
    with open(out, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
