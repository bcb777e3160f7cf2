"""Checks the generated sheets against the layout table and the tile plan.

usage: check_art.py <pics folder> <tables folder> <layout table file>
Prints every fault found and exits 1 when there is one.
"""
import math
import os
import sys

sys.dont_write_bytecode = True   # keep the source tree clean

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import hexgeom          # noqa: E402
import palette          # noqa: E402
import pbm              # noqa: E402
import tile_plan        # noqa: E402

HALF_SHEETS = ("half", "nhalf", "hmask", "nhmask", "halfbits", "nhalfbit")
SMALL_SHEETS = {"overview.lbm": (100, 100), "novrview.lbm": (100, 100)}
# Tables stored as pictures: colour codes and palette indexes, never shown.
CODE_SHEETS = ("c5color.lbm", "u5color.lbm", "remap.lbm")
# Sheets outside the pictures folder, by their path under the game folder.
FOLDER_SHEETS = ("campaign/default.mrt", "campaign/loadsave.mrt")
LINEAR = ("stream", "river", "road", "major", "sunken", "rail", "unrail", "wall")
WATER_WORDS = ("Water", "River", "Coast")
faults = []


def fault(text):
    faults.append(text)


def sheet_path(pics, name):
    if "/" in name:
        return os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(pics))), *name.split("/"))
    return os.path.join(pics, name)


def load_sheets(pics):
    sheets = {}
    master = palette.cmap_bytes()
    names = [n for n in sorted(os.listdir(pics)) if n.endswith(".lbm")]
    for name in FOLDER_SHEETS:
        if os.path.exists(sheet_path(pics, name)):
            names.append(name)
        else:
            fault("%s: missing" % name)
    for name in names:
        blob = open(sheet_path(pics, name), "rb").read()
        try:
            w, h, planes, comp, cmap, pixels = pbm.parse(blob)
        except ValueError as e:
            fault("%s: %s" % (name, e))
            continue
        want = SMALL_SHEETS.get(name, (320, 240) if name.startswith(HALF_SHEETS) else (640, 480))
        if (w, h) != want:
            fault("%s: %dx%d, not %dx%d" % (name, w, h, want[0], want[1]))
        if planes != 8:
            fault("%s: %d planes" % (name, planes))
        if cmap != master:
            fault("%s: colour map differs from the master palette" % name)
        if (w, h) == (640, 480) and len(blob) >= 307200:
            fault("%s: %d bytes, a full-screen picture must stay under 307200" % (name, len(blob)))
        sheets[name] = (w, h, pixels)
    return sheets


def read_layout(path):
    rows = []
    with open(path) as f:
        next(f)
        for line in f:
            c = line.rstrip("\n").split("\t")
            rows.append((c[0], int(c[1]), int(c[2]), int(c[3]), int(c[4]), c[5] == "1",
                         (int(c[6]), int(c[7]), int(c[8]), int(c[9])), c[10], len(c) > 11 and c[11] == "1"))
    return rows


def pixel(sheet, x, y):
    w, _, px = sheet
    return px[y * w + x]


def box_pixels(sheet, box):
    x0, y0, bw, bh = box
    w, _, px = sheet
    for y in range(y0, y0 + bh):
        row = px[y * w + x0:y * w + x0 + bw]
        yield y, row


def check_layout(sheets, layout):
    by_sheet = {}
    for entry in layout:
        name, x, y, w, h, drawn, ink, what, shared = entry
        if name not in sheets:
            fault("%s: sheet missing (cell %s)" % (name, what))
            continue
        sw, sh, _ = sheets[name]
        ix, iy, iw, ih = ink
        if x < 0 or y < 0 or x + w > sw or y + h > sh or ix < x or iy < y or ix + iw > x + w or iy + ih > y + h:
            fault("%s: cell %s (%d,%d %dx%d) lies outside its sheet" % (name, what, x, y, w, h))
            continue
        inked = any(any(row) for _, row in box_pixels(sheets[name], ink))
        if drawn and not inked:
            fault("%s: cell %s at (%d,%d) is empty" % (name, what, x, y))
        if not drawn and inked:
            fault("%s: cell %s at (%d,%d) must stay blank" % (name, what, x, y))
        if not shared:
            by_sheet.setdefault(name, []).append(entry)
    for name, entries in by_sheet.items():
        # Cells that the code cuts as different pictures must not share pixels.
        entries = sorted(entries, key=lambda e: (e[6][1], e[6][0]))
        for i, a in enumerate(entries):
            ax, ay, aw, ah = a[6]
            for b in entries[i + 1:]:
                bx, by, bw, bh = b[6]
                if by >= ay + ah:
                    break
                if bx < ax + aw and ax < bx + bw and by < ay + ah:
                    fault("%s: cells %s and %s overlap" % (name, a[7], b[7]))


