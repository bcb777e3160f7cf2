"""Map marks, cursors, the board-model pages and the cursor/parts sheet."""
import math
from PIL import ImageDraw, ImageFont

import hexgeom
from palette import LOGICAL as C

SIDE_COAT = ["stone5", "blue1"]
SIDE_FLAG = ["red", "blue2"]
SIDE_DARK = ["stone2", "blue0"]


def _pen(img, ox, oy, s):
    d = ImageDraw.Draw(img)

    def P(x, y):
        return (ox + x * s, oy + y * s)
    return d, P


def star(d, P, x, y, r, colour, outline="black"):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        pts.append(P(x + math.cos(a) * rr, y + math.sin(a) * rr))
    d.polygon(pts, fill=C[colour], outline=C[outline])


POS_X = [46, 8, 44]        # where a unit's marks sit: alone, stacking class 1, stacking class 2


def map_marks(img, ox, oy, s, kind, side=0, pos=0, count=1):
    """One map mark cell (70 x 60 at s = 1) drawn at (ox, oy)."""
    d, P = _pen(img, ox, oy, s)
    px = POS_X[pos]
    if kind == "leader":
        d.line([P(px, 4), P(px, 22)], fill=C["bark"], width=max(1, round(2 * s)))
        d.rectangle([P(px + 1, 4), P(px + 13, 12)], fill=C[SIDE_FLAG[side]], outline=C["black"])
        star(d, P, px + 7, 8, 3, "gold", "gold")
    elif kind == "dugin":
        x0 = {0: 10, 1: 4, 2: 36}[pos]
        w = {0: 50, 1: 30, 2: 30}[pos]
        d.arc([P(x0, 30), P(x0 + w, 54)], 20, 160, fill=C["earth1"], width=max(2, round(4 * s)))
        d.arc([P(x0, 29), P(x0 + w, 53)], 25, 155, fill=C["earth4"], width=max(1, round(2 * s)))
    elif kind == "defended":
        x0 = {0: 8, 1: 4, 2: 38}[pos]
        for i in range(count):
            d.rectangle([P(x0 + i * 7, 46), P(x0 + i * 7 + 5, 53)], fill=C[SIDE_FLAG[side]], outline=C["white"])
    elif kind == "night":
        for i, (x, y) in enumerate([(24, 22), (32, 20), (40, 22), (28, 30), (36, 30)]):
            d.ellipse([P(x, y), P(x + 7, y + 16)], fill=C[SIDE_DARK[side]])
        d.ellipse([P(22, 40), P(50, 46)], fill=C["shade"])
    elif kind == "target":
        d.ellipse([P(17, 12), P(53, 48)], outline=C["red"], width=max(1, round(2 * s)))
        d.line([P(35, 8), P(35, 52)], fill=C["red"])
        d.line([P(13, 30), P(57, 30)], fill=C["red"])
    elif kind == "supply":
        d.rectangle([P(22, 30), P(40, 44)], fill=C["earth3"], outline=C["bark"])
        d.line([P(22, 37), P(40, 37)], fill=C["bark"])
        d.line([P(44, 16), P(44, 44)], fill=C["bark"])
        d.rectangle([P(45, 16), P(56, 23)], fill=C[SIDE_FLAG[side]], outline=C["black"])
    elif kind in ("vpowner", "vpownervalue"):
        colour = ["stone6", "blue2", "white"][side]
        star(d, P, 35, 44, 9, colour)
        if kind == "vpownervalue":
            d.ellipse([P(24, 33), P(46, 55)], outline=C["gold"], width=max(1, round(2 * s)))
    elif kind == "vpvalue":
        star(d, P, 12 if side == 0 else 58, 16, 6, ["stone6", "blue2"][side])
    elif kind in ("greyout", "shade2"):
        m = hexgeom.mask(hexgeom.FULL if s == 1 else hexgeom.HALF)
        w, h = m.size
        pix = img.load()
        mp = m.load()
        for y in range(h):
            for x in range(w):
                if mp[x, y] and ((x + y) % 2 == 0 if kind == "greyout" else (x % 2 == 0 and y % 2 == 0)):
                    pix[ox + x, oy + y] = C["shade" if kind == "greyout" else "shade2"]


