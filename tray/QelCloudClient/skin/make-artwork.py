#!/usr/bin/env python3
"""Draws the tray program's skin images and icons (our own artwork) as
RGBA PNG files in this folder. Run it again after changing a picture; the
build embeds whatever PNG files lie here.

Shapes are drawn with 4 x 4 supersampling, so edges are smooth and the
files come out the same on every run."""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLES = 4

TITLE_BAND = (12, 125, 209)
BODY = (246, 246, 246)
FOOTER = (237, 238, 239)
WHITE = (255, 255, 255)


def write_png(name, width, height, pixels):
    """pixels: list of rows, each a list of (r, g, b, a)."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(os.path.join(HERE, name), "wb") as out:
        out.write(png)


def coverage(width, height, inside):
    """Fraction of each pixel for which inside(x, y) holds."""
    grid = []
    for y in range(height):
        row = []
        for x in range(width):
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    if inside(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES):
                        hits += 1
            row.append(hits / (SAMPLES * SAMPLES))
        grid.append(row)
    return grid


def near_segment(px, py, ax, ay, bx, by, half_width):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    cx, cy = ax + t * dx, ay + t * dy
    return (px - cx) ** 2 + (py - cy) ** 2 <= half_width * half_width


def in_circle(px, py, cx, cy, r):
    return (px - cx) ** 2 + (py - cy) ** 2 <= r * r


def cloud(px, py, scale, ox, oy):
    x, y = (px - ox) / scale, (py - oy) / scale
    return (in_circle(x, y, 0.30, 0.62, 0.22) or in_circle(x, y, 0.52, 0.45, 0.28)
            or in_circle(x, y, 0.74, 0.62, 0.20)
            or (0.30 <= x <= 0.74 and 0.55 <= y <= 0.82))


def mix(under, over, amount):
    return tuple(round(u + (o - u) * amount) for u, o in zip(under, over))


def glyph(width, height, colour, opacity, inside):
    cover = coverage(width, height, inside)
    return [[colour + (round(255 * opacity * c),) for c in row] for row in cover]


def background():
    width, height = 507, 357
    footer_top = 280
    art = coverage(160, 110, lambda x, y: cloud(x, y, 150, 5, -10))
    rows = []
    for y in range(height):
        base = TITLE_BAND if y <= 36 else (FOOTER if y >= footer_top else BODY)
        row = []
        for x in range(width):
            colour = base
            ax, ay = x - 173, y - 110
            if 0 <= ax < 160 and 0 <= ay < 110:
                colour = mix(colour, (214, 232, 248), art[ay][ax])
            row.append(colour + (255,))
        rows.append(row)
    return width, height, rows


def close_button(opacity):
    return glyph(24, 24, WHITE, opacity,
                 lambda x, y: near_segment(x, y, 7, 7, 17, 17, 0.9) or near_segment(x, y, 17, 7, 7, 17, 0.9))


def minimise_button(opacity):
    return glyph(24, 24, WHITE, opacity, lambda x, y: 7 <= x < 17 and 12 <= y < 14)


def autorun_box(ticked):
    border = (166, 166, 166)
    tick = (34, 160, 60)
    cover = coverage(17, 17, lambda x, y: near_segment(x, y, 4, 8.5, 7, 11.5, 1.0)
                     or near_segment(x, y, 7, 11.5, 13, 5, 1.0))
    rows = []
    for y in range(17):
        row = []
        for x in range(17):
            colour = border if x in (0, 16) or y in (0, 16) else WHITE
            if ticked and 0 < x < 16 and 0 < y < 16:
                colour = mix(colour, tick, cover[y][x])
            row.append(colour + (255,))
        rows.append(row)
    return rows


def icon(size, plate):
    radius = size * 0.2
    def in_plate(x, y):
        cx = min(max(x, radius), size - radius)
        cy = min(max(y, radius), size - radius)
        return in_circle(x, y, cx, cy, radius)
    plate_cover = coverage(size, size, in_plate)
    cloud_cover = coverage(size, size, lambda x, y: cloud(x, y, size * 0.8, size * 0.1, size * 0.05))
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            colour = mix(plate, WHITE, cloud_cover[y][x])
            row.append(colour + (round(255 * plate_cover[y][x]),))
        rows.append(row)
    return rows


def main():
    w, h, rows = background()
    write_png("149-background.png", w, h, rows)
    write_png("150-close.png", 24, 24, close_button(0.6))
    write_png("151-close-hover.png", 24, 24, close_button(1.0))
    write_png("152-minimise.png", 24, 24, minimise_button(0.6))
    write_png("135-minimise-hover.png", 24, 24, minimise_button(1.0))
    write_png("145-autorun-on.png", 17, 17, autorun_box(True))
    write_png("146-autorun-off.png", 17, 17, autorun_box(False))
    write_png("128-icon.png", 32, 32, icon(32, TITLE_BAND))
    write_png("130-icon-grey.png", 16, 16, icon(16, (128, 128, 128)))


if __name__ == "__main__":
    main()
