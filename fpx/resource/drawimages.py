#!/usr/bin/env python3
"""Draws the panel's pictures from a table (images.txt) and writes the resource file that lists them.

    drawimages.py TABLE OUTDIR QRC

Every picture is a flat shape in one colour on a transparent ground, optionally with a short label in a small
pixel font, drawn inside the margins its size may name; the PNG bytes depend only on the table, so a build always
yields the same files.
"""

import os
import struct
import sys
import zlib

# A 3 x 5 pixel font: five rows of three bits, top row first.
FONT = {
    "A": (2, 5, 7, 5, 5), "B": (6, 5, 6, 5, 6), "C": (3, 4, 4, 4, 3), "D": (6, 5, 5, 5, 6), "E": (7, 4, 6, 4, 7),
    "F": (7, 4, 6, 4, 4), "G": (3, 4, 5, 5, 3), "H": (5, 5, 7, 5, 5), "I": (7, 2, 2, 2, 7), "J": (1, 1, 1, 5, 2),
    "K": (5, 5, 6, 5, 5), "L": (4, 4, 4, 4, 7), "M": (5, 7, 7, 5, 5), "N": (6, 5, 5, 5, 5), "O": (2, 5, 5, 5, 2),
    "P": (6, 5, 6, 4, 4), "Q": (2, 5, 5, 6, 3), "R": (6, 5, 6, 5, 5), "S": (3, 4, 2, 1, 6), "T": (7, 2, 2, 2, 2),
    "U": (5, 5, 5, 5, 7), "V": (5, 5, 5, 5, 2), "W": (5, 5, 7, 7, 5), "X": (5, 5, 2, 5, 5), "Y": (5, 5, 2, 2, 2),
    "Z": (7, 1, 2, 4, 7), "0": (7, 5, 5, 5, 7), "1": (2, 6, 2, 2, 7), "2": (6, 1, 2, 4, 7), "3": (6, 1, 2, 1, 6),
    "4": (5, 5, 7, 1, 1), "5": (7, 4, 6, 1, 6), "6": (3, 4, 7, 5, 7), "7": (7, 1, 2, 2, 2), "8": (7, 5, 7, 5, 7),
    "9": (7, 5, 7, 1, 6),
}
WHITE = (255, 255, 255, 255)


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[(0, 0, 0, 0)] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.put(x, y, colour)

    def line(self, x0, y0, x1, y1, colour):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.put(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), colour)

    def text(self, label, colour):
        scale = 2 if len(label) * 8 - 2 <= self.width and 10 <= self.height else 1
        width = len(label) * 4 * scale - scale
        x0 = (self.width - width) // 2
        y0 = (self.height - 5 * scale) // 2
        for n, ch in enumerate(label.upper()):
            for row, bits in enumerate(FONT[ch]):
                for col in range(3):
                    if bits & (4 >> col):
                        self.rect(x0 + (n * 4 + col) * scale, y0 + row * scale,
                                  x0 + (n * 4 + col + 1) * scale, y0 + (row + 1) * scale, colour)

    def paste(self, other, x0, y0):
        for y, row in enumerate(other.pixels):
            for x, colour in enumerate(row):
                self.put(x0 + x, y0 + y, colour)

    def png(self):
        raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in self.pixels)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                + chunk(b"IEND", b""))


