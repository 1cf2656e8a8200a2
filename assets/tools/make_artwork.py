#!/usr/bin/env python3
"""Draws Stempra's icons, pointers, default photograph and sound cues.

Standard library only; the photograph is written as PPM and handed to
cjpeg. Run from the repository root:  python3 assets/tools/make_artwork.py
Everything it produces is our own work (see assets/LICENSE-artwork.txt).
"""
import math
import os
import struct
import subprocess
import wave
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def write_png(path, w, h, pixels):
    """pixels: list of rows of (r, g, b, a) tuples."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# --- shapes: each answers whether a point (in 32-unit icon space) is inside


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def rrect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1, a0=None, a1=None):
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if not (r0 <= d <= r1):
            return False
        if a0 is None:
            return True
        a = math.degrees(math.atan2(cy - y, x - cx)) % 360
        return (a0 <= a <= a1) if a0 <= a1 else (a >= a0 or a <= a1)
    return inside


def poly(*pts):
    def inside(x, y):
        c = False
        n = len(pts)
        for i in range(n):
            x1, y1 = pts[i]
            x2, y2 = pts[(i + 1) % n]
            if (y1 > y) != (y2 > y):
                if x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
                    c = not c
        return c
    return inside


def line(x1, y1, x2, y2, w):
    def inside(x, y):
        dx, dy = x2 - x1, y2 - y1
        t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - x1 - t * dx, y - y1 - t * dy) <= w / 2
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def render(layers, size=32, space=32.0, ss=4):
    """layers: list of (shape, (r, g, b)) painted in order; the rest is clear."""
    k = space / size
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(ss):
                for sx in range(ss):
                    x = (px + (sx + 0.5) / ss) * k
                    y = (py + (sy + 0.5) / ss) * k
                    col = None
                    for shape, c in layers:
                        if shape(x, y):
                            col = c
                    if col is not None:
                        acc[0] += col[0]
                        acc[1] += col[1]
                        acc[2] += col[2]
                        acc[3] += 1
            n = ss * ss
            if acc[3] == 0:
                row.append((255, 255, 255, 0))
            else:
                a = acc[3]
                row.append((round(acc[0] / a), round(acc[1] / a), round(acc[2] / a),
                            round(255 * a / n)))
        rows.append(row)
    return rows


BLACK = (30, 30, 40)
FOLDER = (236, 184, 60)
FOLDER_D = (196, 140, 30)
BLUE = (40, 90, 200)
RED = (210, 40, 40)
GREEN = (40, 150, 60)
PAPER = (250, 250, 244)
GREY = (120, 120, 130)
SKY = (120, 180, 240)


def outline(shape, w=1.2):
    """A shape's border band, approximated by sampling around each point."""
    d = w
    return lambda x, y: shape(x, y) and not all(
        shape(x + dx, y + dy) for dx, dy in ((d, 0), (-d, 0), (0, d), (0, -d)))


def photo(x0, y0, x1, y1):
    frame = rect(x0, y0, x1, y1)
    inner = rect(x0 + 1.5, y0 + 1.5, x1 - 1.5, y1 - 1.5)
    h = y1 - y0
    hill = poly((x0 + 1.5, y1 - 1.5), (x0 + 1.5, y0 + h * 0.65), (x0 + (x1 - x0) * 0.4, y0 + h * 0.35),
                (x0 + (x1 - x0) * 0.7, y0 + h * 0.6), (x1 - 1.5, y0 + h * 0.45), (x1 - 1.5, y1 - 1.5))
    sun = circle(x1 - 4, y0 + 4.5, 2)
    return [(frame, PAPER), (inner, SKY), (sun, (250, 220, 60)), (hill, GREEN), (outline(frame, 0.8), BLACK)]


def icon_open():
    back = poly((2, 8), (12, 8), (14, 11), (28, 11), (28, 27), (2, 27))
    front = poly((6, 15), (31, 15), (27, 27), (2, 27))
    return ([(back, FOLDER_D), (outline(back), BLACK)] + photo(9, 3, 25, 17)
            + [(front, FOLDER), (outline(front), BLACK)])


def icon_save():
    body = rrect(3, 3, 29, 29, 2)
    shutter = rect(9, 3, 23, 12)
    slot = rect(18, 5, 21, 10)
    label = rect(7, 16, 25, 29)
    return [(body, BLUE), (shutter, (200, 200, 210)), (slot, BLUE), (label, PAPER),
            (rect(9, 19, 23, 20), GREY), (rect(9, 23, 23, 24), GREY), (outline(body), BLACK)]


def icon_batch():
    back = poly((2, 7), (12, 7), (14, 10), (30, 10), (30, 28), (2, 28))
    front = poly((2, 13), (30, 13), (30, 28), (2, 28))
    tick = union(line(8, 19, 14, 25, 3.2), line(14, 25, 26, 9, 3.2))
    return [(back, FOLDER_D), (front, FOLDER), (outline(back), BLACK), (outline(front), BLACK),
            (tick, RED)]