def check_colours(sheets, layout):
    water_cells = {}
    for name, x, y, w, h, drawn, ink, what, shared in layout:
        if any(word in what for word in WATER_WORDS):
            water_cells.setdefault(name, []).append((x, y, w, h))
    for name, sheet in sheets.items():
        if name in CODE_SHEETS:
            w, h, px = sheet
            if name != "remap.lbm" and max(px) > 5:
                fault("%s: holds %d, not only the hot-spot codes 0 to 5" % (name, max(px)))
            if name == "remap.lbm" and list(px[:256]) != list(range(256)):
                fault("remap.lbm: its first row is not the identity")
            continue
        w, h, px = sheet
        counts = [0] * 256
        for v in px:
            counts[v] += 1
        bad = [v for v in range(1, 256) if counts[v] and (v < 10 or v >= palette.VIDEO_FIRST)]
        if bad:
            fault("%s: pixels in the fixed or clip colours %s" % (name, bad))
        keys = counts[palette.MASK_SLOPE] + counts[palette.MASK_CREST]
        if keys and not any(k in name for k in ("mask2", "mask3", "mask4")):
            fault("%s: mask key colours outside the height masks" % name)
        shimmer = sum(counts[palette.SHIMMER_FIRST:palette.SHIMMER_FIRST + 4])
        if shimmer:
            allowed = water_cells.get(name, [])
            for y in range(h):
                row = px[y * w:(y + 1) * w]
                for x, v in enumerate(row):
                    if palette.SHIMMER_FIRST <= v < palette.SHIMMER_FIRST + 4 and not any(
                            cx <= x < cx + cw and cy <= y < cy + ch for cx, cy, cw, ch in allowed):
                        fault("%s: shimmering colour at (%d,%d) outside water" % (name, x, y))
                        break
                else:
                    continue
                break


def read_tileinfo(path):
    rows = []
    for line in open(path, newline=""):
        c = line.rstrip("\r\n").split("\t")
        if c[0].isdigit() and 1 <= int(c[0]) <= 9999:
            rows.append(c)
    return rows


def tile_cell(sheets, name, t, size):
    w, h = size[:2]
    sheet = sheets[name]
    return [[pixel(sheet, t.col * w + x, t.row * h + y) for x in range(w)] for y in range(h)]


def check_tiles(sheets, tables):
    rows = read_tileinfo(os.path.join(tables, "tileinfo.txt"))
    if len(rows) != len(tile_plan.TILES):
        fault("tileinfo.txt: %d tiles, the plan has %d" % (len(rows), len(tile_plan.TILES)))
    ids = [int(r[0]) for r in rows]
    if len(set(ids)) != len(ids):
        fault("tileinfo.txt: tile ids repeat")
    seen_overlay = False
    for r in rows:
        if len(r) != 16:
            fault("tileinfo.txt: tile %s has %d columns" % (r[0], len(r)))
        if r[8] != "0":
            seen_overlay = True
        elif seen_overlay:
            fault("tileinfo.txt: base tile %s after an overlay tile" % r[0])
        if not (0 <= int(r[3]) <= 18 and 0 <= int(r[4]) <= 8 and 0 <= int(r[5]) <= 7):
            fault("tileinfo.txt: tile %s has no cell on the pages" % r[0])
    # Every feature bit a tile gives its hex needs a terrain effect.
    transfx = os.path.join(tables, "transfx.txt")
    if os.path.exists(transfx):
        listed = set()
        for line in open(transfx):
            c = line.split("\t")
            if c[0].strip().isdigit():
                listed.add(int(c[0]))
        for cls in sorted(set(int(r[1]) for r in rows)):
            for bit in range(21):
                if cls >> bit & 1 and (1 << bit) not in listed and cls not in listed:
                    fault("transfx.txt: no terrain effect for feature bit %d of tile class %d" % (1 << bit, cls))
    for t in tile_plan.TILES:
        for pre, size in (("hex", hexgeom.FULL), ("nhex", hexgeom.FULL), ("half", hexgeom.HALF),
                          ("nhalf", hexgeom.HALF)):
            cell = tile_cell(sheets, "%s%d.lbm" % (pre, t.page + 1), t, size)
            for y, row in enumerate(cell):
                for x, v in enumerate(row):
                    inside = hexgeom.inside(size, x, y)
                    if not inside and v:
                        fault("%s page %d: tile %d has a pixel outside the hex at (%d,%d)" % (pre, t.page, t.id, x, y))
                        break
                    if inside and not v and not t.overlay:
                        fault("%s page %d: base tile %d has a hole at (%d,%d)" % (pre, t.page, t.id, x, y))
                        break
                else:
                    continue
                break


