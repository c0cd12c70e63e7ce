#!/usr/bin/env python3
"""Draws the camera tools' cursors and writes them as Windows .CUR files.

Each cursor is 32 x 32 pixels, 32-bit BGRA with an AND mask, with its hot spot
in the file. Run from this folder: python3 make_cursors.py
"""
import math
import struct

SIZE = 32
BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)


class Canvas:
    def __init__(self):
        self.px = [[None] * SIZE for _ in range(SIZE)]

    def dot(self, x, y, colour):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.px[y][x] = colour

    def line(self, x0, y0, x1, y1, colour, width=1):
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        r = (width - 1) / 2.0
        for i in range(steps + 1):
            t = i / steps
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            for dx in range(-int(math.ceil(r)), int(math.ceil(r)) + 1):
                for dy in range(-int(math.ceil(r)), int(math.ceil(r)) + 1):
                    if dx * dx + dy * dy <= r * r + 0.25:
                        self.dot(x + dx, y + dy, colour)

    def arc(self, cx, cy, radius, a0, a1, colour, width=1):
        steps = max(8, int(abs(a1 - a0) * radius))
        pts = [(cx + radius * math.cos(a0 + (a1 - a0) * i / steps),
                cy - radius * math.sin(a0 + (a1 - a0) * i / steps)) for i in range(steps + 1)]
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            self.line(x0, y0, x1, y1, colour, width)

    def outlined(self, draw):
        """Draws a shape thick in black, then thin in white on top."""
        draw(BLACK, 4)
        draw(WHITE, 2)

    def arrow_head(self, x, y, angle, colour, size=5):
        for side in (-1, 1):
            a = angle + math.pi + side * 0.5
            self.line(x, y, x + size * math.cos(a), y - size * math.sin(a), colour, 2)


def around():
    # An eye: the view turns about it.
    c = Canvas()
    for colour, width in ((BLACK, 4), (WHITE, 2)):
        c.arc(16, 26, 14, math.radians(35), math.radians(145), colour, width)
        c.arc(16, 6, 14, math.radians(215), math.radians(325), colour, width)
    for colour, r in ((BLACK, 5), (WHITE, 3), (BLACK, 1.5)):
        for dx in range(-5, 6):
            for dy in range(-5, 6):
                if dx * dx + dy * dy <= r * r:
                    c.dot(16 + dx, 16 + dy, colour)
    return c, (16, 16)


def orbit():
    # A circle with an arrow: the eye goes round the model.
    c = Canvas()
    for colour, width in ((BLACK, 4), (WHITE, 2)):
        c.arc(16, 16, 11, math.radians(60), math.radians(390), colour, width)
        c.arrow_head(16 + 11 * math.cos(math.radians(30)), 16 - 11 * math.sin(math.radians(30)),
                     math.radians(120), colour, 6)
    c.dot(16, 16, BLACK)
    return c, (16, 16)


def move():
    # Four arrows: the view moves with the cursor.
    c = Canvas()
    for colour, width in ((BLACK, 4), (WHITE, 2)):
        c.line(4, 16, 28, 16, colour, width)
        c.line(16, 4, 16, 28, colour, width)
        for angle, (x, y) in ((0, (28, 16)), (math.pi, (4, 16)),
                              (math.pi / 2, (16, 4)), (-math.pi / 2, (16, 28))):
            c.arrow_head(x, y, angle, colour, 6)
    return c, (16, 16)


def zoom():
    # A magnifier: the view comes closer or goes away.
    c = Canvas()
    for colour, width in ((BLACK, 4), (WHITE, 2)):
        c.arc(12, 12, 8, 0, 2 * math.pi, colour, width)
        c.line(18, 18, 28, 28, colour, width + 1)
        c.line(9, 12, 15, 12, colour, 1)
        c.line(12, 9, 12, 15, colour, 1)
    return c, (12, 12)


def cur_bytes(canvas, hotspot):
    xor = bytearray()
    for y in range(SIZE - 1, -1, -1):  # DIB rows run bottom to top
        for x in range(SIZE):
            p = canvas.px[y][x]
            xor += bytes((p[2], p[1], p[0], p[3])) if p else bytes(4)
    mask = bytearray()
    for y in range(SIZE - 1, -1, -1):
        bits = 0
        for x in range(SIZE):
            bits = (bits << 1) | (0 if canvas.px[y][x] else 1)
        mask += struct.pack(">I", bits)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0,
                         len(xor) + len(mask), 0, 0, 0, 0)
    image = header + bytes(xor) + bytes(mask)
    icondir = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, hotspot[0], hotspot[1], len(image), 22)
    return icondir + entry + image


for name, draw in (("Around", around), ("Orbit", orbit), ("Move", move), ("Zoom", zoom)):
    canvas, hot = draw()
    with open(name + ".CUR", "wb") as f:
        f.write(cur_bytes(canvas, hot))
