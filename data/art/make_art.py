"""Writes every picture sheet the game cuts from, tileinfo.txt and the layout table.

usage: make_art.py <pics folder> <tables folder> <layout table file>
"""
import os
import sys

sys.dont_write_bytecode = True   # keep the source tree clean

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import fonts            # noqa: E402
import hexgeom          # noqa: E402
import marks            # noqa: E402
import palette          # noqa: E402
import pbm              # noqa: E402
import backdrops        # noqa: E402
import portraits        # noqa: E402
import screen_parts     # noqa: E402
import terrain          # noqa: E402
import tile_plan        # noqa: E402
import units            # noqa: E402

FULL, HALF = hexgeom.FULL, hexgeom.HALF
MASK_FILES = ["mask2", "mask3", "mask4", "mask0", "mask1"]   # mask sets 0 to 4


class Art:
    def __init__(self):
        self.sheets = {}      # name -> [logical image, night]
        self.layout = []      # (sheet, x, y, w, h, drawn, ink, what, shared)
        self.night_boxes = {}

    def sheet(self, name, w=640, h=480, night=False):
        if name not in self.sheets:
            self.sheets[name] = [Image.new("L", (w, h), 0), night]
        return self.sheets[name][0]

    def cell(self, sheet, x, y, w, h, what, drawn=True, ink=None, shared=False):
        """A cell the code cuts. Shared cells may share pixels with other cells
        where two cuts of the layout cover the same place."""
        self.layout.append((sheet, x, y, w, h, 1 if drawn else 0, ink or (x, y, w, h), what, 1 if shared else 0))

    def night_box(self, sheet, box):
        """A part of a day sheet drawn in the night colours."""
        self.night_boxes.setdefault(sheet, []).append(box)

    def pair(self, day, night, w, h, picture, x, y, what):
        """The same picture in a day sheet and its night sheet."""
        for name, is_night in ((day, False), (night, True)):
            if name is None:
                continue
            self.sheet(name, w, h, is_night).paste(picture, (x, y))
            self.cell(name, x, y, picture.width, picture.height, what)


def build_terrain(art):
    tiles = tile_plan.TILES
    for t in tiles:
        what = "tile %d %s" % (t.id, t.name)
        art.pair("hex%d.lbm" % (t.page + 1), "nhex%d.lbm" % (t.page + 1), 640, 480,
                 terrain.draw_tile(t, FULL), t.col * 70, t.row * 60, what)
        art.pair("half%d.lbm" % (t.page + 1), "nhalf%d.lbm" % (t.page + 1), 320, 240,
                 terrain.draw_tile(t, HALF), t.col * 35, t.row * 30, what)
    for p in range(19):         # every page exists, even where cells stay empty
        for pre, w, h in (("hex", 640, 480), ("nhex", 640, 480), ("half", 320, 240), ("nhalf", 320, 240)):
            art.sheet("%s%d.lbm" % (pre, p + 1), w, h, pre.startswith("n"))
    _, c, r = tile_plan.BORDER_CELL
    for name, size, x, y in (("hex1.lbm", FULL, c * 70, r * 60), ("half1.lbm", HALF, c * 35, r * 30)):
        art.sheet(name).paste(terrain.draw_border(size), (x, y))
        art.cell(name, x, y, size[0], size[1], "border hex")

    # Masks: sets 0-2 key the height tiles of pages 0-2 (and their wooded twins on
    # pages 3-5); sets 3 and 4 hold the page 8 roads as drawn on slopes and crests.
    for s, base in enumerate(MASK_FILES):
        for pre, size, w, h in (("", FULL, 640, 480), ("h", HALF, 320, 240)):
            for night in (False, True):
                art.sheet(("n" if night else "") + pre + base + ".lbm", w, h, night)
    for t in tiles:
        if t.family == "height" and t.page in (0, 1, 2):
            g = t.page
            what = "road keys of tile %d" % t.id
            for pre, size in (("", FULL), ("h", HALF)):
                key = terrain.draw_height_keys(t, size)
                art.pair(pre + MASK_FILES[g] + ".lbm", "n" + pre + MASK_FILES[g] + ".lbm",
                         0, 0, key, t.col * size[0], t.row * size[1], what)
        if t.family == "road":
            for g, style in ((3, "road_slope"), (4, "road_crest")):
                what = "%s of tile %d" % (style, t.id)
                for pre, size in (("", FULL), ("h", HALF)):
                    art.pair(pre + MASK_FILES[g] + ".lbm", "n" + pre + MASK_FILES[g] + ".lbm", 0, 0,
                             terrain.draw_road_style(t, size, style), t.col * size[0], t.row * size[1], what)


def build_mapbits(art):
    for name, night, s in (("mapbits.lbm", False, 1.0), ("nmapbits.lbm", True, 1.0),
                           ("halfbits.lbm", False, 0.5), ("nhalfbit.lbm", True, 0.5)):
        w, h = (640, 480) if s == 1 else (320, 240)
        img = art.sheet(name, w, h, night)
        for what, x, y, kind, side, pos, count in marks.mapbit_cells():
            cw, ch = round(70 * s), round(60 * s)
            cx, cy = round(x * s), round(y * s)
            cellimg = Image.new("L", (cw, ch), 0)
            marks.map_marks(cellimg, 0, 0, s, kind, side, pos, count)
            img.paste(cellimg, (cx, cy))
            art.cell(name, cx, cy, cw, ch, what)


