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


def paste(dst, src, box, at, transparent=True):
    part = src.crop((box[0], box[1], box[0] + box[2], box[1] + box[3]))
    mask = None
    if transparent:
        mask = part.convert("L").point(lambda v: 255 if v else 0)
    dst.paste(part, at, mask)


def words(dst, at, s, size=11, colour=(0, 0, 0), anchor="la", face="DejaVuSans.ttf"):
    from PIL import ImageFont
    d = ImageDraw.Draw(dst)
    d.fontmode = "1"
    d.text(at, s, font=ImageFont.truetype("/usr/share/fonts/truetype/dejavu/" + face, size), fill=colour, anchor=anchor)


def compose(pics, out):
    """Screens put together the way the screens draw them, with sample texts."""
    s = lambda n: render(pics, n)
    # Title: backdrop and the six buttons.
    title, buttons = s("titlesel.lbm"), s("titlebut.lbm")
    cells = [(0, 0), (128, 0), (256, 0), (384, 0), (512, 0), (0, 29)]
    places = [(121, 342), (258, 342), (395, 342), (121, 387), (258, 387), (395, 387)]
    for (cx, cy), at in zip(cells, places):
        paste(title, buttons, (cx, cy, 128, 29), at)
    words(title, (217, 443), "Start a solo Historical Battle", 10)
    title.save(os.path.join(out, "art_screen_title.png"))
    # Battle selection.
    sel, sheet, cur = s("backdrp5.lbm"), s("startj.lbm"), s("mouse01.lbm")
    for box in ((10, 101, 228, 152), (401, 101, 228, 152), (104, 267, 432, 79)):
        paste(sel, sheet, box, box[:2], False)
    for box, at in (((10, 371, 86, 27), (10, 371)), ((10, 403, 86, 27), (10, 403)), ((544, 403, 86, 27), (544, 403)),
                    ((28, 23, 82, 64), (70, 22)), ((473, 20, 84, 72), (473, 20))):
        paste(sel, sheet, box, at)
    words(sel, (123, 117), "Historical Battles", 14, (232, 192, 48), "mm", "DejaVuSerif-Bold.ttf")
    words(sel, (514, 117), "Alternate Battles", 14, (232, 192, 48), "mm", "DejaVuSerif-Bold.ttf")
    words(sel, (320, 64), "Which Army Will", 15, (232, 192, 48), "mm", "DejaVuSerif-Bold.ttf")
    words(sel, (320, 82), "You Command?", 15, (232, 192, 48), "mm", "DejaVuSerif-Bold.ttf")
    for i, n in enumerate(("Ashford Crossing", "Greymoor Heights", "Millbrook Ridge")):
        words(sel, (23, 131 + 11 * i), n, 9, face="DejaVuSansCondensed-Bold.ttf")
    words(sel, (111, 275), "The Union army holds the ford; the Confederates must take it by dusk.", 9,
          face="DejaVuSansCondensed-Bold.ttf")
    sel.save(os.path.join(out, "art_screen_selection.png"))
    # Battle screen bottom: main screen, unit panels with their boxes, bars.
    main, parts = s("mainscrn.lbm"), s("scrnpart.lbm")
    portraits, terrain = s("cleader.lbm"), s("terrain.lbm")
    uport = s("uleader.lbm")
    groups = [[(6, 4), (77, 3), (226, 4), (228, 38)], [(19, 4), (90, 3), (239, 4), (241, 38)]]
    for side in (0, 1):
        ox, oy = 320 * side, 365
        paste(main, parts, (320 * side, 0, 320, 72), (ox, oy), False)
        g = groups[side]
        paste(main, parts, (69 * (3 * side + 1), 95, 69, 58), (ox + g[0][0], oy + g[0][1]), False)
        paste(main, (portraits, uport)[side], (43 * 3, 0, 43, 54), (ox + g[0][0] + 2, oy + g[0][1] + 2), False)
        paste(main, parts, (145 * (1 if side == 0 else 0), 153 if side == 0 else 213, 145, 60),
              (ox + g[1][0], oy + g[1][1]), False)
        paste(main, parts, (75 * (3 * side + 1), 273, 75, 34), (ox + g[2][0], oy + g[2][1]), False)
        paste(main, terrain, (71 * 2, 0, 71, 30), (ox + g[2][0] + 2, oy + g[2][1] + 2), False)
        paste(main, parts, (74 * (3 * side + 1), 307, 74, 25), (ox + g[3][0], oy + g[3][1]), False)
        words(main, (ox + (7 if side == 0 else 20), oy + 63), ("Asa Thorne", "Silas Crane")[side], 9)
        words(main, (ox + (113 if side == 0 else 126), oy + 63), ("1st Virginia", "20th Maine")[side], 9)
    for box, at in (((3, 50, 111, 23), (3, 437)), ((114, 50, 80, 23), (114, 437)), ((194, 449, 257, 23), (194, 437)),
                    ((451, 50, 189, 23), (451, 437))):
        paste(main, parts, box, at, False)
    for k, at in enumerate(((6, 439), (43, 439), (80, 439))):
        paste(main, cur, (97 + 36 * [0, 2, 3][k], 61, 36, 19), at)
    paste(main, cur, (97 + 36 * 4, 61, 36, 19), (117, 439))
    paste(main, cur, (97 + 36 * 5, 61, 36, 19), (154, 439))
    words(main, (214, 443), "Move this unit", 10)
    for at, box in (((454, 439), (235, 236, 34, 19)), ((487, 439), (370, 137, 35, 18)), ((524, 439), (81, 352, 35, 22)),
                    ((594, 439), (151, 352, 35, 22))):
        paste(main, cur, box + (), at)
    main.save(os.path.join(out, "art_screen_battle.png"))
    # Scenario description.
    desc = s("Full_a.lbm")
    paste(desc, cur, (17, 240, 27, 35), (30, 29))
    paste(desc, cur, (44, 240, 27, 35), (30, 373))
    paste(desc, portraits, (0, 0, 43, 54), (503, 63), False)
    paste(desc, uport, (0, 0, 43, 54), (503, 144), False)
    words(desc, (525, 39), "Ashford Crossing", 9, anchor="mm", face="DejaVuSansCondensed-Bold.ttf")
    words(desc, (525, 133), "Asa Thorne", 9, anchor="mm")
    words(desc, (525, 213), "Silas Crane", 9, anchor="mm")
    y = 35
    for line in ("July 1863. The Union army has crossed the", "Ash at dawn and holds the ford below the", "mill.",
                 "", "Your orders are to drive it back over the", "river before nightfall."):
        words(desc, (67, y), line, 13, face="DejaVuSerif.ttf")
        y += 15
    desc.save(os.path.join(out, "art_screen_description.png"))
    # Battle result with its statistics.
    res = s("rebwin.lbm")
    words(res, (392, 100), "Conf.", 10)
    words(res, (446, 100), "Union", 10)
    for i, label in enumerate(("Men Killed", "Men Wounded", "Leaders Killed", "Leaders Wounded", "Men Deserted",
                               "Men Surrendered", "Supply Captured", "Weapon Cost Captured",
                               "Victory Points from Victory Hexes", "Victory Points")):
        words(res, (200, 130 + 20 * i), label, 10)
        words(res, (410, 130 + 20 * i), str(100 + 37 * i), 10)
        words(res, (460, 130 + 20 * i), str(90 + 41 * i), 10)
    res.save(os.path.join(out, "art_screen_result.png"))
    # Weapon purchase: cards, plates and the bottom panel.
    buy, wp, big = s("weappurc.lbm"), s("weappart.lbm"), s("weap_big.lbm")
    for slot in range(12):
        x, y = 24 + 204 * (slot % 3), 18 + 85 * (slot // 3)
        paste(buy, wp, (0, 0, 183, 57), (x, y), False)
        if slot == 1:
            paste(buy, wp, (183, 117, 183, 57), (x, y))
        if slot == 4:
            paste(buy, wp, (0, 117, 183, 57), (x, y))
        paste(buy, big, ((slot // 21) * 174, (slot % 21) * 22, 174, 22), (x + 4, y + 4), False)
        words(buy, (x + 8, y + 30), "Rifle-musket", 9, face="DejaVuSansCondensed.ttf")
        words(buy, (x + 8, y + 42), "#3     $12    $4", 9, face="DejaVuSansCondensed.ttf")
        words(buy, (x + 142, y + 28), "WP 90", 9, face="DejaVuSansCondensed.ttf")
        words(buy, (x + 142, y + 40), "HH 60", 9, face="DejaVuSansCondensed.ttf")
    paste(buy, wp, (183, 29, 35, 22), (5, 345), False)
    paste(buy, wp, (218, 29, 35, 22), (600, 345), False)
    for i in range(4):
        paste(buy, wp, ((287 if i else 183) + 26 * i, 0, 26, 22), (82 + 27 * i, 345), False)
    paste(buy, big, (0, 0, 174, 22), (203, 344), False)
    for x in (21, 121, 221):
        paste(buy, wp, (13, 420, 71, 58), (x, 369), False)
        paste(buy, portraits, (43 * (x // 100), 0, 43, 54), (x + 2, 371), False)
        paste(buy, wp, (391, 0, 57, 18), (x, 440), False)
    for x in (5, 104, 203):
        paste(buy, wp, (0, 420, 13, 58), (x, 369), False)
    paste(buy, wp, (557, 117, 63, 71), (442, 368), False)
    paste(buy, wp, (0, 56, 65, 60), (508, 368), False)
    paste(buy, wp, (557, 189, 63, 71), (574, 368), False)
    words(buy, (500, 428), "$1200", 10, anchor="ra")
    buy.save(os.path.join(out, "art_screen_purchase.png"))


def main(argv):
    if len(argv) < 4:
        sys.stderr.write(__doc__)
        return 2
    pics, layout_path, out = argv[1:4]
    layout = check_art.read_layout(layout_path)
    names = argv[4:] or sorted({e[0] for e in layout if not e[0].startswith(MAP_PAGES)
                                or e[0].startswith(("hex1a", "hex2a", "hex3a", "hex4a", "hex5a", "halfmod",
                                                    "nhalfmod"))})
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
    if not argv[4:]:
        compose(pics, out)
    print("%d sheets rendered into %s" % (len(names), out))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
