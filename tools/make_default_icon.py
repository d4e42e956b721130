#!/usr/bin/env python3
"""Draws the default application icon of the stand-in Windows folder.

The bar's group settings offer "icon 0 of system/Shell32.dll under the
Windows folder" as a group's default icon. On this desktop that file is an
icon file of our own (ICO content under the library's name): a small window
with a blue title bar, at 16 x 16 and 32 x 32, 32 bits a pixel with alpha.

Run it from anywhere; it rewrites data/windows/system/Shell32.dll. The build
only copies the committed file.
"""

import pathlib
import struct

TRANSPARENT = (0, 0, 0, 0)
OUTLINE = (32, 32, 32, 255)
FRAME = (192, 192, 192, 255)
FRAME_LIGHT = (255, 255, 255, 255)
FRAME_DARK = (128, 128, 128, 255)
TITLE_LEFT = (0, 0, 128)
TITLE_RIGHT = (16, 132, 208)
CLIENT = (255, 255, 255, 255)
TEXT_LINE = (160, 160, 160, 255)
GLYPH = (0, 0, 0, 255)


class Canvas:
    def __init__(self, side):
        self.side = side
        self.pixels = [[TRANSPARENT] * side for _ in range(side)]

    def fill(self, x1, y1, x2, y2, colour):
        """Fills the box with both corners included."""
        for y in range(y1, y2 + 1):
            for x in range(x1, x2 + 1):
                self.pixels[y][x] = colour

    def outline(self, x1, y1, x2, y2, colour):
        self.fill(x1, y1, x2, y1, colour)
        self.fill(x1, y2, x2, y2, colour)
        self.fill(x1, y1, x1, y2, colour)
        self.fill(x2, y1, x2, y2, colour)

    def title_bar(self, x1, y1, x2, y2):
        """The blue of an active title bar, dark at the left, light at the right."""
        span = max(1, x2 - x1)
        for x in range(x1, x2 + 1):
            t = (x - x1) / span
            colour = tuple(round(a + (b - a) * t) for a, b in zip(TITLE_LEFT, TITLE_RIGHT))
            self.fill(x, y1, x, y2, colour + (255,))


def draw_small():
    c = Canvas(16)
    c.outline(0, 1, 15, 14, OUTLINE)
    c.title_bar(1, 2, 14, 5)
    c.fill(11, 3, 13, 4, FRAME)  # the close box
    c.fill(1, 6, 14, 6, FRAME)
    c.fill(1, 7, 14, 13, CLIENT)
    c.fill(3, 9, 11, 9, TEXT_LINE)
    c.fill(3, 11, 8, 11, TEXT_LINE)
    return c


def draw_large():
    c = Canvas(32)
    c.outline(1, 3, 30, 28, OUTLINE)
    # The raised frame of a window.
    c.outline(2, 4, 29, 27, FRAME)
    c.fill(2, 4, 29, 4, FRAME_LIGHT)
    c.fill(2, 4, 2, 27, FRAME_LIGHT)
    c.fill(29, 4, 29, 27, FRAME_DARK)
    c.fill(2, 27, 29, 27, FRAME_DARK)
    c.title_bar(3, 5, 28, 11)
    # Minimise, maximise and close boxes with their glyphs.
    for left in (13, 18, 23):
        c.fill(left, 6, left + 4, 10, FRAME)
    c.fill(14, 9, 15, 9, GLYPH)
    c.outline(19, 7, 21, 9, GLYPH)
    for x, y in ((24, 7), (26, 7), (25, 8), (24, 9), (26, 9)):
        c.fill(x, y, x, y, GLYPH)
    c.fill(3, 12, 28, 13, FRAME)  # menu strip
    c.fill(4, 12, 6, 12, TEXT_LINE)
    c.fill(9, 12, 11, 12, TEXT_LINE)
    c.fill(3, 14, 28, 26, CLIENT)
    c.outline(3, 14, 28, 26, FRAME_DARK)
    for y, right in ((17, 22), (20, 25), (23, 17)):
        c.fill(6, y, right, y, TEXT_LINE)
    return c


def dib(canvas):
    """A bitmap image of an icon: header, bottom-up BGRA rows, AND mask."""
    side = canvas.side
    mask_stride = (side + 31) // 32 * 4
    header = struct.pack("<IiiHHIIiiII", 40, side, 2 * side, 1, 32, 0,
                         side * side * 4 + side * mask_stride, 0, 0, 0, 0)
    colour = bytearray()
    mask = bytearray()
    for row in reversed(canvas.pixels):
        bits = bytearray(mask_stride)
        for x, (r, g, b, a) in enumerate(row):
            colour += bytes((b, g, r, a))
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(colour) + bytes(mask)


def ico(canvases):
    images = [dib(c) for c in canvases]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for canvas, image in zip(canvases, images):
        out += struct.pack("<BBBBHHII", canvas.side % 256, canvas.side % 256, 0, 0, 1, 32,
                           len(image), offset)
        offset += len(image)
    return out + b"".join(images)


def main():
    target = pathlib.Path(__file__).resolve().parent.parent / "data/windows/system/Shell32.dll"
    target.parent.mkdir(parents=True, exist_ok=True)
    target.write_bytes(ico([draw_small(), draw_large()]))


if __name__ == "__main__":
    main()
