#!/usr/bin/env python3
"""Checks the face pictures and the icons kept in the resources folder: the exact file
formats the program and Windows read, the transparent colour's place, and that each
picture shows what it should."""

import struct
import sys
import unittest
import zlib
from pathlib import Path

FOLDER = Path()

GLYPH_WIDTH = 82
GLYPH_HEIGHT = 88
GLYPH_ROW = 248
GLYPH_FILE_SIZE = 14 + 40 + GLYPH_ROW * GLYPH_HEIGHT
TRANSPARENT = (0, 0, 2)
# The part of a glyph the button shows, up look and down look together.
SEEN_COLUMNS = range(3, 77)
SEEN_ROWS = range(2, 84)


def luminance(pixel):
    r, g, b = pixel
    return 0.299 * r + 0.587 * g + 0.114 * b


def is_red(pixel):
    r, g, b = pixel
    return r >= 100 and g <= r // 3 and b <= r // 3


def bottom_up_pixels(data, offset, width, height, row_size):
    """Rows of (r, g, b), top row first, from bottom-up BGR rows."""
    rows = []
    for stored in range(height):
        start = offset + stored * row_size
        rows.append([(data[start + 3 * x + 2], data[start + 3 * x + 1], data[start + 3 * x])
                     for x in range(width)])
    rows.reverse()
    return rows


