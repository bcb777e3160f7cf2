"""Leader portraits ("cleader.lbm", "uleader.lbm"), the board model's portrait
picture ("portrait.lbm": leaders and terrain pictures for the preview buffer)
and the terrain-modifier pictures ("modifier.lbm", "halfmod.lbm" and their
night forms).
"""
import math

from PIL import Image

import hexgeom
import screen_parts
import terrain
import ui
from palette import LOGICAL as C

PW, PH = 43, 54
HAIR = ["black", "bark", "earth1", "stone4", "stone7", "earth3", "stone2"]


def leader(side, k):
    """One 43 by 54 head-and-shoulders portrait; k varies hair, beard, hat and age."""
    img = Image.new("L", (PW, PH), 0)
    d = ui.draw(img)
    rnd = terrain.Rng(1000 * side + k * 13 + 7)
    s = ui.SIDE[side]
    # Vignette ground.
    d.rectangle([0, 0, PW - 1, PH - 1], fill=C["parch1" if side == 0 else "ublue1"])
    d.ellipse([2, 1, PW - 3, PH + 8], fill=C["parch3" if side == 0 else "ublue3"])
    d.ellipse([5, 4, PW - 6, PH + 4], fill=C["parch4" if side == 0 else "ublue4"])
    coat = ["cgrey3", "butter2", "cgrey2"][k % 3] if side == 0 else ["ublue1", "ublue0", "ublue2"][k % 3]
    # Shoulders and coat with a collar and two rows of buttons.
    d.polygon([(2, PH), (4, 42), (12, 36), (31, 36), (39, 42), (41, PH)], fill=C[coat], outline=C["ink"])
    d.polygon([(16, 36), (21, 46), (27, 36)], fill=C["white"])
    d.line([(21, 40), (21, 46)], fill=C["ink"])
    for by in (44, 49):
        d.point((15, by), fill=C["brass2"])
        d.point((27, by), fill=C["brass2"])
    d.rectangle([5, 38, 11, 41], fill=C[s["trim"]], outline=C["ink"])        # shoulder straps
    d.rectangle([32, 38, 38, 41], fill=C[s["trim"]], outline=C["ink"])
    if k % 4 == 0:
        ui.star(img, 8, 39, 2, "brass2")
        ui.star(img, 35, 39, 2, "brass2")
    # Neck and head.
    d.rectangle([18, 30, 25, 37], fill=C["skin"])
    fw = 13 + rnd.pick(3)
    top = 10 + rnd.pick(3)
    d.ellipse([21 - fw // 2 - 1, top, 21 + fw // 2 + 1, top + 21], fill=C["skin"], outline=C["earth1"])
    hair = HAIR[(k * 3 + side) % len(HAIR)]
    if k > 60:
        hair = "stone7"
    # Hair or hat.
    hat = k % 5
    if hat in (1, 3):       # kepi or slouch hat
        if hat == 1:
            d.rectangle([13, top - 4, 29, top + 4], fill=C[s["dark"] if side else "cgrey1"], outline=C["ink"])
            d.rectangle([12, top + 4, 31, top + 6], fill=C["black"])
        else:
            d.ellipse([6, top + 1, 36, top + 8], fill=C["earth0" if side == 0 else "black"])
            d.ellipse([12, top - 6, 30, top + 5], fill=C["earth1" if side == 0 else "stone1"], outline=C["ink"])
            d.line([(13, top + 3), (29, top + 3)], fill=C["brass1" if side else "butter3"])
    else:
        d.chord([21 - fw // 2 - 2, top - 2, 21 + fw // 2 + 2, top + 12], 180, 360, fill=C[hair])
        d.rectangle([21 - fw // 2 - 1, top + 4, 21 - fw // 2 + 1, top + 11], fill=C[hair])
        d.rectangle([21 + fw // 2 - 1, top + 4, 21 + fw // 2 + 1, top + 11], fill=C[hair])
    # Eyes, nose, beard.
    ey = top + 10
    d.point((17, ey), fill=C["ink"])
    d.point((25, ey), fill=C["ink"])
    d.line([(16, ey - 2), (18, ey - 2)], fill=C[hair])
    d.line([(24, ey - 2), (26, ey - 2)], fill=C[hair])
    d.line([(21, ey + 1), (20, ey + 4)], fill=C["earth2"])
    beard = (k // 5) % 5
    if beard == 1:      # full beard
        d.chord([21 - fw // 2 - 1, ey + 1, 21 + fw // 2 + 1, top + 28], 0, 180, fill=C[hair])
        d.line([(19, ey + 6), (23, ey + 6)], fill=C["darkred"])
    elif beard == 2:    # moustache and goatee
        d.line([(17, ey + 6), (25, ey + 6)], fill=C[hair], width=2)
        d.rectangle([20, ey + 8, 22, top + 22], fill=C[hair])
    elif beard == 3:    # side whiskers
        d.rectangle([21 - fw // 2, ey + 1, 21 - fw // 2 + 3, ey + 8], fill=C[hair])
        d.rectangle([21 + fw // 2 - 3, ey + 1, 21 + fw // 2, ey + 8], fill=C[hair])
        d.line([(19, ey + 7), (23, ey + 7)], fill=C["darkred"])
    elif beard == 4:    # long beard
        d.polygon([(21 - fw // 2, ey + 2), (21 + fw // 2, ey + 2), (24, top + 32), (18, top + 32)], fill=C[hair])
    else:
        d.line([(17, ey + 6), (25, ey + 6)], fill=C[hair])
        d.line([(19, ey + 8), (23, ey + 8)], fill=C["darkred"])
    d.rectangle([0, 0, PW - 1, PH - 1], outline=C["ink"])
    return img


def build_leaders(art):
    for side, name in ((0, "cleader.lbm"), (1, "uleader.lbm")):
        img = art.sheet(name)
        for k in range(112):
            x, y = (k % 14) * PW, (k // 14) * PH
            img.paste(leader(side, k), (x, y))
            art.cell(name, x, y, PW, PH, "leader portrait %d of side %d" % (k, side))


BOARD_TERRAIN = ["clear", "woods", "swamp", "water", "town", "hills", "rocky knoll", "orchard", "road",
                 "stream", "fort", "rough"]


def build_board_portraits(art):
    """The board model's preview buffer: 98 leaders of 43 by 54 row by row from (0, 0),
    then 24 terrain pictures of 71 by 30 from (0, 378): 12 by day, the same 12 at night."""
    name = "portrait.lbm"
    img = art.sheet(name)
    for k in range(98):
        x, y = (k % 14) * PW, (k // 14) * PH
        img.paste(leader(k % 2, k * 3 + 1), (x, y))
        art.cell(name, x, y, PW, PH, "board leader portrait %d" % k)
    for k in range(24):
        x, y = (k % 9) * 71, 378 + (k // 9) * 30
        screen_parts.terrain_vignette(img, x, y, 71, 30, BOARD_TERRAIN[k % 12], k % 12)
        if k >= 12:
            art.night_box(name, (x, y, x + 71, y + 30))
        art.cell(name, x, y, 71, 30, "board terrain picture %d: %s%s" % (k, BOARD_TERRAIN[k % 12],
                                                                          " at night" if k >= 12 else ""))


MOD_KINDS = ["abatis", "earthworks", "rocks", "orchard", "wheat", "fence", "farm", "graves", "ford"]


def modifier(img, ox, oy, s, k):
    """Modifier k: a small mark in the hex's upper right and its number, transparent elsewhere."""
    d = ui.draw(img)
    kind = MOD_KINDS[k % len(MOD_KINDS)]

    def P(x, y):
        return (ox + x * s, oy + y * s)
    bx, by = 38, 8
    if kind == "abatis":
        for i in range(4):
            d.line([P(bx + i * 5, by + 14), P(bx + i * 5 + 6, by + 2)], fill=C["bark"], width=max(1, round(2 * s)))
    elif kind == "earthworks":
        d.polygon([P(bx, by + 14), P(bx + 5, by + 4), P(bx + 17, by + 4), P(bx + 22, by + 14)], fill=C["earth2"],
                  outline=C["earth0"])
    elif kind == "rocks":
        for i, (rx, ry) in enumerate(((0, 6), (8, 2), (13, 9))):
            d.ellipse([P(bx + rx, by + ry), P(bx + rx + 8, by + ry + 6)], fill=C["stone5"], outline=C["stone2"])
    elif kind == "orchard":
        for i in range(3):
            d.ellipse([P(bx + i * 7, by + 3), P(bx + i * 7 + 6, by + 9)], fill=C["tree3"], outline=C["tree0"])
            d.line([P(bx + i * 7 + 3, by + 9), P(bx + i * 7 + 3, by + 13)], fill=C["bark"])
    elif kind == "wheat":
        for i in range(5):
            d.line([P(bx + i * 4, by + 14), P(bx + i * 4 + 1, by + 3)], fill=C["gold"], width=max(1, round(2 * s)))
    elif kind == "fence":
        d.line([P(bx, by + 6), P(bx + 22, by + 6)], fill=C["bark"])
        d.line([P(bx, by + 11), P(bx + 22, by + 11)], fill=C["bark"])
        for i in range(4):
            d.line([P(bx + i * 7, by + 3), P(bx + i * 7, by + 14)], fill=C["bark"])
    elif kind == "farm":
        d.rectangle([P(bx + 3, by + 6), P(bx + 17, by + 14)], fill=C["roof2"], outline=C["black"])
        d.polygon([P(bx + 1, by + 6), P(bx + 10, by), P(bx + 19, by + 6)], fill=C["roof0"])
    elif kind == "graves":
        for i in range(3):
            d.rectangle([P(bx + i * 7, by + 5), P(bx + i * 7 + 4, by + 13)], fill=C["stone7"], outline=C["stone2"])
    else:
        d.ellipse([P(bx, by + 4), P(bx + 22, by + 12)], fill=C["water3"], outline=C["earth3"])
    f = ui.font("condbold", max(7, round(10 * s)))
    d.text(P(bx + 11, by + 23), str(k + 1), font=f, fill=C["yellow"], anchor="mm",
           stroke_width=1, stroke_fill=C["black"])


def build_modifiers(art):
    for name, night, s in (("modifier.lbm", False, 1.0), ("halfmod.lbm", False, 0.5),
                           ("nmodifir.lbm", True, 1.0), ("nhalfmod.lbm", True, 0.5)):
        w, h = (640, 480) if s == 1 else (320, 240)
        img = art.sheet(name, w, h, night)
        cw, ch = round(70 * s), round(60 * s)
        for k in range(72):
            col, row = divmod(k, 8)
            x, y = col * cw, row * ch
            cell = Image.new("L", (cw, ch), 0)
            modifier(cell, 0, 0, s, k)
            mask = hexgeom.mask(hexgeom.FULL if s == 1 else hexgeom.HALF)
            img.paste(cell, (x, y), mask.point(lambda v: 255 if v else 0))
            art.cell(name, x, y, cw, ch, "terrain modifier %d" % k)


def build(art):
    build_leaders(art)
    build_board_portraits(art)
    build_modifiers(art)