def edge_extent(cell, size, k):
    """Extent along side k's edge of the feature's pixels next to that edge."""
    mids = hexgeom.side_midpoints(size)
    cs = hexgeom.corners(size)
    a, b = [(2, 3), (3, 4), (4, 5), (5, 0), (0, 1), (1, 2)][k]
    ex, ey = cs[b][0] - cs[a][0], cs[b][1] - cs[a][1]
    ln = math.hypot(ex, ey)
    ux, uy = ex / ln, ey / ln
    mx, my = mids[k]
    reach = 1.5 if size == hexgeom.FULL else 1.2
    pos = []
    for y, row in enumerate(cell):
        for x, v in enumerate(row):
            if not v:
                continue
            dx, dy = x + 0.5 - mx, y + 0.5 - my
            along = dx * ux + dy * uy
            across = abs(dx * uy - dy * ux)
            if across < reach and abs(along) < ln / 2:
                pos.append(along)
    return (min(pos), max(pos)) if pos else None


def check_joins(sheets):
    by_family = {}
    for t in tile_plan.TILES:
        by_family.setdefault(t.family, {})[t.sides] = t
    for fam in LINEAR:
        tiles = by_family[fam]
        for pre, size in (("hex", hexgeom.FULL), ("half", hexgeom.HALF)):
            for k in range(6):
                t = tiles[1 << k]
                o = tiles[1 << ((k + 3) % 6)]
                a = edge_extent(tile_cell(sheets, "%s%d.lbm" % (pre, t.page + 1), t, size), size, k)
                b = edge_extent(tile_cell(sheets, "%s%d.lbm" % (pre, o.page + 1), o, size), size, (k + 3) % 6)
                if a is None or b is None:
                    fault("%s %s: side %d reaches no edge" % (pre, fam, k))
                    continue
                # b was measured along the opposite edge, which runs the other way.
                b = (-b[1], -b[0])
                # Cross ties lie beside the side, not on it: the two halves may differ by a tie.
                slack = 2.6 if fam in ("rail", "unrail", "wall") else 1.6
                if abs(a[0] - b[0]) > slack or abs(a[1] - b[1]) > slack:
                    fault("%s %s: side %d meets its neighbour at %.1f..%.1f against %.1f..%.1f" %
                          (pre, fam, k, a[0], a[1], b[0], b[1]))
            for s, t in tiles.items():
                cell = tile_cell(sheets, "%s%d.lbm" % (pre, t.page + 1), t, size)
                for k in range(6):
                    has = edge_extent(cell, size, k) is not None
                    if has != bool(s >> k & 1):
                        fault("%s %s tile %d: side %d %s" % (pre, fam, t.id, k,
                                                             "drawn without a link" if has else "not reached"))


def check_cursors(sheets, layout):
    m = sheets.get("mouse02.lbm")
    if not m:
        return
    for name, x, y, w, h, drawn, ink, what, shared in layout:
        if name == "mouse02.lbm" and pixel(m, x, y) == 0:
            fault("mouse02.lbm: %s has no pixel at its hot spot" % what)


def check_reinforcement_gap(sheets):
    # The second list of this font starts 4 pixels left of its grid: the last
    # four columns of the "}" cell belong to the list's first cell.
    s = sheets.get("font5.lbm")
    if s:
        x = (0x7D - 32 - 80) * 16
        for yy in range(410, 425):
            if any(pixel(s, xx, yy) for xx in range(x + 12, x + 16)):
                fault("font5.lbm: the reinforcement font's '}' cell reaches its last four columns")
                break


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    pics, tables, layout_path = argv[1:]
    sheets = load_sheets(pics)
    layout = read_layout(layout_path)
    check_layout(sheets, layout)
    check_colours(sheets, layout)
    check_tiles(sheets, tables)
    check_joins(sheets)
    check_cursors(sheets, layout)
    check_reinforcement_gap(sheets)
    for f in faults[:200]:
        print(f)
    print("%d sheets, %d cells, %d faults" % (len(sheets), len(layout), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