def mapbit_cells():
    """[(name, x, y, kind, side, pos, count)] at full size."""
    out = []
    for side in (0, 1):
        for pos in range(3):
            out.append(("gLeaderFlagSprites[%d][%d]" % (side, pos), 70 * side, 60 * pos, "leader", side, pos, 1))
            out.append(("gDugInSprites[%d][%d]" % (side, pos), 140 + 70 * side, 60 * pos, "dugin", side, pos, 1))
            for count in (1, 2, 3):
                out.append(("gDefendedSprites[%d][%d][%d]" % (side, pos, count - 1),
                            (3 * side + count - 1) * 70, 180 + 60 * pos, "defended", side, pos, count))
        out.append(("gNightUnitSprites[%d]" % side, 140 + 70 * side, 360, "night", side, 0, 1))
        out.append(("gSupplySourceSprites[%d]" % side, 70 * side, 360, "supply", side, 0, 1))
        out.append(("gVpValueSprites[%d]" % side, 490, 60 * side, "vpvalue", side, 0, 1))
    out.append(("gRangedTargetSprite", 280, 360, "target", 0, 0, 1))
    for owner, x in ((0, 350), (1, 420), (2, 280)):
        out.append(("gVpOwnerSprites[%d]" % owner, x, 60, "vpowner", owner, 0, 1))
        out.append(("gVpOwnerValueSprites[%d]" % owner, x, 0, "vpownervalue", owner, 0, 1))
    out.append(("gHexMarkSprites[0] grey-out", 0, 420, "greyout", 0, 0, 1))
    out.append(("gHexMarkSprites[1] second shade", 70, 420, "shade2", 0, 0, 1))
    return out


# --- cursors -----------------------------------------------------------------

ARROW = [(0, 0), (0, 17), (4, 13), (7, 20), (10, 19), (7, 12), (12, 12)]


def cursor(img, ox, oy, i):
    """Cursor sprite i of mouse02.lbm; every one points from its top-left pixel."""
    d = ImageDraw.Draw(img)

    def A(pts, dx=0, dy=0):
        return [(ox + x + dx, oy + y + dy) for x, y in pts]
    if i == 12:      # wait: an hourglass hanging from the hot spot
        d.polygon(A([(0, 0), (16, 0), (9, 12), (16, 24), (0, 24), (7, 12)]), fill=C["cream"], outline=C["black"])
        d.polygon(A([(3, 2), (13, 2), (8, 9)]), fill=C["gold"])
        d.polygon(A([(8, 15), (14, 22), (2, 22)]), fill=C["gold"])
        d.line(A([(0, 0), (16, 0)]), fill=C["bark"], width=2)
        d.line(A([(0, 24), (16, 24)]), fill=C["bark"], width=2)
        return
    body = ["white", "gold", "cream", "yellow"][i % 4 if i < 20 else (i // 2) % 4]
    d.polygon(A(ARROW), fill=C[body], outline=C["black"])
    badge = i % 10
    bx, by = ox + 14, oy + 14
    if i in (0,):
        return
    # A small badge below the pointer tells the shapes apart.
    colour = ["red", "green", "blue2", "orange", "stone5", "roof2", "cyan", "gold", "white", "tree3"][badge]
    d.rectangle([bx, by, bx + 15, by + 15], fill=C[colour], outline=C["black"])
    if i % 2 == 1:
        d.line([bx + 3, by + 3, bx + 12, by + 12], fill=C["black"], width=2)
        d.line([bx + 3, by + 12, bx + 12, by + 3], fill=C["black"], width=2)
    else:
        d.ellipse([bx + 4, by + 4, bx + 11, by + 11], fill=C["black"])
    for k in range(i // 10):
        d.rectangle([bx + 2 + k * 4, by + 13, bx + 4 + k * 4, by + 14], fill=C["white"])


def cursor_cells():
    return [(i, 32 * (i % 20), 104 + 32 * (i // 20)) for i in range(42)]


# --- terrain modifier pictures of the board pages ------------------------------

def modifier_picture(img, ox, oy, n):
    d = ImageDraw.Draw(img)
    font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 13)
    d.ellipse([ox + 20, oy + 15, ox + 50, oy + 45], fill=C["gold"], outline=C["black"])
    d.fontmode = "1"
    d.text((ox + 35, oy + 30), str(n), font=font, fill=C["black"], anchor="mm")


def outline_hex(img, ox, oy, size, colour):
    d = ImageDraw.Draw(img)
    pts = [(ox + x, oy + y) for x, y in hexgeom.polygon(size)]
    d.polygon(pts, outline=C[colour])
