"""Unit pictures: side colours, arm marks, formations, sizes, routed, casualty.

Picture numbers (the unit type's picture number chooses one):
  0 infantry  1 engineers  2 sharpshooters  3 supply train  4 cavalry
  5 field artillery  6 horse artillery  7 heavy artillery
  8 headquarters  9 wagon train  10 gunboat (side 1 only)
  11 mounted infantry  12 militia   13-15 none
Formation class 0 march/mounted/limbered, 1 line/dismounted/unlimbered,
2 routed, 3 casualty marker.  A stacked picture stands on the left of the hex
for stacking class 1 arms (foot, horse, headquarters) and on the right for
stacking class 2 (engineers, guns, trains), so two units sharing a hex stay
apart; the map marks take the same places.
"""
from PIL import ImageDraw

from palette import LOGICAL as C

ARMS = {0: "inf", 1: "eng", 2: "inf", 3: "supply", 4: "cav", 5: "art", 6: "art", 7: "art",
        8: "hq", 9: "supply", 10: "boat", 11: "cav", 12: "inf"}
SINGLE_CELL = (8, 9, 10)
RIGHT_WHEN_STACKED = ("art", "supply", "boat", "eng")

SIDE = [  # coat, trousers, hat, flag field, flag mark
    dict(coat="stone5", dark="stone3", hat="stone4", flag="red", mark="blue2"),
    dict(coat="blue1", dark="blue3", hat="blue0", flag="blue2", mark="white"),
]


def pictures(side):
    return [p for p in range(13) if not (p == 10 and side == 0)]


def cells(p):
    """(formation class, size class, stacked) of every cell the code cuts for picture p."""
    out = []
    for stacked in (0, 1):
        if p in SINGLE_CELL and stacked:
            continue
        for f in range(4):
            sizes = [0] if f >= 2 or p in SINGLE_CELL else [0, 1, 2]
            for c in sizes:
                out.append((f, c, stacked))
    return out


def cell_pos(p, f, c, stacked, w, h):
    col = {0: c, 1: 3 + c, 2: 6, 3: 7}[f]
    return col * w, (stacked + 2 * (p % 4)) * h


class Pen:
    """Draws in cell units; shapes anchored at (ax, ay) grow by the magnification m."""

    def __init__(self, img, ox, oy, s, m=1.0):
        self.d = ImageDraw.Draw(img)
        self.ox, self.oy, self.s, self.m = ox, oy, s, m
        self.ax = self.ay = 0

    def at(self, x, y):
        self.ax, self.ay = x, y
        return self

    def P(self, x, y):
        x = self.ax + (x - self.ax) * self.m
        y = self.ay + (y - self.ay) * self.m
        return (self.ox + x * self.s, self.oy + y * self.s)

    def rect(self, x0, y0, x1, y1, col):
        a, b = self.P(x0, y0), self.P(x1, y1)
        self.d.rectangle([a[0], a[1], max(a[0], b[0] - 1), max(a[1], b[1] - 1)], fill=C[col])

    def line(self, pts, col, width=1):
        self.d.line([self.P(*p) for p in pts], fill=C[col], width=width)

    def ellipse(self, x0, y0, x1, y1, col):
        a, b = self.P(x0, y0), self.P(x1, y1)
        self.d.ellipse([a[0], a[1], b[0] - 1, b[1] - 1], fill=C[col])


def man(pen, x, y, side, gun=True):
    pen.at(x, y)
    sc = SIDE[side]
    pen.rect(x, y, x + 2, y + 1, sc["hat"])
    pen.rect(x, y + 1, x + 2, y + 3, "skin")
    pen.rect(x, y + 3, x + 2, y + 7, sc["coat"])
    pen.rect(x, y + 7, x + 2, y + 10, sc["dark"])
    if gun and pen.s >= 1:
        pen.line([(x + 2, y + 1), (x + 2, y + 8)], "bark")


def horse(pen, x, y, side, rider=True):
    pen.at(x, y)
    pen.rect(x, y + 3, x + 9, y + 7, "earth1")
    pen.rect(x + 8, y + 1, x + 11, y + 4, "earth1")
    for lx in (x, x + 2, x + 6, x + 8):
        pen.rect(lx, y + 7, lx + 1, y + 10, "earth0")
    if rider:
        sc = SIDE[side]
        pen.rect(x + 4, y - 5, x + 6, y - 4, sc["hat"])
        pen.rect(x + 4, y - 4, x + 6, y - 2, "skin")
        pen.rect(x + 3, y - 2, x + 7, y + 3, sc["coat"])


def gun(pen, x, y, facing_right=True):
    pen.at(x, y)
    pen.line([(x, y + 4), (x + 11, y + 1)] if facing_right else [(x + 11, y + 4), (x, y + 1)],
             "stone1", width=max(1, round(2 * pen.s)))
    pen.ellipse(x + 3, y + 2, x + 9, y + 8, "bark")
    pen.ellipse(x + 5, y + 4, x + 7, y + 6, "earth3")