def build_units(art):
    for side, full, half in ((0, "south", "S"), (1, "north", "N")):
        for f in range(1, 5):
            for name, scale in (("%s%d.lbm" % (full, f), 1.0), ("%s%d.lbm" % (half, f), 0.5)):
                img = art.sheet(name)
                w, h = round(70 * scale), round(60 * scale)
                for p in range(4 * (f - 1), 4 * f):
                    if p not in units.pictures(side):
                        continue
                    for fc, c, k in units.cells(p):
                        x, y = units.cell_pos(p, fc, c, k, w, h)
                        units.draw_unit(img, x, y, scale, side, p, fc, c, k)
                        art.cell(name, x, y, w, h, "picture %d formation %d size %d stacked %d" % (p, fc, c, k))


def build_fonts(art):
    sheets, cells = fonts.draw_fonts()
    for name, img in sheets.items():
        art.sheet(name).paste(img, (0, 0))
    for sheet, x, y, w, h, what, drawn, ink in cells:
        art.cell(sheet, x, y, w, h, what, drawn, ink)


def build_cursors(art):
    img = art.sheet("mouse02.lbm")
    for i, x, y in marks.cursor_cells():
        marks.cursor(img, x, y, i)
        art.cell("mouse02.lbm", x, y, 32, 32, "cursor sprite %d" % i)
    # The cursor and parts sheet: the map's own pieces now, the screens' parts later.
    m = art.sheet("mouse01.lbm")
    for what, x, y, kind in (("grey-out", 455, 136, "greyout"), ("night grey-out", 530, 136, "greyout")):
        cell = Image.new("L", (70, 60), 0)
        marks.map_marks(cell, 0, 0, 1.0, kind)
        m.paste(cell, (x, y))
        art.cell("mouse01.lbm", x, y, 70, 60, what)
    marks.outline_hex(m, 290, 137, (71, 61, 17), "white")
    art.cell("mouse01.lbm", 290, 137, 71, 61, "hex outline")
    marks.outline_hex(m, 370, 164, (36, 31, 8), "white")
    art.cell("mouse01.lbm", 370, 164, 36, 31, "half-zoom hex outline")


BOARD_FAMILIES = ["clear", "woods", "swamp", "water", "town", "height", "wheight"]


def board_tiles():
    """The 330 board terrain pictures: tile plan tiles, base families first."""
    order = []
    for fam in BOARD_FAMILIES:
        order += [t for t in tile_plan.TILES if t.family == fam]
    return order[:330]


def build_board(art):
    for i, t in enumerate(board_tiles()):
        page, k = divmod(i, 72)
        name = "hex%da.lbm" % (page + 1)
        x, y = (k % 9) * 70, (k // 9) * 60
        art.sheet(name).paste(terrain.draw_tile(t, FULL), (x, y))
        art.cell(name, x, y, 70, 60, "board terrain %d: %s" % (i, t.name))
    for n in range(30):
        k = 42 + n
        x, y = (k % 9) * 70, (k // 9) * 60
        marks.modifier_picture(art.sheet("hex5a.lbm"), x, y, n + 1)
        art.cell("hex5a.lbm", x, y, 70, 60, "board terrain modifier %d" % (n + 1))
    for p in range(5):
        art.sheet("hex%da.lbm" % (p + 1))


def build():
    art = Art()
    build_terrain(art)
    build_mapbits(art)
    build_units(art)
    build_fonts(art)
    build_cursors(art)
    build_board(art)
    screen_parts.build_mouse01(art)
    screen_parts.build_scrnpart(art)
    screen_parts.build_weappart(art)
    screen_parts.build_weapon_portraits(art)
    screen_parts.build_terrain_portraits(art)
    screen_parts.build_overview_tiles(art)
    portraits.build(art)
    backdrops.build(art)
    return art


def sheet_path(pics, name):
    """Sheets live in the pictures folder; a name with a folder is under the game folder."""
    if "/" in name:
        return os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(pics))), *name.split("/"))
    return os.path.join(pics, name)


CODE_SHEETS = ("c5color.lbm", "u5color.lbm", "remap.lbm")


def write(art, pics, tables, layout_path):
    os.makedirs(pics, exist_ok=True)
    os.makedirs(tables, exist_ok=True)
    cmap = palette.cmap_bytes()
    luts = {False: palette.lut(False), True: palette.lut(True)}
    for name in sorted(art.sheets):
        img, night = art.sheets[name]
        # The code tables hold their values as they stand, not colours.
        out = img if name in CODE_SHEETS else img.point(luts[night])
        for box in art.night_boxes.get(name, []):
            out.paste(img.crop(box).point(luts[True]), box[:2])
        data = pbm.encode(img.width, img.height, out.tobytes(), cmap)
        path = sheet_path(pics, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    with open(os.path.join(tables, "tileinfo.txt"), "w", newline="") as f:
        f.write(tile_plan.tileinfo_text())
    with open(layout_path, "w") as f:
        f.write("sheet\tx\ty\tw\th\tdrawn\tink_x\tink_y\tink_w\tink_h\twhat\tshared\n")
        for sheet, x, y, w, h, drawn, ink, what, shared in art.layout:
            f.write("\t".join(str(v) for v in (sheet, x, y, w, h, drawn) + tuple(ink) + (what, shared)) + "\n")


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    write(build(), argv[1], argv[2], argv[3])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