def draw(shape, width, height, colour, label):
    c = Canvas(width, height)
    w, h = width - 1, height - 1
    if shape == "tile":
        c.rect(0, 0, width, height, colour)
    elif shape == "chevron":
        c.line(1, 3, w - 1, h // 2, colour)
        c.line(w - 1, h // 2, 1, h - 3, colour)
    elif shape == "triangle":
        for y in range(height // 4, height * 3 // 4):
            inset = (y - height // 4) * width // height
            c.rect(inset, y, width - inset, y + 1, colour)
    elif shape == "check":
        c.line(0, h // 2, w // 3, h * 2 // 3, colour)
        c.line(w // 3, h * 2 // 3, w, h // 4, colour)
    elif shape == "pencil":
        c.line(w, 2, 0, h - 2, colour)
        c.line(w - 1, 2, 0, h - 3, colour)
    elif shape == "frame":
        for x0, y0, x1, y1 in ((0, 3, w, 3), (0, h - 3, w, h - 3), (0, 3, 0, h - 3), (w, 3, w, h - 3)):
            c.line(x0, y0, x1, y1, colour)
    elif shape in ("right", "left"):
        # A triangle pointing right or left, as tall as the picture.
        for y in range(height):
            reach = (min(y, h - y) * 2 * width + h // 2) // max(h, 1)
            if shape == "right":
                c.rect(0, y, min(reach, width), y + 1, colour)
            else:
                c.rect(width - min(reach, width), y, width, y + 1, colour)
    elif shape in ("lock", "unlock"):
        # A padlock, closed or with its shackle swung open; a large picture keeps its lower third for a text.
        top = height if height < 40 else height * 2 // 3
        bw, bh = max(width * 2 // 5, 6), max(top // 2, 4)
        bx, by = (width - bw) // 2, top - bh - max(top // 12, 1)
        c.rect(bx, by, bx + bw, by + bh, colour)
        sw, sy = max(bw * 2 // 3, 4), max(top // 10, 0)
        sx = (width - sw) // 2 if shape == "lock" else (width - sw) // 2 + sw // 2
        thick = max(bw // 8, 1)
        c.rect(sx, sy, sx + sw, sy + thick, colour)
        c.rect(sx, sy, sx + thick, by if shape == "lock" else by - bh // 3, colour)
        c.rect(sx + sw - thick, sy, sx + sw, by, colour)
    elif shape == "dot":
        r = min(width, height) / 2 - 1
        for y in range(height):
            for x in range(width):
                if (x + 0.5 - width / 2) ** 2 + (y + 0.5 - height / 2) ** 2 <= r * r:
                    c.put(x, y, colour)
    else:
        raise ValueError("unknown shape " + shape)
    if label:
        c.text(label, WHITE)
    return c


def size_of(text):
    """WxH, or WxH+L,T,R,B with the margins kept clear on the left, top, right and bottom."""
    dims, _, margins = text.partition("+")
    width, height = (int(v) for v in dims.split("x"))
    left, top, right, bottom = (int(v) for v in margins.split(",")) if margins else (0, 0, 0, 0)
    if left + right >= width or top + bottom >= height:
        raise ValueError("margins leave nothing of " + text)
    return width, height, (left, top, right, bottom)


def draw_within(shape, width, height, margins, colour, label):
    left, top, right, bottom = margins
    inner = draw(shape, width - left - right, height - top - bottom, colour, label)
    if margins == (0, 0, 0, 0):
        return inner
    picture = Canvas(width, height)
    picture.paste(inner, left, top)
    return picture


def colour_of(text):
    if len(text) != 7 or text[0] != "#":
        raise ValueError("colour is #rrggbb, not " + text)
    return (int(text[1:3], 16), int(text[3:5], 16), int(text[5:7], 16), 255)


def main(table, outdir, qrc):
    entries = []
    with open(table, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            if len(words) not in (4, 5):
                raise SystemExit("%s:%d: want PATH WxH SHAPE COLOUR [LABEL]" % (table, number))
            path, size, shape, colour = words[:4]
            width, height, margins = size_of(size)
            picture = draw_within(shape, width, height, margins, colour_of(colour), words[4] if len(words) == 5 else "")
            target = os.path.join(outdir, path)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            data = picture.png()
            # Rewritten only when it changes, so that rcc does not run for nothing.
            if not os.path.exists(target) or open(target, "rb").read() != data:
                with open(target, "wb") as out:
                    out.write(data)
            entries.append(path)
    lines = ['<!DOCTYPE RCC><RCC version="1.0">', "<qresource>"]
    base = os.path.dirname(os.path.abspath(qrc))
    lines += ['    <file alias="%s">%s</file>' % (p, os.path.relpath(os.path.join(outdir, p), base)) for p in entries]
    lines += ["</qresource>", "</RCC>", ""]
    text = "\n".join(lines)
    if not os.path.exists(qrc) or open(qrc, encoding="utf-8").read() != text:
        with open(qrc, "w", encoding="utf-8") as out:
            out.write(text)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    main(*sys.argv[1:])