def letter_t(x, y, s, w):
    return union(line(x, y, x + s, y, w), line(x + s / 2, y, x + s / 2, y + s * 1.2, w))


def icon_text():
    page = poly((5, 2), (21, 2), (27, 8), (27, 30), (5, 30))
    fold = poly((21, 2), (27, 8), (21, 8))
    return [(page, PAPER), (fold, (210, 210, 210)), (outline(page), BLACK),
            (letter_t(8, 8, 9, 2.6), BLUE), (letter_t(14, 16, 10, 2.6), RED)]


def screen(body=(60, 60, 70)):
    mon = rrect(2, 3, 30, 23, 2)
    glass = rect(4.5, 5.5, 27.5, 20.5)
    stand = union(rect(13, 23, 19, 26), rrect(8, 26, 24, 29, 1))
    return [(mon, body), (glass, (230, 240, 250)), (stand, body)]


def icon_effects():
    handle = line(12, 20, 24, 8, 3)
    ferrule = line(10, 22, 12, 20, 3.6)
    tip = poly((6, 19), (10, 21), (11, 24), (6, 24))
    stroke = ring(14, 18, 6, 8, 180, 330)
    return screen() + [(stroke, RED), (handle, (150, 90, 40)), (ferrule, GREY), (tip, BLUE)]


def icon_frame():
    outer = rect(2, 4, 30, 28)
    inner = rect(6, 8, 26, 24)
    return [(outer, (170, 110, 50)), (minus(outer, inner), (170, 110, 50)),
            (outline(outer), BLACK)] + photo(6, 8, 26, 24)


def icon_help():
    disc = circle(16, 16, 14)
    hook = ring(16, 12, 3.5, 6.5, 320, 200)
    stem = line(18.5, 16.5, 16, 19, 3)
    dot = circle(16, 24, 2)
    return [(disc, BLUE), (outline(disc), (20, 40, 120)), (hook, PAPER), (stem, PAPER), (dot, PAPER)]


def icon_info():
    balloon = union(rrect(2, 3, 30, 23, 6), poly((8, 20), (14, 20), (6, 30)))
    dot = circle(16, 8, 2)
    stem = rrect(14, 11, 18, 20, 1)
    return [(balloon, (240, 240, 255)), (outline(balloon), BLUE), (dot, BLUE), (stem, BLUE)]


def icon_exit():
    disc = circle(16, 16, 14)
    arc = ring(16, 17, 6.5, 9.5, 120, 60)
    bar = rrect(14.5, 5, 17.5, 17, 1.5)
    gap = rect(11, 3, 21, 9)
    return [(disc, RED), (outline(disc), (120, 20, 20)), (minus(arc, gap), PAPER), (bar, PAPER)]


def icon_palette():
    pal = minus(circle(16, 13, 8), circle(20, 17, 2))
    spots = [(circle(12, 10, 1.6), RED), (circle(16, 8.5, 1.6), (250, 200, 40)),
             (circle(20.5, 10.5, 1.6), GREEN), (circle(11, 15, 1.6), BLUE)]
    return screen() + [(pal, (215, 170, 110)), (outline(pal, 0.7), (120, 80, 30))] + spots


def icon_shadow():
    page = poly((4, 2), (22, 2), (28, 8), (28, 30), (4, 30))

    def letter_a(dx, dy):
        return union(line(9 + dx, 26 + dy, 16 + dx, 7 + dy, 3.2),
                     line(16 + dx, 7 + dy, 23 + dx, 26 + dy, 3.2),
                     line(12 + dx, 19 + dy, 20 + dx, 19 + dy, 2.6))
    return [(page, PAPER), (outline(page), BLACK), (letter_a(2, 1.5), (90, 90, 90)),
            (letter_a(0, 0), BLUE)]


def cursor_magnifier():
    lens = ring(12, 12, 7, 10)
    glass = circle(12, 12, 7)
    handle = line(19, 19, 29, 29, 4.5)
    return [(glass, (220, 235, 255)), (handle, (60, 40, 20)), (lens, BLACK),
            (ring(12, 12, 7.8, 9.2), (200, 200, 210))]


def cursor_hand():
    fingers = [line(x, y0, x, 17, 4) for x, y0 in ((9, 9), (13, 5), (17, 4), (21, 6))]
    thumb = line(5, 15, 9, 21, 4)
    palm = rrect(7, 14, 24, 28, 5)
    hand = union(palm, thumb, *fingers)
    return [(hand, BLACK), (union(rrect(8, 15, 23, 27, 4),
                                  *[line(x, y0, x, 17, 2) for x, y0 in ((9, 9), (13, 5), (17, 4), (21, 6))],
                                  line(5, 15, 9, 21, 2)), PAPER)]


