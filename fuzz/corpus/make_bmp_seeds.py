#!/usr/bin/env python3
"""Writes the seed inputs of BitmapReaderFuzz: Glyph.Data values, that is a 4-byte
little-endian count followed by a 24-bit bottom-up bitmap file, drawn here from a
simple gradient. The 82 x 88 one is accepted, the 2 x 2 one is refused for its size."""

import pathlib
import struct


def glyph(width, height):
    row_bytes = (width * 3 + 3) // 4 * 4
    pixels = bytearray()
    for file_row in range(height):
        y = height - 1 - file_row
        for x in range(width):
            pixels += bytes(((x + y) % 256, y * 2 % 256, x * 3 % 256))  # blue, green, red
        pixels += bytes(row_bytes - width * 3)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    size = 14 + len(info) + len(pixels)
    file = b'BM' + struct.pack('<IHHI', size, 0, 0, 14 + len(info)) + info + pixels
    return struct.pack('<I', len(file)) + file


here = pathlib.Path(__file__).resolve().parent / 'bmp'
here.mkdir(exist_ok=True)
(here / 'gradient-82x88.bin').write_bytes(glyph(82, 88))
(here / 'gradient-2x2.bin').write_bytes(glyph(2, 2))