def flag(pen, x, y, side, big=False):
    pen.at(x, y)
    sc = SIDE[side]
    fw, fh = (9, 6) if big else (6, 4)
    pen.line([(x, y), (x, y + fh + 7)], "bark")
    pen.rect(x + 1, y, x + 1 + fw, y + fh, sc["flag"])
    if side == 0:
        pen.line([(x + 1, y), (x + fw, y + fh - 1)], sc["mark"])
        pen.line([(x + 1, y + fh - 1), (x + fw, y)], sc["mark"])
    else:
        pen.rect(x + 1, y, x + 1 + fw // 2, y + fh // 2, "blue0")
        pen.line([(x + 1 + fw // 2, y + fh - 1), (x + fw, y + fh - 1)], "red")


def badge(pen, x, y, arm, side):
    """The arm mark: a white box with X (foot), a slash (horse), a dot (guns)."""
    pen.at(x, y)
    pen.rect(x, y, x + 10, y + 7, "black")
    pen.rect(x + 1, y + 1, x + 9, y + 6, "white")
    mark = "black"
    if arm in ("inf", "eng"):
        pen.line([(x + 1, y + 1), (x + 8, y + 5)], mark)
        pen.line([(x + 1, y + 5), (x + 8, y + 1)], mark)
        if arm == "eng":
            pen.rect(x + 4, y + 2, x + 6, y + 5, "red")
    elif arm == "cav":
        pen.line([(x + 1, y + 5), (x + 8, y + 1)], mark)
    elif arm == "art":
        pen.ellipse(x + 3, y + 2, x + 7, y + 6, mark)
    elif arm == "supply":
        pen.line([(x + 1, y + 3), (x + 8, y + 3)], mark)
    elif arm == "hq":
        pen.rect(x + 1, y + 1, x + 9, y + 6, SIDE[side]["flag"])
    elif arm == "boat":
        pen.line([(x + 2, y + 4), (x + 8, y + 4)], mark)
        pen.line([(x + 3, y + 5), (x + 7, y + 5)], mark)


def draw_unit(img, ox, oy, scale, side, p, f, c, stacked):
    """One cell: ox, oy its top-left corner in the sheet, scale 1 or 0.5."""
    arm = ARMS[p]
    m = 1.6
    # The group's frame in full-size units within the 70 x 60 cell.
    if stacked:
        gx = 37 if arm in RIGHT_WHEN_STACKED else 3
        gw = 30
    else:
        gx, gw = 6, 58
    pen = Pen(img, ox, oy, scale, m)
    plain = Pen(img, ox, oy, scale, 1.0)
    if f == 3:     # casualty marker
        plain.rect(24, 18, 46, 40, SIDE[side]["dark"])
        plain.rect(26, 20, 44, 38, "white")
        plain.rect(32, 22, 38, 36, "red")
        plain.rect(28, 26, 42, 32, "red")
        return
    top = 24
    plain.ellipse(gx, top + 10, gx + gw, top + 22, "shade2")
    if f == 2:     # routed: scattered men, colours lost
        spots = [(gx + 1, top - 2), (gx + gw // 2 - 2, top - 8), (gx + gw - 7, top + 2), (gx + gw // 3, top + 6)]
        for i, (x, y) in enumerate(spots[:3 if stacked else 4]):
            man(pen, x, y, side, gun=(i % 2 == 0))
        plain.line([(gx + 4, top + 20), (gx + 14, top + 17)], "bark", 2)
        return
    n = (2, 3, 4)[c] if stacked else (3, 5, 7)[c]
    if arm in ("inf", "eng"):
        if f == 1:   # line: one rank across
            step = min(8, (gw - 5) / n)
            for i in range(n):
                man(pen, gx + 1 + i * step, top, side)
        else:        # column: files two deep
            rows = (n + 1) // 2
            for i in range(n):
                man(pen, gx + gw / 2 - 6 + (i % 2) * 7, top - 6 + (i // 2) * (12 / max(1, rows - 1) if rows > 1 else 0), side)
        if arm == "eng":
            pen.at(gx + gw - 3, top)
            pen.line([(gx + gw - 3, top), (gx + gw - 1, top + 8)], "stone2", 1)
    elif arm == "cav":
        if f == 0:   # mounted
            k = (1, 2, 3)[c] if not stacked else (1, 1, 2)[c]
            for i in range(k):
                horse(pen, gx + 1 + i * (gw - 19) / max(1, k - 1), top + 2 + (i % 2) * 3, side)
        else:        # dismounted: a rank of men and the horse holders behind
            for i in range(max(2, n - 2)):
                man(pen, gx + 1 + i * 7, top + 1, side)
            horse(pen, gx + gw - 18, top - 4, side, rider=False)
    elif arm == "art":
        guns = (1, 2, 3)[c] if not stacked else 1
        for i in range(guns):
            x = gx + 1 + i * 19
            if f == 1:   # unlimbered, crew beside the gun
                gun(pen, x, top + 5)
                man(pen, x + 13, top - 1, side, gun=False)
            else:        # limbered: gun behind the team
                gun(pen, x, top + 5, facing_right=False)
                horse(pen, x + 9, top + 3, side, rider=(i == 0))
    elif arm == "hq":
        horse(pen, gx + gw / 2 - 8, top + 2, side)
        flag(pen, gx + gw / 2 - 12, top - 14, side, big=True)
    elif arm == "supply":
        plain.rect(gx + 3, top + 4, gx + 22, top + 12, "bark")
        plain.ellipse(gx + 3, top - 4, gx + 22, top + 8, "cream")
        plain.ellipse(gx + 4, top + 10, gx + 10, top + 16, "stone1")
        plain.ellipse(gx + 15, top + 10, gx + 21, top + 16, "stone1")
        horse(pen, gx + 22, top + 4, side, rider=False)
    elif arm == "boat":
        plain.d.polygon([plain.P(gx, top + 4), plain.P(gx + 50, top + 4), plain.P(gx + 43, top + 14),
                         plain.P(gx + 6, top + 14)], fill=C["stone2"])
        plain.rect(gx + 14, top - 3, gx + 32, top + 4, "stone4")
        plain.rect(gx + 21, top - 12, gx + 26, top - 3, "black")
        plain.line([(gx + 4, top + 15), (gx + 46, top + 15)], "white")
    if arm != "hq":
        flag(pen, gx + gw - 11, top - 20, side)
    badge(pen, gx, top - 20, arm, side)
