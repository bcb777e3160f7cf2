#!/usr/bin/env python3
"""Writes tools/tool<id>.bmp: the 26 button pictures of the editor's terrain
palette (bitmaps 159-183 and 188), 20 by 18 pixels, 24-bit.

Run it again after changing a picture; the build uses the committed files.
"""
import os
import struct

W, H = 20, 18
GRASS, DARK = (150, 180, 110), (40, 40, 40)
TOOLS = {  # bitmap id: look
    159: "hill", 160: "plateau", 161: "woods", 162: "swamp", 163: "road", 164: "major", 165: "town",
    166: "sunken", 167: "rail", 168: "unrail", 169: "stream", 170: "river", 171: "coast", 172: "units",
    173: "wall", 174: "abatis", 175: "fort", 176: "ruins", 177: "pontoon", 178: "knoll", 179: "modifier",
    180: "label", 181: "vp", 182: "supply", 183: "water", 188: "redraw",
}


class Canvas:
    def __init__(self, colour):
        self.px = [[colour] * W for _ in range(H)]

    def put(self, x, y, c):
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c, fill=True):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                if fill or x in (x0, x1) or y in (y0, y1):
                    self.put(x, y, c)

    def line(self, pts, c, width=1):
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            n = max(abs(x1 - x0), abs(y1 - y0), 1)
            for i in range(n + 1):
                x = x0 + (x1 - x0) * i // n
                y = y0 + (y1 - y0) * i // n
                for k in range(width):
                    self.put(x, y + k - width // 2, c)

    def bmp(self):
        stride = (W * 3 + 3) // 4 * 4
        rows = b""
        for y in range(H - 1, -1, -1):
            row = b"".join(struct.pack("BBB", b, g, r) for (r, g, b) in self.px[y])
            rows += row + b"\0" * (stride - W * 3)
        head = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
        return head + info + rows


def draw(look):
    c = Canvas(GRASS)
    if look in ("hill", "plateau", "knoll"):
        top = 7 if look == "plateau" else 4
        for y in range(top, 16):
            half = (y - top) * 8 // (16 - top) + (3 if look == "plateau" else 0)
            c.rect(10 - half, y, 9 + half, y, (170, 140, 90))
        if look == "knoll":
            c.rect(8, 9, 11, 12, (120, 120, 120))
    elif look == "woods":
        for x in (5, 10, 15):
            c.rect(x - 3, 4, x + 2, 11, (40, 110, 40))
            c.rect(x - 1, 12, x, 14, (90, 60, 30))
    elif look == "swamp":
        for y in (5, 9, 13):
            c.line([(3, y), (16, y)], (60, 90, 120))
    elif look in ("road", "major", "sunken"):
        width = {"road": 2, "major": 4, "sunken": 3}[look]
        c.line([(0, 9), (W - 1, 9)], (150, 110, 60) if look != "sunken" else (90, 70, 40), width)
    elif look in ("rail", "unrail"):
        c.line([(0, 9), (W - 1, 9)], DARK)
        for x in range(1, W, 3 if look == "rail" else 6):
            c.line([(x, 7), (x, 11)], DARK)
    elif look in ("stream", "river"):
        c.line([(0, 12), (6, 6), (12, 12), (19, 6)], (40, 80, 200), 1 if look == "stream" else 3)
    elif look in ("water", "coast"):
        c.rect(0, 0 if look == "water" else 9, W - 1, H - 1, (50, 90, 190))
    elif look == "town":
        c.rect(4, 6, 9, 14, (160, 60, 50))
        c.rect(11, 4, 16, 14, (160, 60, 50))
    elif look == "wall":
        c.line([(0, 10), (W - 1, 10)], (110, 110, 110), 3)
    elif look in ("fort", "ruins"):
        c.rect(4, 5, 15, 13, DARK if look == "fort" else (110, 100, 90), fill=False)
        if look == "ruins":
            c.rect(9, 5, 11, 5, GRASS)
    elif look == "abatis":
        for x in range(2, 18, 4):
            c.line([(x, 14), (x + 3, 5)], (100, 70, 40))
    elif look == "pontoon":
        c.rect(0, 6, W - 1, 12, (50, 90, 190))
        c.line([(10, 0), (10, H - 1)], (150, 110, 60))
        c.line([(9, 0), (9, H - 1)], (150, 110, 60))
    elif look == "units":
        c.rect(4, 5, 15, 12, (40, 60, 160))
        c.line([(4, 5), (15, 12)], (255, 255, 255))
        c.line([(4, 12), (15, 5)], (255, 255, 255))
    elif look == "vp":
        c.rect(6, 3, 13, 14, (200, 170, 40))
    elif look == "supply":
        c.rect(0, 0, 3, H - 1, (200, 170, 40))
        c.line([(5, 9), (16, 9)], DARK)
        c.line([(12, 5), (16, 9), (12, 13)], DARK)
    elif look == "label":
        c.rect(3, 6, 16, 11, (240, 240, 230))
        c.line([(5, 8), (14, 8)], DARK)
    elif look == "modifier":
        c.rect(5, 4, 14, 13, (180, 60, 160), fill=False)
        c.line([(7, 8), (12, 8)], (180, 60, 160))
        c.line([(9, 6), (9, 11)], (180, 60, 160))
    else:
        c.rect(0, 0, W - 1, H - 1, (220, 215, 200))
        c.line([(5, 5), (14, 12)], DARK)
        c.line([(5, 12), (14, 5)], DARK)
    return c


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    os.makedirs(os.path.join(here, "tools"), exist_ok=True)
    for bid, look in TOOLS.items():
        with open(os.path.join(here, "tools", "tool%d.bmp" % bid), "wb") as f:
            f.write(draw(look).bmp())
    with open(os.path.join(here, "editor_tool_bitmaps.rc"), "w", newline="\n") as f:
        f.write("// The terrain palette's button pictures (make_tool_bitmaps.py).\n")
        for bid in sorted(TOOLS):
            f.write('%d BITMAP "res/tools/tool%d.bmp"\n' % (bid, bid))


if __name__ == "__main__":
    main()
