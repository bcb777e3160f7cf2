"""Pixel checks of screenshots against the cells of the picture sheets.

A cell is found by name in the art plan's layout table (build/art/layout.tsv)
and read from its sheet in the game folder; its colours are those the game
shows (the sheet's palette at the game's 6-bit precision). `expect` lays
cells over each other as the screen draws them (a transparent cell leaves
its colour-0 pixels to what lies below) and `match` tells how much of that
composite the screenshot shows at its place."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "art"))
import pbm  # noqa: E402

TOLERANCE = 12


class Art:
    def __init__(self, build):
        self.pics = os.path.join(build, "game", "common", "pics")
        self.cells = {}
        with open(os.path.join(build, "art", "layout.tsv")) as f:
            next(f)
            for line in f:
                c = line.rstrip("\n").split("\t")
                self.cells.setdefault(c[0].lower(), []).append(
                    (c[10], int(c[1]), int(c[2]), int(c[3]), int(c[4])))
        self.sheets = {}

    def sheet(self, name):
        name = name.lower()
        if name not in self.sheets:
            files = {n.lower(): n for n in os.listdir(self.pics)}
            with open(os.path.join(self.pics, files[name]), "rb") as f:
                w, h, _, _, cmap, pixels = pbm.parse(f.read())
            rgb = [tuple((cmap[3 * i + k] >> 2) * 4 for k in range(3)) for i in range(256)]
            self.sheets[name] = (w, h, rgb, pixels)
        return self.sheets[name]

    def rect(self, sheet, what):
        """(x, y, w, h) of the cell named `what`: the whole name, or its start
        up to a colon, a bracket or (for `what` ending in a blank) a blank."""
        for name, x, y, w, h in self.cells.get(sheet.lower(), []):
            if name == what or name.startswith(what + ":") or name.startswith(what + " (") or \
                    (what.endswith(" ") and name.startswith(what)):
                return x, y, w, h
        raise KeyError("%s has no cell %r" % (sheet, what))

    def cell(self, sheet, what, width=None):
        """{(dx, dy): (index, rgb)} of the cell; width cuts it narrower."""
        x, y, w, h = self.rect(sheet, what)
        sw, _, rgb, px = self.sheet(sheet)
        w = min(w, width or w, sw - x)
        return {(dx, dy): (px[(y + dy) * sw + x + dx], rgb[px[(y + dy) * sw + x + dx]])
                for dy in range(h) for dx in range(w)}


def expect(art, layers):
    """Composite of [(sheet, what, dx, dy, transparent[, width])] drawn in order."""
    out = {}
    for layer in layers:
        sheet, what, ox, oy, transparent = layer[:5]
        width = layer[5] if len(layer) > 5 else None
        for (dx, dy), (index, rgb) in art.cell(sheet, what, width).items():
            if transparent and index == 0:
                continue
            out[(ox + dx, oy + dy)] = rgb
    return out


class Shot:
    """The RGB pixels of a screenshot (PNG) through ImageMagick."""

    def __init__(self, png):
        info = subprocess.run(["identify", "-format", "%w %h", png], capture_output=True, text=True,
                              timeout=30, check=True).stdout.split()
        self.w, self.h = int(info[0]), int(info[1])
        self.rgb = subprocess.run(["convert", png, "-depth", "8", "rgb:-"], capture_output=True, timeout=30,
                                  check=True).stdout

    def at(self, x, y):
        if not (0 <= x < self.w and 0 <= y < self.h):
            return None
        i = 3 * (y * self.w + x)
        return tuple(self.rgb[i:i + 3])


def match(shot, expected, x, y):
    """Share (0-1) of the expected pixels that the shot shows at (x, y)."""
    if not expected:
        return 0.0
    good = 0
    for (dx, dy), rgb in expected.items():
        got = shot.at(x + dx, y + dy)
        if got and all(abs(a - b) <= TOLERANCE for a, b in zip(got, rgb)):
            good += 1
    return good / len(expected)


def read_pcx(path):
    """(width, height, pixels) of an 8-bit run-length PCX picture."""
    with open(path, "rb") as f:
        blob = f.read()
    w = int.from_bytes(blob[8:10], "little") + 1
    h = int.from_bytes(blob[10:12], "little") + 1
    out = bytearray()
    i = 128
    while len(out) < w * h and i < len(blob):
        b = blob[i]
        i += 1
        if b & 0xC0 == 0xC0:
            out += bytes([blob[i]]) * (b & 0x3F)
            i += 1
        else:
            out.append(b)
    return w, h, bytes(out[:w * h])
