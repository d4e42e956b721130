"""The pictures of the icon library of the stand-in Windows folder.

Pixel art of our own, drawn on small canvases of RGBA tuples. Each icon is a
pair of drawings, 16 x 16 and 32 x 32; ICONS lists them in the library's
order, so that the position in the list is the icon's index.
"""

import math


TRANSPARENT = (0, 0, 0, 0)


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

    def diagonal(self, x1, y1, length, colour):
        """A 45 degree line down and to the right, both ends included."""
        for step in range(length):
            self.pixels[y1 + step][x1 + step] = colour

    def gradient(self, x1, y1, x2, y2, left, right):
        """Columns shading from the left colour to the right one."""
        span = max(1, x2 - x1)
        for x in range(x1, x2 + 1):
            t = (x - x1) / span
            colour = tuple(round(a + (b - a) * t) for a, b in zip(left, right))
            self.fill(x, y1, x, y2, colour + (255,))


# The default application window.
OUTLINE = (32, 32, 32, 255)
FRAME = (192, 192, 192, 255)
FRAME_LIGHT = (255, 255, 255, 255)
FRAME_DARK = (128, 128, 128, 255)
TITLE_LEFT = (0, 0, 128)
TITLE_RIGHT = (16, 132, 208)
CLIENT = (255, 255, 255, 255)
TEXT_LINE = (160, 160, 160, 255)
GLYPH = (0, 0, 0, 255)


def window_small():
    c = Canvas(16)
    c.outline(0, 1, 15, 14, OUTLINE)
    c.gradient(1, 2, 14, 5, TITLE_LEFT, TITLE_RIGHT)
    c.fill(11, 3, 13, 4, FRAME)  # the close box
    c.fill(1, 6, 14, 6, FRAME)
    c.fill(1, 7, 14, 13, CLIENT)
    c.fill(3, 9, 11, 9, TEXT_LINE)
    c.fill(3, 11, 8, 11, TEXT_LINE)
    return c


def window_large():
    c = Canvas(32)
    c.outline(1, 3, 30, 28, OUTLINE)
    # The raised frame of a window.
    c.outline(2, 4, 29, 27, FRAME)
    c.fill(2, 4, 29, 4, FRAME_LIGHT)
    c.fill(2, 4, 2, 27, FRAME_LIGHT)
    c.fill(29, 4, 29, 27, FRAME_DARK)
    c.fill(2, 27, 29, 27, FRAME_DARK)
    c.gradient(3, 5, 28, 11, TITLE_LEFT, TITLE_RIGHT)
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


# The folder: a tab at the top left over a body, lit from the top left.
FOLDER_EDGE = (136, 96, 0, 255)
FOLDER_LIGHT = (255, 240, 160, 255)
FOLDER = (248, 200, 48, 255)
FOLDER_SHADE = (200, 144, 0, 255)


def folder(c, tab_right, tab_top, body_top, bottom, right):
    """A folder whose tab spans 0..tab_right and whose body spans 0..right."""
    c.fill(1, tab_top, tab_right - 1, tab_top, FOLDER_EDGE)
    c.fill(tab_right, tab_top + 1, tab_right, body_top, FOLDER_EDGE)
    c.fill(tab_right, body_top, right - 1, body_top, FOLDER_EDGE)
    c.fill(0, tab_top + 1, 0, bottom - 1, FOLDER_EDGE)
    c.fill(right, body_top + 1, right, bottom - 1, FOLDER_EDGE)
    c.fill(1, bottom, right - 1, bottom, FOLDER_EDGE)
    c.fill(1, tab_top + 1, tab_right - 1, body_top, FOLDER)
    c.fill(1, body_top + 1, right - 1, bottom - 1, FOLDER)
    c.fill(1, tab_top + 1, tab_right - 1, tab_top + 1, FOLDER_LIGHT)
    c.fill(1, tab_top + 1, 1, bottom - 1, FOLDER_LIGHT)
    c.fill(1, body_top + 1, right - 1, body_top + 1, FOLDER_LIGHT)
    c.fill(right - 1, body_top + 2, right - 1, bottom - 1, FOLDER_SHADE)
    c.fill(2, bottom - 1, right - 1, bottom - 1, FOLDER_SHADE)


