"""Renders sheets to PNG for a look: <out>/art_<sheet>.png, and with the
layout table's cells outlined, <out>/art_<sheet>_cells.png.

usage: preview.py <pics folder> <layout table file> <out folder> [sheet ...]
Without sheet names it renders the screens' sheets (not the map pages).
"""
import os
import sys

sys.dont_write_bytecode = True

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import check_art    # noqa: E402
import pbm          # noqa: E402

MAP_PAGES = ("hex", "nhex", "half", "nhalf", "mask", "nmask", "hmask", "nhmask", "north", "south", "N", "S",
             "mapbits", "nmapbits", "halfbits", "nhalfbit", "fonts", "font5", "mouse02")


def render(pics, name):
    w, h, _, _, cmap, px = pbm.parse(open(check_art.sheet_path(pics, name), "rb").read())
    img = Image.frombytes("P", (w, h), px)
    img.putpalette(cmap)
    return img.convert("RGB")


def main(argv):
    if len(argv) < 4:
        sys.stderr.write(__doc__)
        return 2
    pics, layout_path, out = argv[1:4]
    layout = check_art.read_layout(layout_path)
    names = argv[4:] or sorted({e[0] for e in layout if not e[0].startswith(MAP_PAGES)
                                or e[0].startswith(("hex1a", "hex2a", "hex3a", "hex4a", "hex5a"))})
    os.makedirs(out, exist_ok=True)
    for name in names:
        img = render(pics, name)
        base = os.path.join(out, "art_" + name.replace("/", "_").replace(".", "_"))
        scale = 4 if img.width <= 100 else 1
        big = img.resize((img.width * scale, img.height * scale), Image.NEAREST)
        big.save(base + ".png")
        cells = big.copy()
        d = ImageDraw.Draw(cells)
        for e in layout:
            if e[0] == name and (e[3] < img.width or e[4] < img.height):
                x, y, w, h = e[1] * scale, e[2] * scale, e[3] * scale, e[4] * scale
                d.rectangle([x, y, x + w - 1, y + h - 1], outline=(255, 0, 255) if not e[8] else (0, 255, 255))
        cells.save(base + "_cells.png")
    print("%d sheets rendered into %s" % (len(names), out))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