def program_icon():
    # A photograph with a signature stroke, drawn in 32-unit space.
    card = rrect(1, 4, 31, 28, 2.5)
    inner = rect(3, 6, 29, 26)
    sky = rect(3, 6, 29, 26)
    hill = poly((3, 26), (3, 18), (11, 12), (17, 17), (23, 13), (29, 18), (29, 26))
    sun = circle(23, 10, 2.4)
    pen = union(ring(9, 22, 2.2, 3.2, 20, 300), line(11, 22, 16, 20, 1.4), line(16, 20, 24, 22, 1.4))
    return [(card, (40, 40, 60)), (inner, PAPER), (sky, SKY), (sun, (250, 210, 60)),
            (hill, GREEN), (pen, PAPER)]


ICONS = {
    "icons/open.png": icon_open,
    "icons/save.png": icon_save,
    "icons/batch.png": icon_batch,
    "icons/text.png": icon_text,
    "icons/effects.png": icon_effects,
    "icons/frame.png": icon_frame,
    "icons/help.png": icon_help,
    "icons/info.png": icon_info,
    "icons/exit.png": icon_exit,
    "icons/palette.png": icon_palette,
    "icons/shadow.png": icon_shadow,
    "cursors/magnifier.png": cursor_magnifier,
    "cursors/hand.png": cursor_hand,
}


def landscape(path, w=1024, h=768):
    """A lake among hills at sunset, written as a baseline JPEG via cjpeg."""
    ppm = bytearray(b"P6 %d %d 255\n" % (w, h))
    horizon = int(h * 0.62)

    def ridge(x, f, a, b, c):
        return a + b * math.sin(x * f) + c * math.sin(x * f * 2.7 + 1.3)

    for y in range(h):
        for x in range(w):
            if y < horizon:
                t = y / horizon
                r, g, b = 70 + 170 * t, 120 + 90 * t, 200 - 40 * t
                d = math.hypot(x - w * 0.7, y - h * 0.42)
                if d < 46:
                    r, g, b = 255, 232, 150
                elif d < 160:
                    k = (160 - d) / 114 * 0.55
                    r, g, b = r + (255 - r) * k, g + (210 - g) * k, b + (140 - b) * k
                far = ridge(x, 0.009, h * 0.40, 28, 14)
                near = ridge(x, 0.005, h * 0.50, 40, 20)
                if y > near:
                    r, g, b = 46, 96 + 30 * (y - near) / 120, 52
                elif y > far:
                    r, g, b = 96, 110, 150
            else:
                my = 2 * horizon - y
                t = my / horizon
                r, g, b = 50 + 100 * t, 90 + 70 * t, 150 - 20 * t
                wave_ = math.sin(y * 0.9 + math.sin(x * 0.05) * 2) * 10
                r, g, b = r + wave_, g + wave_, b + wave_
                if abs(x - w * 0.7) < 40 - (y - horizon) * 0.1 and (y // 3) % 2 == 0:
                    r, g, b = 240, 210, 150
                shore = h * 0.86 + 18 * math.sin(x * 0.012)
                if y > shore:
                    r, g, b = 70 + 20 * math.sin(x * 0.3), 120, 50
            ppm += bytes((max(0, min(255, int(r))), max(0, min(255, int(g))),
                          max(0, min(255, int(b)))))
    tmp = path + ".ppm"
    with open(tmp, "wb") as f:
        f.write(ppm)
    subprocess.run(["cjpeg", "-quality", "88", "-optimize", "-outfile", path, tmp], check=True)
    os.remove(tmp)


def tone(path, parts, rate=22050):
    """parts: list of (frequency Hz, seconds); a short fade avoids clicks."""
    frames = bytearray()
    for freq, secs in parts:
        n = int(rate * secs)
        for i in range(n):
            env = min(1.0, i / (rate * 0.005), (n - i) / (rate * 0.02))
            v = int(12000 * env * math.sin(2 * math.pi * freq * i / rate))
            frames += struct.pack("<h", v)
    with wave.open(path, "wb") as wf:
        wf.setnchannels(1)
        wf.setsampwidth(2)
        wf.setframerate(rate)
        wf.writeframes(bytes(frames))


def main():
    for sub in ("icons", "cursors", "images", "data"):
        os.makedirs(os.path.join(ROOT, sub), exist_ok=True)
    for name, fn in ICONS.items():
        write_png(os.path.join(ROOT, name), 32, 32, render(fn()))
    write_png(os.path.join(ROOT, "icons/stempra.png"), 256, 256,
              render(program_icon(), size=256, ss=2))
    landscape(os.path.join(ROOT, "images/default.jpg"))
    tone(os.path.join(ROOT, "data/beep.wav"), [(1046.5, 0.09)])
    tone(os.path.join(ROOT, "data/close.wav"), [(784, 0.12), (523.25, 0.18)])


if __name__ == "__main__":
    main()
