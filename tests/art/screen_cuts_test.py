"""The layout table names every rectangle that the screens cut from their
sheets: the cut lists below are written out from the screens' own tables, so
a generator that moves or drops a cell fails here. A cut past a sheet edge
is listed as it is cut, up to the edge."""
import os
import sys

layout_path = sys.argv[1]
cells = {}
for line in open(layout_path).read().splitlines()[1:]:
    c = line.split("\t")
    cells.setdefault(c[0], set()).add(tuple(int(v) for v in c[1:5]))

cuts = {}


def cut(sheet, x, y, w, h):
    cuts.setdefault(sheet, []).append((x, y, min(w, 640 - x), h))


def row_by_row(sheet, count, x0, y0, w, h, per_row):
    for k in range(count):
        cut(sheet, x0 + (k % per_row) * w, y0 + (k // per_row) * h, w, h)


def column_by_column(sheet, count, w, h, per_column):
    for k in range(count):
        cut(sheet, (k // per_column) * w, (k % per_column) * h, w, h)


M = "mouse01.lbm"
for r in ((455, 136, 70, 60), (530, 136, 70, 60), (181, 169, 24, 13), (0, 222, 27, 19), (290, 137, 71, 61),
          (370, 164, 36, 31)):
    cut(M, *r)
for i in range(9):
    cut(M, 20 * i, 168, 20, 22)
    cut(M, 32 * i, 136, 32, 32)
for x in (302, 329, 356, 383):
    cut(M, x, 1, 27, 35)
for x in (302, 337):
    cut(M, x, 37, 35, 18)
for y in (61, 82):
    for x in (97, 133, 169, 205, 241, 277):
        cut(M, x, y, 36, 19)
for x, y in ((370, 137), (405, 137), (491, 30), (491, 8)):
    cut(M, x, y, 35, 18)
for x in (81, 116, 151, 186):
    cut(M, x, 352, 35, 22)
for x in (296, 319, 342, 365):
    cut(M, x, 352, 23, 36)
for x in (389, 425, 461, 497):
    cut(M, x, 352, 36, 23)
for x, y in ((200, 236), (235, 236), (235, 257), (271, 236), (271, 257), (273, 283), (237, 283), (201, 283),
             (17, 205), (53, 205), (89, 205)):
    cut(M, x, y, 34, 19)
row_by_row(M, 40, 0, 199, 128, 19, 5)
for x in (76, 86):
    cut(M, x, 60, 10, 11)
for x in (76, 135):
    cut(M, x, 0, 59, 60)
for r in ((0, 0, 76, 95), (196, 0, 37, 41), (16, 386, 55, 67), (86, 386, 55, 67), (170, 399, 27, 32),
          (206, 399, 27, 32), (198, 0, 64, 52), (577, 49, 64, 52), (314, 61, 19, 6), (314, 68, 19, 6)):
    cut(M, *r)
for r in ((17, 240, 27, 35), (17, 276, 27, 35), (44, 240, 27, 35), (44, 276, 27, 35), (76, 240, 42, 19),
          (76, 260, 42, 19), (222, 352, 35, 17), (257, 352, 35, 17), (302, 1, 27, 35), (358, 1, 27, 35),
          (329, 1, 27, 35), (385, 1, 27, 35), (302, 37, 35, 17), (338, 37, 35, 17)):
    cut(M, *r)
for y, by in ((211, 240), (249, 278)):
    for r in ((341, y, 32, 32), (373, y, 32, 3), (405, y, 32, 32), (437, y, 3, 32), (440, y, 3, 32),
              (443, y, 32, 32), (475, by, 32, 3), (507, y, 32, 32)):
        cut(M, *r)
for r in ((0, 168, 59, 21), (60, 168, 59, 21), (120, 168, 59, 21)):
    cut(M, *r)
for i in range(8):
    cut(M, 10 * i, 360, 10, 8)

S = "scrnpart.lbm"
for i in range(8):
    cut(S, 290 + 28 * i, 213, 28, 16)
for r in ((0, 0, 320, 72), (320, 0, 320, 72)):
    cut(S, *r)
for i in range(6):
    cut(S, 69 * i, 95, 69, 58)
    cut(S, 75 * i, 273, 75, 34)
    cut(S, 74 * i, 307, 74, 25)
for i in range(4):
    cut(S, 145 * i, 153, 145, 60)
for i in range(2):
    cut(S, 145 * i, 213, 145, 60)
for r in ((552, 95, 28, 18), (552, 113, 28, 17), (552, 130, 28, 17), (580, 95, 28, 18), (580, 113, 28, 17),
          (580, 130, 28, 17), (608, 95, 3, 52), (614, 95, 3, 1), (617, 95, 3, 1), (620, 95, 3, 1), (628, 95, 4, 1),
          (624, 95, 4, 1), (478, 95, 18, 10), (496, 95, 18, 10), (516, 95, 18, 10), (534, 95, 18, 10),
          (614, 96, 5, 12), (619, 96, 5, 12), (627, 96, 5, 12), (632, 96, 5, 12), (415, 96, 8, 8), (423, 96, 8, 8),
          (3, 50, 111, 23), (114, 50, 80, 23), (194, 72, 257, 23), (451, 50, 194, 23), (3, 50, 191, 23),
          (194, 449, 257, 23), (451, 50, 114, 23), (566, 50, 80, 23), (74, 307, 74, 25), (148, 307, 74, 25),
          (222, 307, 74, 25), (222, 333, 74, 25), (74, 333, 74, 25), (148, 333, 74, 25), (0, 307, 74, 25)):
    cut(S, *r)

W = "weappart.lbm"
for g in range(6):
    for k in range(8):
        cut(W, 80 * g + 20 * (k % 4), 187 if k < 4 else 240, 20, 52)
for x0 in (0, 260):
    for k in range(26):
        cut(W, x0 + 20 * (k % 13), 313 if k < 13 else 366, 20, 52)
for r in ((0, 0, 183, 57), (183, 0, 26, 22), (209, 0, 26, 22), (235, 0, 26, 22), (261, 0, 26, 22), (287, 0, 26, 22),
          (313, 0, 26, 22), (339, 0, 26, 22), (365, 0, 26, 22), (391, 0, 57, 18), (448, 0, 57, 18), (505, 0, 57, 18),
          (183, 29, 35, 22), (218, 29, 35, 22), (253, 29, 35, 22), (288, 29, 35, 22), (0, 117, 183, 57),
          (183, 117, 183, 57), (366, 118, 9, 4), (0, 420, 13, 58), (13, 420, 71, 58), (557, 189, 63, 71),
          (557, 117, 63, 71), (0, 0, 182, 56), (0, 56, 65, 60), (66, 56, 65, 60)):
    cut(W, *r)

column_by_column("weap_sml.lbm", 63, 128, 19, 21)
column_by_column("weap_big.lbm", 63, 174, 22, 21)
for name in ("terrain.lbm", "nterrain.lbm"):
    row_by_row(name, 22, 0, 0, 71, 30, 9)
for name in ("cleader.lbm", "uleader.lbm"):
    row_by_row(name, 112, 0, 0, 43, 54, 14)
row_by_row("portrait.lbm", 98, 0, 0, 43, 54, 14)
row_by_row("portrait.lbm", 24, 0, 378, 71, 30, 9)
for name, w, h in (("modifier.lbm", 70, 60), ("nmodifir.lbm", 70, 60), ("halfmod.lbm", 35, 30),
                   ("nhalfmod.lbm", 35, 30)):
    column_by_column(name, 72, w, h, 8)
for i, (x, y) in enumerate(((0, 0), (128, 0), (256, 0), (384, 0), (512, 0), (0, 29))):
    cut("titlebut.lbm", x, y, 128, 29)
cut("backdrp5.lbm", 241, 98, 157, 157)
J = "startj.lbm"
for r in ((10, 101, 228, 152), (104, 267, 432, 79), (401, 101, 228, 152), (104, 351, 432, 79)):
    cut(J, *r)
for x, y in ((10, 371), (10, 306), (10, 403), (10, 338), (544, 371), (544, 306), (544, 403), (544, 338)):
    cut(J, x, y, 86, 27)
for x, y in ((28, 23), (114, 23), (201, 23), (269, 100)):
    cut(J, x, y, 82, 64)
for x, y in ((291, 20), (381, 19), (473, 20), (270, 168)):
    cut(J, x, y, 84, 72)
for x, y in ((216, 129), (306, 254), (284, 254), (216, 228), (331, 254)):
    cut(J, x, y, 10, 11)
cut("comb_rpt.lbm", 0, 0, 260, 163)
cut("comb_rpt.lbm", 261, 18, 7, 7)
for name in ("ccommand.lbm", "ucommand.lbm"):
    cut(name, 197, 439, 252, 19)
P = "panel.lbm"
for r in ((0, 0, 437, 239), (30, 59, 184, 109), (225, 59, 10, 11), (93, 249, 10, 11), (74, 249, 10, 11),
          (225, 158, 10, 11), (118, 249, 10, 11)):
    cut(P, *r)
cut("remap.lbm", 0, 0, 256, 1)
cut("vidfram1.lbm", 0, 0, 320, 200)
for name in ("campaign/default.mrt", "campaign/loadsave.mrt"):
    cut(name, 0, 0, 388, 155)
# Pictures shown whole.
for name in ("titlesel.lbm", "backdrp5.lbm", "Full_a.lbm", "introscr.lbm", "end1.lbm", "end2.lbm", "rebwin.lbm",
             "unonwin.lbm", "gameover.lbm", "ccommand.lbm", "ucommand.lbm", "cmdmap.lbm", "reinfrpt.lbm",
             "hospital.lbm", "weappurc.lbm", "mainscrn.lbm", "mainscr2.lbm", "nmainscr.lbm", "nmainsc2.lbm") + tuple(
        "credit%d.lbm" % k for k in range(6)):
    cut(name, 0, 0, 640, 480)
for name in ("overview.lbm", "novrview.lbm"):
    cuts.setdefault(name, []).append((0, 0, 100, 100))

missing = []
for sheet, rects in cuts.items():
    for r in rects:
        if r not in cells.get(sheet, set()):
            missing.append("%s: no cell at %d,%d %dx%d" % ((sheet,) + r))
# Each hot-spot map holds the five colour codes of the tent.
for name in ("c5color.lbm", "u5color.lbm"):
    if len(cells.get(name, ())) != 5:
        missing.append("%s: %d hot spots, not 5" % (name, len(cells.get(name, ()))))
# The overview miniatures: one block per tile of the tile plan, page 18 from row 32.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "art"))
sys.dont_write_bytecode = True
import tile_plan  # noqa: E402
for name in ("overtil1.lbm", "noverti2.lbm"):
    for t in tile_plan.TILES:
        off = 4 * (9 * t.page + t.col) + (4 * t.row + (32 if t.page == 18 else 0)) * 640
        y, x = divmod(off, 640)
        if (x, y, 3, 3) not in cells.get(name, set()):
            missing.append("%s: no miniature of tile %d at %d,%d" % (name, t.id, x, y))
for m in missing[:50]:
    print(m)
print("%d cuts checked, %d missing" % (sum(len(v) for v in cuts.values()), len(missing)))
sys.exit(1 if missing else 0)
