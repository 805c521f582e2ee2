#!/usr/bin/env python3
"""Checks the icons the build drew.

    icon_test.py THEME_DIR MAKE_ICONS FONT_SOURCE

THEME_DIR is the icons/hicolor folder of the build, MAKE_ICONS the tool
that drew it, FONT_SOURCE the font's sheet (toolkit/font.cpp), read here on
its own to say which dots the icons must show.
"""
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

THEME = ""
TOOL = ""
FONT_SOURCE = ""
SIZES = (16, 32, 48, 64, 128)
GAMES = ("valdor", "zephor")

BLACK = (0x00, 0x00, 0x00, 0xFF)
RED = (0xAA, 0x00, 0x00, 0xFF)
GREEN = (0x00, 0xAA, 0x00, 0xFF)
BLUE = (0x00, 0x00, 0xAA, 0xFF)
WHITE = (0xFF, 0xFF, 0xFF, 0xFF)
CLEAR = (0, 0, 0, 0)


def read_png(path):
    """The pixels of an 8-bit RGBA PNG as rows of (r, g, b, a), after
    checking its signature, chunk checksums and sizes."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise AssertionError(f"{path}: not a PNG file")
    at, chunks = 8, []
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind = data[at + 4:at + 8]
        body = data[at + 8:at + 8 + length]
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise AssertionError(f"{path}: bad checksum on chunk {kind!r}")
        chunks.append((kind, body))
        at += 12 + length
    kinds = [k for k, _ in chunks]
    if kinds[0] != b"IHDR" or kinds[-1] != b"IEND":
        raise AssertionError(f"{path}: chunks {kinds}")
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
    if (depth, colour, interlace) != (8, 6, 0):
        raise AssertionError(f"{path}: depth {depth}, colour type {colour}, interlace {interlace}")
    raw = zlib.decompress(b"".join(b for k, b in chunks if k == b"IDAT"))
    stride = width * 4 + 1
    if len(raw) != stride * height:
        raise AssertionError(f"{path}: {len(raw)} bytes of pixels for {width}x{height}")
    rows = []
    for y in range(height):
        line = raw[y * stride:(y + 1) * stride]
        if line[0] != 0:
            raise AssertionError(f"{path}: row {y} has filter {line[0]}")
        rows.append([tuple(line[1 + 4 * x:5 + 4 * x]) for x in range(width)])
    return width, height, rows


def font_glyphs(path):
    """The font sheet's glyphs: code -> 8 strings of '#' and '.'."""
    with open(path, encoding="utf-8") as f:
        lines = re.findall(r'^\s*"([#. ]{71})",?\s*$', f.read(), re.M)
    if len(lines) != 128:
        raise AssertionError(f"{path}: {len(lines)} sheet lines, not 128")
    glyphs = {}
    for i, line in enumerate(lines):
        band, row = divmod(i, 8)
        for k in range(8):
            glyphs.setdefault(band * 8 + k, []).append(line[k * 9:k * 9 + 8])
    return glyphs


def expected_art(game, glyphs):
    """The 16 x 16 design each icon must show, built from the sheet."""
    back = GREEN if game == "valdor" else BLUE
    art = [[back] * 16 for _ in range(16)]
    for y, x in ((0, 0), (0, 15), (15, 0), (15, 15)):
        art[y][x] = CLEAR

    def stamp(code, left, top, scale, ink):
        for row, dots in enumerate(glyphs[code]):
            for col, dot in enumerate(dots):
                if dot != "#":
                    continue
                for dy in range(scale):
                    for dx in range(scale):
                        x, y = left + col * scale + dx, top + row * scale + dy
                        if 0 <= x < 16 and 0 <= y < 16:
                            art[y][x] = ink

    if game == "valdor":
        for code, left, top, ink in ((6, 0, 0, BLACK), (3, 8, 0, RED), (4, 0, 8, RED),
                                     (5, 8, 8, BLACK)):
            stamp(code, left, top, 1, ink)
    else:
        stamp(ord("Z"), 1, 1, 2, WHITE)
    return art


class Icons(unittest.TestCase):
    def assert_shows(self, folder, game, size, art):
        """The icon of `game` at `size` in `folder` is `art` enlarged."""
        path = os.path.join(folder, f"{size}x{size}", "apps", f"{game}.png")
        width, height, rows = read_png(path)
        self.assertEqual((width, height), (size, size))
        scale = size // 16
        wrong = [(x, y) for y in range(size) for x in range(size)
                 if rows[y][x] != art[y // scale][x // scale]]
        self.assertEqual(wrong[:5], [], f"{len(wrong)} pixels differ")
        return path

    def test_each_size_shows_the_font_design(self):
        glyphs = font_glyphs(FONT_SOURCE)
        for game in GAMES:
            art = expected_art(game, glyphs)
            for size in SIZES:
                with self.subTest(game=game, size=size):
                    self.assert_shows(THEME, game, size, art)

    def test_large_icons_are_packed_and_show_the_design(self):
        # A web page's icons are fetched as it loads: a 192-pixel icon of
        # blocks of colour must not cost its 147 KB of raw pixels.
        glyphs = font_glyphs(FONT_SOURCE)
        sizes = (192, 512, 1024)
        with tempfile.TemporaryDirectory() as folder:
            subprocess.run([TOOL, folder] + [str(s) for s in sizes], check=True, timeout=60)
            for game in GAMES:
                art = expected_art(game, glyphs)
                for size in sizes:
                    with self.subTest(game=game, size=size):
                        path = self.assert_shows(folder, game, size, art)
                        raw = size * (size * 4 + 1)
                        self.assertLess(os.path.getsize(path), raw // 25)

    def test_drawing_again_gives_the_same_bytes(self):
        with tempfile.TemporaryDirectory() as folder:
            subprocess.run([TOOL, folder], check=True, timeout=30)
            for game in GAMES:
                for size in SIZES:
                    name = os.path.join(f"{size}x{size}", "apps", f"{game}.png")
                    with self.subTest(file=name):
                        with open(os.path.join(folder, name), "rb") as a, \
                                open(os.path.join(THEME, name), "rb") as b:
                            self.assertEqual(a.read(), b.read())

    def test_the_tool_refuses_a_folder_it_cannot_write(self):
        with tempfile.NamedTemporaryFile() as blocker:
            done = subprocess.run([TOOL, os.path.join(blocker.name, "icons")],
                                  capture_output=True, text=True, timeout=30)
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("cannot", done.stderr)


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit("usage: icon_test.py THEME_DIR MAKE_ICONS FONT_SOURCE [unittest arguments]")
    THEME, TOOL, FONT_SOURCE = sys.argv[1], sys.argv[2], sys.argv[3]
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:])
