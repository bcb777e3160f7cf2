"""Writes the overview picture (<battle>.ovw) of each sample hex-world battle,
as the game writes it into a save set: 3 by 3 pixels a hex (odd columns one
pixel higher) from the miniatures of "overtil1.lbm", base tile first and
then the overlays, on colour 34, with a black last row; an 8-bit
run-length PCX with the master palette. The description and selection
screens show it in their "Map of the Battlefield" box.

  make_overviews.py <game folder> <battle> ...
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "art"))
import pbm  # noqa: E402
import tile_plan  # noqa: E402

NONE = 99999


def miniatures(sheet):
    """{tile id: 9 pixels} cut from the sheet as the game cuts them."""
    out = {}
    for t in tile_plan.TILES:
        if t.page is None:
            continue
        x, y = 4 * (9 * t.page + t.col), 4 * t.row + (32 if t.page == 18 else 0)
        cell = []
        for j in range(3):
            for i in range(3):
                at = (y + j) * 640 + x + i
                cell.append(sheet[at] if at < len(sheet) else 0)
        out[t.id] = cell
    return out


def read_hexes(path):
    """[(column, row, base id, [overlay ids])] of a .mhx file."""
    hexes = []
    with open(path) as f:
        for line in f:
            c = line.rstrip("\r\n").split("\t")
            if len(c) < 4 or not c[0].isdigit():
                continue
            hexnum = int(c[0])
            overlays = [int(v) for v in c[3].split(",") if v.strip()]
            hexes.append((hexnum // 100, hexnum % 100, int(c[1]), [v for v in overlays if v != NONE]))
    return hexes


def pcx(width, height, pixels, cmap):
    header = bytearray(128)
    header[0:4] = bytes((10, 5, 1, 8))
    for off, v in ((8, width - 1), (10, height - 1), (12, width), (14, height), (66, width)):
        header[off:off + 2] = v.to_bytes(2, "little")
    header[65] = 1
    body = bytearray()
    for y in range(height):
        row = pixels[y * width:(y + 1) * width]
        i = 0
        while i < width:
            k = 1
            while i + k < width and row[i + k] == row[i] and k < 63:
                k += 1
            if k > 1 or row[i] >= 0xC0:
                body += bytes((0xC0 + k, row[i]))
            else:
                body.append(row[i])
            i += k
    # The palette at 8 bits, as the game's writer stores its 6-bit colours.
    colours = bytes((v >> 2) * 255 // 63 for v in cmap)
    return bytes(header) + bytes(body) + b"\x0c" + colours


def main(argv):
    game = argv[1]
    with open(os.path.join(game, "common", "pics", "overtil1.lbm"), "rb") as f:
        _, _, _, _, cmap, sheet = pbm.parse(f.read())
    minis = miniatures(sheet)
    for battle in argv[2:]:
        hexes = read_hexes(os.path.join(game, "scenario", battle + ".mhx"))
        cols = max(c for c, _, _, _ in hexes) + 1
        rows = max(r for _, r, _, _ in hexes) + 1
        w, h = 3 * cols, 3 * rows
        img = bytearray([34]) * (w * h)
        for c, r, base, overlays in hexes:
            x, y = 3 * c, 3 * r - (c % 2)
            for tid in [base] + overlays:
                mini = minis.get(tid)
                if not mini:
                    continue
                for j in range(3):
                    for i in range(3):
                        v = mini[3 * j + i]
                        if v and 0 <= y + j < h:
                            img[(y + j) * w + x + i] = v
        img[(h - 1) * w:] = bytes(w)
        with open(os.path.join(game, "scenario", battle + ".ovw"), "wb") as f:
            f.write(pcx(w, h, img, cmap))


if __name__ == "__main__":
    main(sys.argv)