def read_png(data):
    """(width, height, rows of (r, g, b)) of an 8-bit RGB PNG; checks every chunk's CRC."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise AssertionError("not a PNG file")
    offset, chunks, packed = 8, [], b""
    header = None
    while offset < len(data):
        (length,) = struct.unpack_from(">I", data, offset)
        kind = data[offset + 4:offset + 8]
        body = data[offset + 8:offset + 8 + length]
        (crc,) = struct.unpack_from(">I", data, offset + 8 + length)
        if zlib.crc32(kind + body) != crc:
            raise AssertionError(f"bad CRC in chunk {kind!r}")
        chunks.append(kind)
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            packed += body
        offset += 12 + length
    if chunks[0] != b"IHDR" or chunks[-1] != b"IEND" or header is None:
        raise AssertionError(f"chunks out of order: {chunks}")
    width, height, depth, colour, _, _, interlace = header
    if (depth, colour, interlace) != (8, 2, 0):
        raise AssertionError(f"not plain 8-bit RGB: depth {depth}, colour {colour}, interlace {interlace}")
    raw = zlib.decompress(packed)
    stride = 3 * width
    if len(raw) != height * (stride + 1):
        raise AssertionError(f"{len(raw)} bytes of image data for {width} x {height}")
    rows, above = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 3] if i >= 3 else 0
            up_left = above[i - 3] if i >= 3 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + above[i]) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + above[i]) // 2) & 0xFF
            elif kind == 4:
                p = left + above[i] - up_left
                pa, pb, pc = abs(p - left), abs(p - above[i]), abs(p - up_left)
                predictor = left if pa <= pb and pa <= pc else above[i] if pb <= pc else up_left
                line[i] = (line[i] + predictor) & 0xFF
            elif kind != 0:
                raise AssertionError(f"row {y}: unknown filter {kind}")
        rows.append([tuple(line[3 * x:3 * x + 3]) for x in range(width)])
        above = line
    return width, height, rows


class Glyph:
    def __init__(self, name):
        self.name = name
        self.data = (FOLDER / name).read_bytes()
        self.rows = bottom_up_pixels(self.data, 54, GLYPH_WIDTH, GLYPH_HEIGHT, GLYPH_ROW)

    def seen(self, columns=SEEN_COLUMNS, rows=SEEN_ROWS):
        return [self.rows[y][x] for y in rows for x in columns]


class GlyphFormatTest(unittest.TestCase):
    NAMES = ("ExitFace.bmp", "AnswerFace.bmp")

    def test_headers(self):
        expected = {
            "file size": GLYPH_FILE_SIZE, "reserved": 0, "pixels at": 54,
            "header size": 40, "width": GLYPH_WIDTH, "height (positive: bottom-up)": GLYPH_HEIGHT,
            "planes": 1, "bits a pixel": 24, "compression": 0, "image size": GLYPH_ROW * GLYPH_HEIGHT,
            "pixels a metre across": 2835, "pixels a metre down": 2835,
            "colours used": 0, "important colours": 0,
        }
        for name in self.NAMES:
            data = Glyph(name).data
            with self.subTest(picture=name):
                self.assertEqual(len(data), GLYPH_FILE_SIZE)
                self.assertEqual(data[:2], b"BM")
                fields = struct.unpack_from("<IIIIiiHHIIiiII", data, 2)
                self.assertEqual(dict(zip(expected, fields)), expected)
                padding = [data[54 + row * GLYPH_ROW + 3 * GLYPH_WIDTH:54 + (row + 1) * GLYPH_ROW]
                           for row in range(GLYPH_HEIGHT)]
                self.assertEqual(set(padding), {b"\0\0"}, "row padding")

    def test_transparent_colour_only_in_margin(self):
        for name in self.NAMES:
            glyph = Glyph(name)
            with self.subTest(picture=name):
                self.assertEqual(glyph.rows[GLYPH_HEIGHT - 1][0], TRANSPARENT, "bottom-left pixel")
                inside = [(x, y) for y in range(2, GLYPH_HEIGHT - 2) for x in range(2, GLYPH_WIDTH - 2)
                          if glyph.rows[y][x] == TRANSPARENT]
                self.assertEqual(inside, [], "transparent pixels inside the margin")

    def test_dark_strips_top_and_left(self):
        for name in self.NAMES:
            glyph = Glyph(name)
            strip = [glyph.rows[y][x] for y in range(GLYPH_HEIGHT) for x in range(GLYPH_WIDTH)
                     if x < 2 or y < 2]
            with self.subTest(picture=name):
                self.assertLessEqual(max(max(pixel) for pixel in strip), 16)
                # The strip stops at the margin: the seen part starts with the picture.
                self.assertGreater(max(max(p) for p in glyph.seen(columns=range(3, 4))), 16)
                self.assertGreater(max(max(p) for p in glyph.seen(rows=range(2, 3))), 16)


class GlyphContentTest(unittest.TestCase):
    """Rough, but enough to catch a blank, swapped or recoloured picture."""

    def corners(self, glyph):
        return [glyph.rows[y][x] for x, y in ((4, 3), (76, 3), (4, 83), (76, 83))]

    def centre(self, glyph):
        return glyph.seen(columns=range(24, 58), rows=range(20, 64))

    def test_both_on_red(self):
        for name in GlyphFormatTest.NAMES:
            with self.subTest(picture=name):
                self.assertTrue(all(is_red(p) for p in self.corners(Glyph(name))))

    def test_exit_face_is_pale_with_dark_features(self):
        centre = self.centre(Glyph("ExitFace.bmp"))
        pale = [p for p in centre if min(p) >= 180 and max(p) - min(p) <= 40]
        dark = [p for p in centre if luminance(p) < 60]
        self.assertGreater(len(pale) / len(centre), 0.3, "pale skin and teeth")
        self.assertGreater(len(dark) / len(centre), 0.05, "eyes, brows and mouth")

    def test_answer_face_is_dim_low_contrast_grey(self):
        centre = self.centre(Glyph("AnswerFace.bmp"))
        levels = [luminance(p) for p in centre]
        mean = sum(levels) / len(levels)
        spread = (sum((level - mean) ** 2 for level in levels) / len(levels)) ** 0.5
        self.assertTrue(60 <= mean <= 150, f"mean level {mean:.0f}")
        self.assertLess(spread, 20, "contrast")
        self.assertGreater(spread, 3, "grain")
        self.assertLessEqual(max(max(p) - min(p) for p in centre), 16, "grey")


class IconTest(unittest.TestCase):
    def read_ico(self):
        data = (FOLDER / "MainIcon.ico").read_bytes()
        self.assertEqual(struct.unpack_from("<3H", data), (0, 1, 1), "an icon file of one image")
        width, height, colours, reserved, planes, bits, size, at = struct.unpack_from("<4B2HII", data, 6)
        self.assertEqual((width, height, colours, reserved, planes, bits), (32, 32, 0, 0, 1, 24))
        self.assertEqual((at, at + size), (22, len(data)))
        header = struct.unpack_from("<IiiHHI", data, at)
        self.assertEqual(header, (40, 32, 64, 1, 24, 0), "colour rows and mask rows")
        colours_at = at + 40
        mask_at = colours_at + 32 * 32 * 3
        self.assertEqual(len(data) - mask_at, 32 * 4, "mask size")
        return data, bottom_up_pixels(data, colours_at, 32, 32, 32 * 3), data[mask_at:]

    def test_icon_file(self):
        _, rows, mask = self.read_ico()
        self.assertEqual(set(mask), {0}, "every pixel opaque")
        self.assertTrue(all(is_red(rows[y][x]) for x, y in ((0, 0), (31, 0), (0, 31), (31, 31))))
        middle = [rows[y][x] for y in range(8, 24) for x in range(8, 24)]
        self.assertGreater(sum(min(p) >= 170 for p in middle) / len(middle), 0.3, "a pale face")

    def test_window_and_installed_icons_are_the_same_picture(self):
        _, rows, _ = self.read_ico()
        width, height, png_rows = read_png((FOLDER / "MainIcon.png").read_bytes())
        self.assertEqual((width, height), (32, 32))
        self.assertEqual(png_rows, rows)
        bitmap = (FOLDER / "MainIcon.bmp").read_bytes()
        self.assertEqual(bitmap[:2], b"BM")
        self.assertEqual(struct.unpack_from("<IiiHHI", bitmap, 14), (40, 32, 32, 1, 24, 0), "bottom-up, 24 bits")
        self.assertEqual(bottom_up_pixels(bitmap, 54, 32, 32, 32 * 3), rows)

    def test_theme_icons(self):
        for size in (16, 22, 24, 48, 64, 128, 256):
            with self.subTest(size=size):
                width, height, rows = read_png((FOLDER / f"icons/zhutkomer-{size}.png").read_bytes())
                self.assertEqual((width, height), (size, size))
                self.assertTrue(is_red(rows[0][0]) and is_red(rows[-1][-1]))
                middle = rows[size // 2][size // 4:3 * size // 4]
                self.assertTrue(any(min(p) >= 170 for p in middle), "a pale face")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(f"usage: {sys.argv[0]} RESOURCES_FOLDER [unittest options]")
    FOLDER = Path(sys.argv[1])
    unittest.main(argv=[sys.argv[0], "-v", *sys.argv[2:]])
