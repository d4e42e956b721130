#!/usr/bin/env python3
"""Draws the program's icon: a small bar of group cells with a mini launcher
column hanging under one of them.

Two pictures are drawn pixel by pixel, 16 x 16 and 32 x 32; the 48 and 256
pixel icons are those blown up three and eight times, so every size keeps
the crisp pixels of the bar itself. The PNG files hold nothing but the
image (no time stamp, no text, fixed compression), so a rerun gives the same
bytes. Run it from anywhere; it rewrites data/icons/hicolor/*/apps/qxbar.png,
which are committed: the build only installs them.
"""

import pathlib
import struct
import sys
import zlib

sys.dont_write_bytecode = True  # leave no cache in the source tree
from shell32_icons import Canvas  # noqa: E402

OUTLINE = (32, 32, 32, 255)
FACE = (192, 192, 192, 255)
LIGHT = (255, 255, 255, 255)
SHADOW = (128, 128, 128, 255)
CELL = (208, 240, 240, 255)  # the pale cells of a page
BLUE = (0, 0, 160, 255)
YELLOW = (240, 200, 32, 255)
GREEN = (0, 144, 64, 255)
RED = (200, 32, 32, 255)
ROW_TEXT = (160, 160, 160, 255)
COLUMN = (255, 255, 255, 255)


def raised(c, x1, y1, x2, y2):
    """A face-grey box with a light top and left and a dark bottom and right."""
    c.fill(x1, y1, x2, y2, FACE)
    c.fill(x1, y1, x2, y1, LIGHT)
    c.fill(x1, y1, x1, y2, LIGHT)
    c.fill(x1, y2, x2, y2, SHADOW)
    c.fill(x2, y1, x2, y2, SHADOW)


def small():
    c = Canvas(16)
    c.outline(0, 1, 15, 9, OUTLINE)
    raised(c, 1, 2, 14, 8)
    for left, colour in ((2, BLUE), (6, YELLOW), (10, CELL)):
        c.fill(left, 3, left + 2, 7, CELL)
        c.fill(left, 4, left + 2, 6, colour)
    # The mini launcher of the second group, two rows.
    c.outline(5, 9, 10, 15, OUTLINE)
    c.fill(6, 10, 9, 14, COLUMN)
    c.fill(6, 11, 7, 11, GREEN)
    c.fill(6, 13, 7, 13, RED)
    c.fill(8, 11, 9, 11, ROW_TEXT)
    c.fill(8, 13, 9, 13, ROW_TEXT)
    return c


def large():
    c = Canvas(32)
    c.outline(0, 3, 31, 17, OUTLINE)
    raised(c, 1, 4, 30, 16)
    for left, colour in ((3, BLUE), (10, YELLOW), (17, CELL)):
        c.fill(left, 6, left + 5, 14, CELL)
        c.fill(left + 1, 8, left + 4, 12, colour)
    c.fill(25, 6, 28, 9, RED)  # the switches at the bar's right end
    c.fill(25, 11, 28, 14, BLUE)
    # The mini launcher of the second group: three rows of an icon and a title.
    c.outline(9, 17, 21, 31, OUTLINE)
    c.fill(10, 18, 20, 30, COLUMN)
    for top, colour in ((19, GREEN), (23, RED), (27, BLUE)):
        c.fill(11, top, 13, top + 2, colour)
        c.fill(15, top + 1, 19, top + 1, ROW_TEXT)
    return c


def enlarged(canvas, factor):
    out = Canvas(canvas.side * factor)
    for y, row in enumerate(canvas.pixels):
        for x, colour in enumerate(row):
            out.fill(x * factor, y * factor, x * factor + factor - 1, y * factor + factor - 1,
                     colour)
    return out


def png(canvas):
    """An RGBA PNG of the canvas: IHDR, one IDAT and IEND, nothing else."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    raw = b"".join(b"\0" + b"".join(bytes(pixel) for pixel in row) for row in canvas.pixels)
    header = struct.pack(">IIBBBBB", canvas.side, canvas.side, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    root = pathlib.Path(__file__).resolve().parent.parent / "data/icons/hicolor"
    pictures = {16: small(), 32: large()}
    pictures[48] = enlarged(pictures[16], 3)
    pictures[256] = enlarged(pictures[32], 8)
    for side, canvas in sorted(pictures.items()):
        target = root / f"{side}x{side}/apps/qxbar.png"
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(png(canvas))


if __name__ == "__main__":
    main()