def folder_small():
    c = Canvas(16)
    folder(c, tab_right=6, tab_top=2, body_top=4, bottom=14, right=15)
    return c


def folder_large():
    c = Canvas(32)
    folder(c, tab_right=12, tab_top=4, body_top=8, bottom=28, right=31)
    return c


# The document: a white page whose top right corner is folded over.
PAGE_EDGE = (64, 64, 64, 255)
PAGE = (255, 255, 255, 255)
PAGE_FOLD = (200, 200, 200, 255)
PAGE_TEXT = (72, 104, 176, 255)


def page(c, left, top, right, bottom, fold):
    corner = right - fold
    c.fill(left, top, corner, top, PAGE_EDGE)
    c.fill(left, top, left, bottom, PAGE_EDGE)
    c.fill(left, bottom, right, bottom, PAGE_EDGE)
    c.fill(right, top + fold, right, bottom, PAGE_EDGE)
    c.fill(left + 1, top + 1, corner - 1, bottom - 1, PAGE)
    c.fill(corner, top + fold + 1, right - 1, bottom - 1, PAGE)
    # The fold: a triangle under the cut corner.
    c.diagonal(corner + 1, top + 1, fold, PAGE_EDGE)
    c.fill(corner, top, corner, top + fold, PAGE_EDGE)
    c.fill(corner, top + fold, right, top + fold, PAGE_EDGE)
    for row in range(1, fold - 1):
        c.fill(corner + 1, top + row + 1, corner + row, top + row + 1, PAGE_FOLD)


def document_small():
    c = Canvas(16)
    page(c, left=2, top=0, right=13, bottom=15, fold=4)
    c.fill(4, 3, 7, 3, PAGE_TEXT)
    for y, right in ((6, 11), (8, 11), (10, 11), (12, 8)):
        c.fill(4, y, right, y, PAGE_TEXT)
    return c


def document_large():
    c = Canvas(32)
    page(c, left=5, top=1, right=26, bottom=30, fold=7)
    c.fill(8, 5, 15, 6, PAGE_TEXT)
    for y, right in ((11, 23), (14, 23), (17, 23), (20, 23), (23, 23), (26, 17)):
        c.fill(8, y, right, y, PAGE_TEXT)
    return c


# The monitor: a grey case round a teal screen, on a stand.
CASE_EDGE = (48, 48, 48, 255)
CASE_LIGHT = (255, 255, 255, 255)
CASE = (192, 192, 192, 255)
CASE_SHADE = (128, 128, 128, 255)
SCREEN = (0, 128, 128, 255)
SCREEN_GLINT = (128, 224, 224, 255)


