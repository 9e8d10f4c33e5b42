#!/usr/bin/env python3
# SPDX-FileCopyrightText: The Quarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Draws Quarvel's built-in pictures and writes them next to this script.

    python3 resources/draw_pictures.py

Writes stop.bmp, clear.bmp, undo.bmp, redo.bmp, about.bmp, icon-16.png ...
icon-256.png and icon.svg. Only the standard library is used, and the output is
byte-for-byte repeatable, so the committed files can always be remade and diffed.

The small pictures are pixel art: every shape is placed on whole pixels so
they stay crisp. The icon sizes from 48 up are drawn from vector shapes with
supersampling, which is also what icon.svg is written from.
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# Colours shared by several pictures.
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
RED = (255, 0, 0)
MAROON = (128, 0, 0)
YELLOW = (255, 255, 0)
GREEN = (0, 128, 0)
MAGENTA = (255, 0, 255)


# ---------------------------------------------------------------------------
# A pixel canvas with a few drawing primitives. Rows run top-down here; the
# BMP writer flips them. Coordinates of a pixel's centre are (x + 0.5, y + 0.5).

class Canvas:
    def __init__(self, width, height, fill):
        self.width = width
        self.height = height
        self.rows = [[fill] * width for _ in range(height)]

    def inside(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height

    def get(self, x, y):
        return self.rows[y][x]

    def put(self, x, y, colour):
        if self.inside(x, y):
            self.rows[y][x] = colour

    def points(self, pts, colour):
        for x, y in pts:
            self.put(x, y, colour)

    def rect(self, x0, y0, x1, y1, colour):
        """Fills the rectangle with corners (x0, y0) and (x1, y1), inclusive."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, colour)

    def line(self, x0, y0, x1, y1, colour):
        """One-pixel line, Bresenham, both ends included."""
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx = 1 if x0 < x1 else -1
        sy = 1 if y0 < y1 else -1
        err = dx + dy
        while True:
            self.put(x0, y0, colour)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def region(self, test, colour):
        """Paints every pixel whose centre passes test(cx, cy)."""
        for y in range(self.height):
            for x in range(self.width):
                if test(x + 0.5, y + 0.5):
                    self.rows[y][x] = colour

    def disc(self, cx, cy, r, colour):
        self.region(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour)

    def polygon(self, pts, colour):
        self.region(lambda x, y: in_polygon(pts, x, y), colour)


def in_polygon(pts, x, y):
    """Even-odd rule: count crossings of a ray towards +x."""
    inside = False
    n = len(pts)
    for i in range(n):
        (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % n]
        if (y0 > y) != (y1 > y):
            if x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                inside = not inside
    return inside


# ---------------------------------------------------------------------------
# File writers.

def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def bmp(width, height, bpp, palette, pixel_rows):
    """A Windows BMP with a 40-byte info header, uncompressed, bottom-up.

    pixel_rows are the packed pixel bytes of each row, top row first.
    """
    stride = (width * bpp + 31) // 32 * 4
    body = b"".join(row.ljust(stride, b"\0") for row in reversed(pixel_rows))
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    offset = 14 + 40 + len(table)
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(body), 0, 0, offset)
    info_header = struct.pack(
        "<IiiHHIIiiII",
        40, width, height, 1, bpp, 0, len(body),
        2835, 2835,  # 72 dpi
        len(palette), 0,
    )
    return file_header + info_header + table + body


def bmp24(canvas):
    rows = [bytes(v for r, g, b in row for v in (b, g, r)) for row in canvas.rows]
    return bmp(canvas.width, canvas.height, 24, [], rows)


def bmp8(canvas, colours):
    """8-bit BMP; colours lists the used colours in table order, the rest of
    the 256-entry table is black."""
    palette = list(colours) + [BLACK] * (256 - len(colours))
    index = {c: i for i, c in enumerate(colours)}
    rows = [bytes(index[c] for c in row) for row in canvas.rows]
    return bmp(canvas.width, canvas.height, 8, palette, rows)


def png_rgba(canvas):
    """PNG, 8-bit RGBA. Canvas pixels are (r, g, b, a) or None for clear."""
    def chunk(kind, data):
        crc = zlib.crc32(kind + data)
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", crc)

    raw = b"".join(
        b"\0" + bytes(v for px in row for v in (px or (0, 0, 0, 0)))
        for row in canvas.rows
    )
    header = struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def opaque(canvas):
    """Turns an RGB canvas with None for holes into an RGBA one."""
    out = Canvas(canvas.width, canvas.height, None)
    out.rows = [[None if c is None else c + (255,) for c in row] for row in canvas.rows]
    return out


# ---------------------------------------------------------------------------
# Stop button: a stop sign.

SHADOW = (4, 4, 4)

# Block capitals, 5 by 7; drawn at twice the size so the strokes are two
# pixels thick and read well when the button is small.
FONT = {
    "S": [".####",
          "#....",
          "#....",
          ".###.",
          "....#",
          "....#",
          "####."],
    "T": ["#####",
          "..#..",
          "..#..",
          "..#..",
          "..#..",
          "..#..",
          "..#.."],
    "O": [".###.",
          "#...#",
          "#...#",
          "#...#",
          "#...#",
          "#...#",
          ".###."],
    "P": ["####.",
          "#...#",
          "#...#",
          "####.",
          "#....",
          "#....",
          "#...."],
}


def text(canvas, word, left, top, scale, gap, colour):
    x = left
    for ch in word:
        for gy, line in enumerate(FONT[ch]):
            for gx, mark in enumerate(line):
                if mark == "#":
                    canvas.rect(x + gx * scale, top + gy * scale,
                                x + gx * scale + scale - 1, top + gy * scale + scale - 1,
                                colour)
        x += len(FONT[ch][0]) * scale + gap


def octagon(cx, cy, r):
    """Regular octagon with inner radius r and horizontal top and bottom edges."""
    diagonal = r * math.sqrt(2)
    return lambda x, y: (abs(x - cx) <= r and abs(y - cy) <= r
                         and abs(x - cx) + abs(y - cy) <= diagonal)


def draw_stop():
    c = Canvas(64, 64, MAGENTA)
    cx = cy = 30.5  # leaves room for the shadow at the lower right
    c.region(octagon(cx + 2, cy + 2, 29), SHADOW)
    c.region(octagon(cx, cy, 29), RED)
    c.region(octagon(cx, cy, 28), WHITE)
    c.region(octagon(cx, cy, 26), RED)
    # Four 10-pixel letters with 2-pixel gaps: 46 pixels, centred.
    text(c, "STOP", left=8, top=24, scale=2, gap=2, colour=WHITE)
    return c


# ---------------------------------------------------------------------------
# Clear button: a bold red X.

X_LIGHT = (204, 0, 0)
X_DARK = (128, 0, 0)
X_SHINE = (232, 40, 40)
X_SHADOW = (128, 128, 128)
X_SHADOW_SOFT = (192, 192, 192)


def shaded(body, light, dark, shine):
    """A 64-pixel picture on white of the shape whose pixel centres pass
    body(x, y), lit from the upper left: a dark rim where the shape ends
    towards the lower right, a brighter rim on the opposite side, and a grey
    shadow two pixels down and to the right."""
    c = Canvas(64, 64, WHITE)
    mask = [[body(x + 0.5, y + 0.5) for x in range(64)] for y in range(64)]

    def on(x, y):
        return 0 <= x < 64 and 0 <= y < 64 and mask[y][x]

    for y in range(64):
        for x in range(64):
            if on(x, y):
                if not (on(x + 1, y) and on(x, y + 1) and on(x + 1, y + 1)):
                    colour = dark
                elif not (on(x - 1, y) and on(x, y - 1)):
                    colour = shine
                else:
                    colour = light
                c.put(x, y, colour)
            elif on(x - 2, y - 2):
                c.put(x, y, X_SHADOW)
            elif on(x - 1, y - 1):
                c.put(x, y, X_SHADOW_SOFT)
    return c


def draw_clear():
    # The X fills the box (8, 5)-(54, 58) in pixel-edge coordinates; the
    # shadow adds two pixels down and to the right, up to column 55, row 59.
    left, top, right, bottom = 8.0, 5.0, 54.0, 58.0
    half_width = 6.0
    length = math.hypot(right - left, bottom - top)
    ux, uy = (right - left) / length, (bottom - top) / length

    def body(x, y):
        if not (left <= x <= right and top <= y <= bottom):
            return False
        # Distance from the two diagonals of the box.
        d1 = abs((x - left) * uy - (y - top) * ux)
        d2 = abs((x - right) * uy + (y - top) * ux)
        return min(d1, d2) <= half_width

    return shaded(body, X_LIGHT, X_DARK, X_SHINE)


# ---------------------------------------------------------------------------
# Undo and redo buttons: a thick curved arrow, pointing left for undo; redo
# is its mirror image (the shape is mirrored, the light still comes from the
# upper left).

ARROW_LIGHT = (0, 96, 224)
ARROW_DARK = (0, 40, 128)
ARROW_SHINE = (64, 150, 255)


def arrow_body(mirrored):
    # A band round (cx, cy) from the top of the ring clockwise to 70 degrees
    # below the right, with the head on the top end pointing left; the whole
    # arrow fills (11, 5)-(57, 56), its shadow reaches column 59, row 58.
    cx, cy = 36.0, 36.0
    inner, outer = 9.0, 21.0
    head = [(37.0, 5.0), (37.0, 37.0), (11.0, 21.0)]
    tail = math.radians(-70)

    def body(x, y):
        if mirrored:
            x = 64 - x
        if in_polygon(head, x, y):
            return True
        r = math.hypot(x - cx, y - cy)
        if not inner <= r <= outer:
            return False
        angle = math.atan2(cy - y, x - cx)  # upwards is positive
        return tail <= angle <= math.pi / 2

    return body


def draw_arrow(mirrored):
    return shaded(arrow_body(mirrored), ARROW_LIGHT, ARROW_DARK, ARROW_SHINE)


# ---------------------------------------------------------------------------
# About box: a child's drawing of a sunny day.

def stick_figure(c, x, foot_y, colour):
    """Stick figure whose left foot lands on (x - 3, foot_y)."""
    head_y = foot_y - 10
    c.points([(x - 1, head_y - 1), (x, head_y - 1), (x + 1, head_y - 1),
              (x - 2, head_y), (x + 2, head_y),
              (x - 2, head_y + 1), (x + 2, head_y + 1),
              (x - 1, head_y + 2), (x, head_y + 2), (x + 1, head_y + 2)], colour)
    c.line(x, head_y + 3, x, foot_y - 4, colour)           # body
    c.line(x - 3, head_y + 5, x + 3, head_y + 5, colour)    # arms
    c.line(x, foot_y - 4, x - 3, foot_y, colour)            # legs
    c.line(x, foot_y - 4, x + 3, foot_y, colour)


def draw_about():
    c = Canvas(32, 32, WHITE)
    # Sun in the corner, with red dots around it like little rays.
    c.disc(3.5, 3.5, 4.2, YELLOW)
    c.points([(9, 1), (9, 5), (8, 8), (5, 9), (1, 9)], RED)

    # House: walls, pointed roof, window in the gable, two windows, a door.
    c.rect(10, 17, 20, 29, MAROON)
    c.polygon([(7.5, 17.5), (15.5, 9), (23.5, 17.5)], MAROON)
    c.rect(14, 13, 16, 14, BLACK)
    c.rect(12, 19, 13, 21, BLACK)
    c.rect(17, 19, 18, 21, BLACK)
    c.rect(14, 24, 16, 29, BLACK)

    # Tree on the right: trunk, then the big crown over its top.
    c.rect(26, 18, 28, 29, MAROON)
    c.disc(27.5, 13.5, 4.6, GREEN)

    # Stick figure; its left foot is the bottom-left pixel.
    stick_figure(c, 3, 31, BLACK)
    return c


# ---------------------------------------------------------------------------
# Application icon: house, tree, sun and (from 32 pixels up) a stick figure.

ICON_SUN = (255, 214, 0)
ICON_SUN_EDGE = (230, 140, 0)
ICON_HOUSE = (150, 10, 10)
ICON_ROOF = (110, 0, 0)
ICON_EDGE = (70, 0, 0)
ICON_WINDOW = (255, 236, 150)
ICON_CROWN = (20, 150, 30)
ICON_CROWN_EDGE = (0, 90, 10)
ICON_TRUNK = (110, 60, 20)
ICON_FIGURE = (20, 20, 20)


def draw_icon16():
    c = Canvas(16, 16, None)
    c.disc(2.5, 2.5, 2.75, ICON_SUN)
    # Tree first, so the house's roof corner overlaps it.
    c.rect(13, 11, 14, 15, ICON_TRUNK)
    c.disc(13.5, 8.5, 2.6, ICON_CROWN)
    # House.
    c.polygon([(1.5, 9), (6.5, 3.5), (11.5, 9)], ICON_ROOF)
    c.rect(3, 9, 9, 15, ICON_HOUSE)
    c.rect(4, 11, 5, 12, ICON_WINDOW)
    c.rect(7, 12, 8, 15, ICON_WINDOW)
    return opaque(c)


def outlined(c, colour, edge):
    """Gives every pixel of the given colour that touches a pixel of another
    colour (or the edge of the picture) the edge colour."""
    marks = []
    for y in range(c.height):
        for x in range(c.width):
            if c.get(x, y) != colour:
                continue
            for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                if not c.inside(nx, ny) or c.get(nx, ny) != colour:
                    marks.append((x, y))
                    break
    c.points(marks, edge)


def draw_icon32():
    c = Canvas(32, 32, None)
    c.disc(5, 5, 5.2, ICON_SUN)
    outlined(c, ICON_SUN, ICON_SUN_EDGE)

    c.rect(26, 20, 28, 30, ICON_TRUNK)
    c.disc(27, 14.5, 5.2, ICON_CROWN)
    outlined(c, ICON_CROWN, ICON_CROWN_EDGE)

    c.polygon([(7, 17.5), (16, 8), (25, 17.5)], ICON_ROOF)
    c.rect(9, 17, 22, 30, ICON_HOUSE)
    outlined(c, ICON_ROOF, ICON_EDGE)
    outlined(c, ICON_HOUSE, ICON_EDGE)
    c.rect(11, 19, 13, 21, ICON_WINDOW)
    c.rect(18, 19, 20, 21, ICON_WINDOW)
    c.rect(14, 24, 17, 29, ICON_WINDOW)

    stick_figure(c, 3, 30, ICON_FIGURE)
    return opaque(c)


# Vector form of the same scene on a 256-unit square, for the larger icons
# and icon.svg. Each shape: ("circle", colour, cx, cy, r),
# ("ring", colour, cx, cy, r, width), ("polygon", colour, points) or
# ("line", colour, width, x0, y0, x1, y1); later shapes cover earlier ones.
# Outlines are drawn as bigger shapes underneath. Only shapes that plain
# SVG Tiny draws (no masks, no filters), so Qt's SVG renderer shows it right.

def icon_shapes():
    shapes = []

    def outlined_polygon(fill, edge, width, pts):
        shapes.append(("polygon", edge, pts))
        n = len(pts)
        for i in range(n):
            (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % n]
            shapes.append(("line", edge, width, x0, y0, x1, y1))
        shapes.append(("polygon", fill, inset(pts, width / 2)))

    # Sun with short rays.
    sx, sy = 54, 54
    for k in range(8):
        a = k * math.pi / 4 + math.pi / 8
        shapes.append(("line", ICON_SUN_EDGE, 10, sx + 38 * math.cos(a), sy + 38 * math.sin(a),
                       sx + 48 * math.cos(a), sy + 48 * math.sin(a)))
    shapes.append(("circle", ICON_SUN_EDGE, sx, sy, 32))
    shapes.append(("circle", ICON_SUN, sx, sy, 26))

    # Tree.
    outlined_polygon(ICON_TRUNK, ICON_EDGE, 8, [(202, 150), (226, 150), (226, 240), (202, 240)])
    shapes.append(("circle", ICON_CROWN_EDGE, 214, 118, 40))
    shapes.append(("circle", ICON_CROWN, 214, 118, 33))

    # House: walls, roof, windows and door.
    outlined_polygon(ICON_HOUSE, ICON_EDGE, 10, [(80, 136), (184, 136), (184, 240), (80, 240)])
    outlined_polygon(ICON_ROOF, ICON_EDGE, 10, [(62, 144), (132, 72), (202, 144)])
    outlined_polygon(ICON_WINDOW, ICON_EDGE, 6, [(96, 158), (122, 158), (122, 184), (96, 184)])
    outlined_polygon(ICON_WINDOW, ICON_EDGE, 6, [(142, 158), (168, 158), (168, 184), (142, 184)])
    outlined_polygon(ICON_WINDOW, ICON_EDGE, 6, [(118, 198), (146, 198), (146, 240), (118, 240)])

    # Stick figure.
    w = 9
    shapes += [
        ("ring", ICON_FIGURE, 30, 166, 10, w),        # head
        ("line", ICON_FIGURE, w, 30, 178, 30, 214),   # body
        ("line", ICON_FIGURE, w, 12, 186, 48, 198),   # arms
        ("line", ICON_FIGURE, w, 30, 214, 14, 242),   # legs
        ("line", ICON_FIGURE, w, 30, 214, 46, 242),
    ]
    return shapes


def inset(pts, d):
    """Moves each edge of a convex, clockwise-on-screen polygon inwards by d."""
    n = len(pts)
    lines = []
    for i in range(n):
        (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % n]
        length = math.hypot(x1 - x0, y1 - y0)
        nx, ny = -(y1 - y0) / length, (x1 - x0) / length  # inward normal
        lines.append((x0 + nx * d, y0 + ny * d, x1 - x0, y1 - y0))
    out = []
    for i in range(n):
        ax, ay, adx, ady = lines[i - 1]
        bx, by, bdx, bdy = lines[i]
        t = ((bx - ax) * bdy - (by - ay) * bdx) / (adx * bdy - ady * bdx)
        out.append((ax + adx * t, ay + ady * t))
    return out


def shape_test(shape):
    """Returns (test(x, y), bounding box) for a shape in 256-unit coordinates."""
    kind = shape[0]
    if kind == "circle":
        _, _, cx, cy, r = shape
        return (lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r,
                (cx - r, cy - r, cx + r, cy + r))
    if kind == "ring":
        _, _, cx, cy, r, width = shape
        h = width / 2
        return (lambda x, y: abs(math.hypot(x - cx, y - cy) - r) <= h,
                (cx - r - h, cy - r - h, cx + r + h, cy + r + h))
    if kind == "polygon":
        pts = shape[2]
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        return (lambda x, y: in_polygon(pts, x, y), (min(xs), min(ys), max(xs), max(ys)))
    _, _, width, x0, y0, x1, y1 = shape
    h = width / 2
    dx, dy = x1 - x0, y1 - y0
    ll = dx * dx + dy * dy

    def test(x, y):  # a capsule: round ends, like SVG's round line caps
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / ll)) if ll else 0.0
        return (x - x0 - t * dx) ** 2 + (y - y0 - t * dy) ** 2 <= h * h
    return test, (min(x0, x1) - h, min(y0, y1) - h, max(x0, x1) + h, max(y0, y1) + h)


def render_icon(size, samples=4):
    """Renders the vector icon with samples x samples points per pixel."""
    n = size * samples
    scale = 256 / n
    grid = [[None] * n for _ in range(n)]
    for shape in icon_shapes():
        test, (bx0, by0, bx1, by1) = shape_test(shape)
        colour = shape[1]
        for j in range(max(0, int(by0 / scale)), min(n, int(by1 / scale) + 1)):
            y = (j + 0.5) * scale
            row = grid[j]
            for i in range(max(0, int(bx0 / scale)), min(n, int(bx1 / scale) + 1)):
                if test((i + 0.5) * scale, y):
                    row[i] = colour

    c = Canvas(size, size, None)
    for y in range(size):
        for x in range(size):
            hits = [grid[y * samples + j][x * samples + i]
                    for j in range(samples) for i in range(samples)]
            hits = [h for h in hits if h is not None]
            if hits:
                # Average the covered samples; coverage becomes alpha.
                rgb = tuple(round(sum(h[k] for h in hits) / len(hits)) for k in range(3))
                c.put(x, y, rgb + (round(255 * len(hits) / samples ** 2),))
    return c


def icon_svg():
    def hexc(c):
        return "#%02x%02x%02x" % c

    def num(v):
        return ("%.2f" % v).rstrip("0").rstrip(".")

    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" '
             'viewBox="0 0 256 256">']
    for s in icon_shapes():
        if s[0] == "circle":
            _, colour, cx, cy, r = s
            parts.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/>'
                         % (num(cx), num(cy), num(r), hexc(colour)))
        elif s[0] == "ring":
            _, colour, cx, cy, r, width = s
            parts.append('<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" '
                         'stroke-width="%s"/>'
                         % (num(cx), num(cy), num(r), hexc(colour), num(width)))
        elif s[0] == "polygon":
            pts = " ".join("%s,%s" % (num(x), num(y)) for x, y in s[2])
            parts.append('<polygon points="%s" fill="%s"/>' % (pts, hexc(s[1])))
        else:
            _, colour, width, x0, y0, x1, y1 = s
            parts.append('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" '
                         'stroke-width="%s" stroke-linecap="round"/>'
                         % (num(x0), num(y0), num(x1), num(y1), hexc(colour), num(width)))
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def main():
    write("stop.bmp", bmp8(draw_stop(), [MAGENTA, RED, WHITE, SHADOW]))
    write("clear.bmp", bmp24(draw_clear()))
    write("undo.bmp", bmp24(draw_arrow(mirrored=False)))
    write("redo.bmp", bmp24(draw_arrow(mirrored=True)))
    write("about.bmp", bmp24(draw_about()))
    write("icon-16.png", png_rgba(draw_icon16()))
    write("icon-32.png", png_rgba(draw_icon32()))
    for size in (48, 64, 128, 256):
        write("icon-%d.png" % size, png_rgba(render_icon(size)))
    write("icon.svg", icon_svg().encode("ascii"))


if __name__ == "__main__":
    main()