def monitor(c, right, case_bottom, screen_inset, stand_bottom, neck, foot):
    c.fill(1, 0, right - 1, 0, CASE_EDGE)
    c.fill(1, case_bottom, right - 1, case_bottom, CASE_EDGE)
    c.fill(0, 1, 0, case_bottom - 1, CASE_EDGE)
    c.fill(right, 1, right, case_bottom - 1, CASE_EDGE)
    c.fill(1, 1, right - 1, case_bottom - 1, CASE)
    c.fill(1, 1, right - 1, 1, CASE_LIGHT)
    c.fill(1, 1, 1, case_bottom - 1, CASE_LIGHT)
    c.fill(2, case_bottom - 1, right - 1, case_bottom - 1, CASE_SHADE)
    c.fill(right - 1, 2, right - 1, case_bottom - 1, CASE_SHADE)
    s = screen_inset
    c.outline(s, s, right - s, case_bottom - s, CASE_SHADE)
    c.fill(s + 1, s + 1, right - s - 1, case_bottom - s - 1, SCREEN)
    glint = max(1, (right - 2 * s) // 5)
    for step in range(glint):
        c.fill(s + 2 + step, s + 2, s + 2 + step, s + 1 + glint - step, SCREEN_GLINT)
    # The neck, then the foot it stands on.
    middle = right // 2
    c.fill(middle - neck, case_bottom + 1, middle - neck, stand_bottom - 2, CASE_EDGE)
    c.fill(middle + 1 + neck, case_bottom + 1, middle + 1 + neck, stand_bottom - 2, CASE_EDGE)
    c.fill(middle - neck + 1, case_bottom + 1, middle + neck, stand_bottom - 2, CASE_SHADE)
    c.outline(middle - foot, stand_bottom - 2, middle + 1 + foot, stand_bottom, CASE_EDGE)
    c.fill(middle - foot + 1, stand_bottom - 1, middle + foot, stand_bottom - 1, CASE)


def monitor_small():
    c = Canvas(16)
    monitor(c, right=15, case_bottom=11, screen_inset=2, stand_bottom=15, neck=1, foot=4)
    return c


def monitor_large():
    c = Canvas(32)
    monitor(c, right=31, case_bottom=23, screen_inset=3, stand_bottom=30, neck=3, foot=9)
    return c


# The gear: steel teeth round a hole, lit from the top left.
GEAR_EDGE = (56, 56, 72, 255)
GEAR_LIGHT = (232, 232, 240, 255)
GEAR = (176, 176, 192, 255)
GEAR_SHADE = (112, 112, 132, 255)

# At 16 pixels a computed gear turns ragged, so its outline is drawn by hand.
GEAR_SMALL = [
    "......####......",
    "......####......",
    "...##.####.##...",
    "..############..",
    "..############..",
    "...##########...",
    "######....######",
    "#####......#####",
    "#####......#####",
    "######....######",
    "...##########...",
    "..############..",
    "..############..",
    "...##.####.##...",
    "......####......",
    "......####......",
]


def gear_shape(side, outer, body, hole, half_width, teeth=8):
    """A disc with a hole and straight-sided teeth, sampled at pixel centres."""
    centre = side / 2
    rows = []
    for y in range(side):
        row = ""
        for x in range(side):
            dx, dy = x + 0.5 - centre, y + 0.5 - centre
            r = math.hypot(dx, dy)
            solid = hole < r <= body
            for k in range(teeth):
                angle = 2 * math.pi * k / teeth
                along = dx * math.cos(angle) + dy * math.sin(angle)
                across = dy * math.cos(angle) - dx * math.sin(angle)
                solid = solid or (r > hole and 0 < along <= outer and abs(across) <= half_width)
            row += "#" if solid else "."
        rows.append(row)
    return rows


def steel(rows):
    """Paints a shape: dark outline, lit inside its top left edges, shaded inside the others."""
    side = len(rows)
    c = Canvas(side)

    def solid(x, y):
        return 0 <= x < side and 0 <= y < side and rows[y][x] == "#"

    def edge(x, y):
        return solid(x, y) and not all(solid(x + dx, y + dy)
                                       for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))

    for y in range(side):
        for x in range(side):
            if not solid(x, y):
                continue
            if edge(x, y):
                colour = GEAR_EDGE
            elif edge(x - 1, y) or edge(x, y - 1):
                colour = GEAR_LIGHT
            elif edge(x + 1, y) or edge(x, y + 1):
                colour = GEAR_SHADE
            else:
                colour = GEAR
            c.pixels[y][x] = colour
    return c


def gear_small():
    return steel(GEAR_SMALL)


def gear_large():
    return steel(gear_shape(32, outer=15.6, body=11.0, hole=4.6, half_width=3.2))


ICONS = [
    (window_small, window_large),
    (folder_small, folder_large),
    (document_small, document_large),
    (monitor_small, monitor_large),
    (gear_small, gear_large),
]
