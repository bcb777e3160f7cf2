"""The battle screen's part sheets: the screens' pieces of "mouse01.lbm",
"scrnpart.lbm", "weappart.lbm", the weapon portraits and plates, the terrain
portraits and the overview tile miniatures.

Every function takes the Art collection and names each cell it draws.
"""
from PIL import Image

import hexgeom
import terrain
import tile_plan
import ui
import units
from palette import LOGICAL as C

SIDE = ui.SIDE

# Weapon names of the portraits and plates, by picture number.
WEAPON_NAMES = [
    "Springfield Rifle-Musket", "Enfield Rifle-Musket", "Smoothbore Musket", "Smoothbore Musket",
    "Spencer Repeating Rifle", "Whitworth Rifle", "Sharps Rifle", "Sharps Carbine", "Maynard Carbine",
    "Spencer Carbine", "Shotgun and Revolver", "Engineer Rifle-Musket", "Engineer Musket",
    "Supply Wagons", "Supply Wagons", "12-pdr Napoleon", "12-pdr Napoleon", "10-pdr Parrott Rifle",
    "6-pdr Field Gun", "3-inch Ordnance Rifle", "10-pdr Parrott Rifle", "20-pdr Parrott Rifle",
    "24-pdr Howitzer", "32-pdr Naval Gun", "Springfield Rifle-Musket", "Enfield Rifle-Musket",
    "Smoothbore Musket", "Fowling Piece", "Lorenz Rifle", "Austrian Rifle", "Mississippi Rifle",
    "Burnside Carbine", "Henry Rifle", "Colt Revolving Rifle", "Merrill Carbine", "Starr Carbine",
    "Cosmopolitan Carbine", "Richmond Rifle", "Fayetteville Rifle", "Belgian Musket",
    "Prussian Musket", "Harpers Ferry Rifle", "Remington Revolver", "Le Mat Revolver",
    "Sabre and Pistol", "Lance", "Mountain Howitzer", "12-pdr Howitzer", "James Rifle",
    "Wiard Rifle", "Whitworth Breechloader", "Blakely Rifle", "Brooke Rifle", "4.5-inch Siege Rifle",
    "30-pdr Parrott Rifle", "8-inch Columbiad", "Coehorn Mortar", "13-inch Mortar", "Gatling Gun",
    "Agar Gun", "Williams Gun", "Pontoon Train", "Ambulance Train",
]
ARTILLERY_WORDS = ("pdr", "inch", "Howitzer", "Gun", "Rifle\x00", "Columbiad", "Mortar", "James",
                   "Wiard", "Blakely", "Brooke")
# The sample board battle's weapons first, then more for the other cells.
BOARD_WEAPONS = ["Springfield Rifle", "Smoothbore Musket", "Cavalry Carbine", "Sharps Rifle",
                 "12-pdr Napoleon", "10-pdr Parrott", "3-inch Ordnance"] + WEAPON_NAMES[7:40]


def weapon_kind(name):
    if "Wagon" in name or "Train" in name:
        return "wagon"
    if any(w in name for w in ("pdr", "inch", "Howitzer", "Naval Gun", "Columbiad", "Mortar", "Gatling",
                                "Agar", "Williams Gun", "James Rifle", "Wiard", "Blakely", "Brooke",
                                "Field Gun", "Ordnance", "Parrott")):
        return "cannon"
    if any(w in name for w in ("Carbine", "Revolver", "Pistol", "Shotgun", "Lance")):
        return "carbine"
    return "rifle"


def gun_silhouette(img, x, y, w, h, kind, colour="ink", wood="wood2"):
    """A weapon drawn side-on in the box (x, y, w, h)."""
    d = ui.draw(img)
    cy = y + h // 2
    if kind == "cannon":
        r = max(3, h // 2 - 1)
        d.polygon([(x + r, cy - 2), (x + w - 2, cy - 1), (x + w - 2, cy + 1), (x + r, cy + 3)], fill=C[colour])
        d.ellipse([x + 1, cy - r + 2, x + 2 * r - 1, cy + r], outline=C[wood], width=2)
        d.line([(x + r, cy + 1), (x + r - 2, y + h - 1)], fill=C[wood], width=2)
    elif kind == "wagon":
        d.rectangle([x + 2, cy - 3, x + w - 4, cy + 2], fill=C[wood], outline=C[colour])
        d.arc([x + 2, y, x + w - 4, cy + 4], 180, 360, fill=C["parch5"], width=2)
        for wx in (x + 5, x + w - 8):
            d.ellipse([wx - 3, cy, wx + 3, cy + 6], outline=C[colour])
    else:
        long_ = kind == "rifle"
        end = x + w - 1 if long_ else x + int(w * 0.7)
        d.line([(x + int(w * 0.22), cy), (end, cy - 1)], fill=C[colour], width=2)
        d.polygon([(x, cy + 3), (x + int(w * 0.08), cy - 1), (x + int(w * 0.45), cy - 1),
                   (x + int(w * 0.45), cy + 1), (x + int(w * 0.12), cy + 4)], fill=C[wood], outline=C[colour])


# --- the cursor and parts sheet ------------------------------------------------

LABEL_W, LABEL_H, LABEL_Y = 128, 19, 199

# (what, x, y, w, h, kind, arguments); drawn in this order over the labels strip.
def mouse01_items():
    items = []
    add = items.append
    add(("map overlay: objective pennant", 181, 169, 24, 13, "pennant", ()))
    add(("map overlay: facing arrow", 0, 222, 27, 19, "pointer", ()))
    for i in range(9):
        add(("button piece %d" % i, 20 * i, 168, 20, 22, "button_piece", (i,)))
    for i in range(9):
        add(("panel piece %d" % i, 32 * i, 136, 32, 32, "panel_piece", (i,)))
    add(("small flag side 0", 76, 60, 10, 11, "flag", (0,)))
    add(("small flag side 1", 86, 60, 10, 11, "flag", (1,)))
    add(("large flag side 0", 76, 0, 59, 60, "flag", (0,)))
    add(("large flag side 1", 135, 0, 59, 60, "flag", (1,)))
    add(("large smoke", 0, 0, 76, 95, "smoke", (1,)))
    add(("night silhouette side 0", 198, 0, 64, 52, "silhouette", (0,)))
    add(("small smoke", 196, 0, 37, 41, "smoke", (2,)))
    add(("night silhouette side 1 (cut at the sheet edge)", 577, 49, 63, 52, "silhouette", (1,)))
    add(("fire 1", 16, 386, 55, 67, "fire", (1,)))
    add(("fire 2", 86, 386, 55, 67, "fire", (2,)))
    add(("small fire 1", 170, 399, 27, 32, "fire", (3,)))
    add(("small fire 2", 206, 399, 27, 32, "fire", (4,)))
    add(("status bar side 0", 314, 61, 19, 6, "status", (0,)))
    add(("status bar side 1", 314, 68, 19, 6, "status", (1,)))
    # In-game buttons, in definition order.
    add(("in-game button 0: scroll up", 302, 1, 27, 35, "igb", ("up_arrow", "up", 0)))
    add(("in-game button 1: scroll down", 329, 1, 27, 35, "igb", ("down_arrow", "up", 0)))
    # The hospital report cuts the pressed arrows two pixels further right.
    add(("in-game button 2: scroll up pressed", 356, 1, 27, 35, "igb", ("up_arrow", "down", 2)))
    add(("in-game button 3: scroll down pressed", 383, 1, 27, 35, "igb", ("down_arrow", "down", 2)))
    add(("in-game button 4: OK", 302, 37, 35, 18, "igb", ("OK", "up", 0)))
    add(("in-game button 5: OK pressed", 337, 37, 35, 18, "igb", ("OK", "down", 1)))
    bar = ["Dig In", "Fort", "Rest", "Form", "Tent", "Menu"]
    for i, cap in enumerate(bar):
        add(("in-game button %d: %s" % (6 + i, cap), 97 + 36 * i, 61, 36, 19, "igb", (cap, "up", 0)))
    for i, cap in enumerate(bar):
        add(("in-game button %d: %s pressed" % (12 + i, cap), 97 + 36 * i, 82, 36, 19, "igb", (cap, "down", 0)))
    add(("in-game button 18: Undo", 370, 137, 35, 18, "igb", ("Undo", "up", 0)))
    add(("in-game button 19: Undo pressed", 405, 137, 35, 18, "igb", ("Undo", "down", 0)))
    for i, (cap, st) in enumerate((("Zoom", "up"), ("Zoom", "down"), ("End", "up"), ("End", "down"))):
        add(("in-game button %d: %s%s" % (20 + i, cap, " pressed" if st == "down" else ""), 81 + 35 * i, 352,
             35, 22, "igb", (cap, st, 0)))
    add(("in-game button 24: Done pressed", 491, 30, 35, 18, "igb", ("Done", "down", 0)))
    add(("in-game button 25: Done", 491, 8, 35, 18, "igb", ("Done", "up", 0)))
    for i, (cap, st) in enumerate((("up_page", "up"), ("up_page", "down"), ("down_page", "up"),
                                   ("down_page", "down"))):
        add(("in-game button %d: page %s%s" % (26 + i, cap[:-5], " pressed" if st == "down" else ""),
             296 + 23 * i, 352, 23, 36, "igb", (cap, st, 0)))
    for i, (cap, st) in enumerate((("left_arrow", "up"), ("left_arrow", "down"), ("right_arrow", "up"),
                                   ("right_arrow", "down"))):
        x = [389, 425, 461, 497][i]
        add(("in-game button %d: %s%s" % (30 + i, "earlier" if i < 2 else "later", " pressed" if st == "down" else ""),
             x, 352, 36, 23, "igb", (cap, st, 0)))
    times = [(200, 236), (235, 236), (235, 257), (271, 236), (271, 257), (273, 283), (237, 283), (201, 283)]
    for i, (x, y) in enumerate(times):
        add(("in-game button %d: time of day %d of side %d" % (34 + i, i % 4, i // 4), x, y, 34, 19, "time",
             (i // 4, i % 4)))
    for i, cap in enumerate(("Dig In", "Rest", "Form")):
        add(("in-game button %d: %s unavailable" % (42 + i, cap), 17 + 36 * i, 205, 34, 19, "igb", (cap, "off", 0)))
    # Screens' pieces in the band of the labels strip.
    add(("scroll up arrow", 17, 240, 27, 35, "igb", ("up_arrow", "up", 0)))
    add(("scroll up arrow pressed", 17, 276, 27, 35, "igb", ("up_arrow", "down", 0)))
    add(("scroll down arrow", 44, 240, 27, 35, "igb", ("down_arrow", "up", 0)))
    add(("scroll down arrow pressed", 44, 276, 27, 35, "igb", ("down_arrow", "down", 0)))
    add(("Start button", 76, 240, 42, 19, "igb", ("Start", "up", 0)))
    add(("Start button pressed", 76, 260, 42, 19, "igb", ("Start", "down", 0)))
    add(("Return button", 222, 352, 35, 17, "igb", ("Return", "up", 0)))
    add(("Return button pressed", 257, 352, 35, 17, "igb", ("Return", "down", 0)))
    for name, y, by in (("overview frame", 211, 240), ("selection overview frame", 249, 278)):
        for k, (x, yy, w, h) in enumerate(((341, y, 32, 32), (373, y, 32, 3), (405, y, 32, 32), (437, y, 3, 32),
                                            (440, y, 3, 32), (443, y, 32, 32), (475, by, 32, 3), (507, y, 32, 32))):
            add(("%s piece %d" % (name, k), x, yy, w, h, "frame_piece", (k,)))
    for i in range(8):
        add(("command map marker type %d side %d" % (i % 4, i // 4), 10 * i, 360, 10, 8, "marker", (i % 4, i // 4)))
    return items


def draw_smoke(img, x, y, w, h, seed):
    rnd = terrain.Rng(seed * 7 + 3)
    d = ui.draw(img)
    for k in range(14 if w > 40 else 7):
        r = rnd.uniform(w * 0.16, w * 0.3)
        cx = x + rnd.uniform(r, w - r)
        cy = y + rnd.uniform(r * 0.8, h - r * 0.8)
        d.ellipse([cx - r, cy - r * 0.8, cx + r, cy + r * 0.8], fill=C["stone%d" % (5 + rnd.pick(3))])
    for k in range(6 if w > 40 else 3):
        r = rnd.uniform(w * 0.08, w * 0.16)
        cx = x + rnd.uniform(r, w - r)
        cy = y + rnd.uniform(r, h - r)
        d.ellipse([cx - r, cy - r * 0.8, cx + r, cy + r * 0.8], fill=C["stone4"])


def draw_fire(img, x, y, w, h, seed):
    draw_smoke(img, x, y, w, int(h * 0.55), seed)
    d = ui.draw(img)
    base = y + h - 2
    rnd = terrain.Rng(seed * 11 + 1)
    for k, col in enumerate(("darkred", "red", "orange", "yellow")):
        shrink = k * w * 0.1
        pts = [(x + shrink + 1, base)]
        n = 5
        for i in range(n):
            px = x + shrink + (w - 2 * shrink) * (i + 0.5) / n
            pts.append((px, y + h * (0.35 + 0.15 * k) + rnd.uniform(-3, 3)))
            pts.append((x + shrink + (w - 2 * shrink) * (i + 1) / n, base - h * 0.2))
        pts.append((x + w - shrink - 1, base))
        d.polygon(pts, fill=C[col])
    d.rectangle([x + 2, base - 2, x + w - 3, base], fill=C["bark"])


def draw_silhouette(img, x, y, w, h, side):
    """Night silhouette: a few dark figures and a flag; side 0's keeps clear of the small smoke."""
    d = ui.draw(img)
    colour = ["stone1", "blue0"][side]
    x0 = x + (36 if side == 0 else 6)
    for i in range(4):
        fx = x0 + i * 6
        d.ellipse([fx, y + 14, fx + 4, y + 18], fill=C[colour])
        d.rectangle([fx, y + 19, fx + 4, y + 36], fill=C[colour])
        d.line([(fx + 1, y + 36), (fx, y + 48)], fill=C[colour], width=2)
        d.line([(fx + 3, y + 36), (fx + 4, y + 48)], fill=C[colour], width=2)
        d.line([(fx + 4, y + 8), (fx + 4, y + 20)], fill=C["shade"])
    d.line([(x0 - 3, y + 44), (x0 - 3, y + 6)], fill=C["shade"], width=2)
    d.rectangle([x0 - 2, y + 6, x0 + 6, y + 12], fill=C[["darkred", "blue0"][side]])
    d.line([(x0 - 4, y + h - 3), (x0 + 26, y + h - 3)], fill=C["shade"], width=2)


def draw_igb(img, x, y, w, h, caption, state, shift):
    """An in-game button drawn shift pixels right of its cell's left edge."""
    bx0, bx1 = x + shift, x + w - (0 if shift else 2)
    icons = {
        "up_arrow": lambda im, c, ink: ui.arrow(im, c, "up", 7, "brass2"),
        "down_arrow": lambda im, c, ink: ui.arrow(im, c, "down", 7, "brass2"),
        "left_arrow": lambda im, c, ink: ui.arrow(im, c, "left", 6, "brass2"),
        "right_arrow": lambda im, c, ink: ui.arrow(im, c, "right", 6, "brass2"),
        "up_page": lambda im, c, ink: (ui.arrow(im, (c[0], c[1] - 6), "up", 5, "brass2"),
                                       ui.arrow(im, (c[0], c[1] + 4), "up", 5, "brass2")),
        "down_page": lambda im, c, ink: (ui.arrow(im, (c[0], c[1] - 4), "down", 5, "brass2"),
                                         ui.arrow(im, (c[0], c[1] + 6), "down", 5, "brass2")),
    }
    if caption in icons:
        ui.button(img, (bx0, y, bx1, y + h), None, state, icon=icons[caption])
    else:
        ui.button(img, (bx0, y, bx1, y + h), caption, state, size=10 if h >= 18 else 9)


def draw_time(img, x, y, w, h, side, k):
    """Time of day: 0 dawn, 1 day, 2 dusk, 3 night, in a frame of the side's colours."""
    s = SIDE[side]
    d = ui.draw(img)
    sky = [["sky2", "sky1"], ["water4", "water3"], ["orange", "sky1"], ["shade", "blue0"]][k]
    d.rectangle([x, y, x + w - 1, y + h - 1], fill=C[sky[1]], outline=C[s["dark"]])
    d.rectangle([x + 1, y + 1, x + w - 2, y + h // 2], fill=C[sky[0]])
    cx = x + w // 2
    if k == 3:
        d.ellipse([cx - 5, y + 3, cx + 3, y + 11], fill=C["cream"])
        d.ellipse([cx - 2, y + 2, cx + 5, y + 10], fill=C[sky[0]])
        for sx, sy in ((x + 5, y + 4), (x + w - 7, y + 6), (x + 9, y + 10)):
            d.point((sx, sy), fill=C["white"])
    else:
        sy = {0: y + 12, 1: y + 6, 2: y + 12}[k]
        d.ellipse([cx - 4, sy - 4, cx + 4, sy + 4], fill=C["yellow" if k == 1 else "gold"])
    d.rectangle([x + 1, y + h - 6, x + w - 2, y + h - 2], fill=C["grass1" if k != 3 else "tree0"])
    d.rectangle([x, y, x + w - 1, y + h - 1], outline=C[s["trim"]])


def draw_frame_piece(img, x, y, w, h, k):
    """Preview frame pieces: 0 top-left, 1 top, 2 top-right, 3 left, 4 right, 5 bottom-left, 6 bottom, 7 bottom-right."""
    d = ui.draw(img)
    cols = ["ink", "brass2", "brass0"]
    for i, c in enumerate(cols):
        if k in (0, 1, 2):
            d.line([(x, y + i), (x + w - 1, y + i)], fill=C[c])
        if k in (5, 6, 7):
            d.line([(x, y + h - 3 + i), (x + w - 1, y + h - 3 + i)], fill=C[cols[2 - i]])
        if k in (0, 3, 5):
            d.line([(x + i, y), (x + i, y + h - 1)], fill=C[c])
        if k in (2, 4, 7):
            d.line([(x + w - 3 + i, y), (x + w - 3 + i, y + h - 1)], fill=C[cols[2 - i]])
    if w == 32 and h == 32:
        cx = x + (4 if k in (0, 5) else w - 5)
        cy = y + (4 if k in (0, 2) else h - 5)
        d.rectangle([cx - 2, cy - 2, cx + 2, cy + 2], fill=C["brass1"], outline=C["ink"])


def draw_marker(img, x, y, kind, side):
    d = ui.draw(img)
    fill = ["stone6", "blue2"][side]
    d.rectangle([x, y, x + 9, y + 7], fill=C[fill], outline=C["black"])
    if kind == 0:
        d.line([(x, y), (x + 9, y + 7)], fill=C["black"])
        d.line([(x, y + 7), (x + 9, y)], fill=C["black"])
    elif kind == 1:
        d.line([(x, y + 7), (x + 9, y)], fill=C["black"])
    elif kind == 2:
        d.ellipse([x + 3, y + 2, x + 6, y + 5], fill=C["black"])


def draw_label(img, x, y, name, k):
    """A board weapon portrait: a wooden strip with a brass plate and the weapon's name."""
    d = ui.draw(img)
    d.rectangle([x, y, x + LABEL_W - 1, y + LABEL_H - 1], fill=C["wood1"], outline=C["ink"])
    d.rectangle([x + 2, y + 2, x + LABEL_W - 3, y + LABEL_H - 3], fill=C["parch4"], outline=C["wood0"])
    gun_silhouette(img, x + 4, y + 4, 30, 11, weapon_kind(name))
    ui.fit_text(img, (x + 34, y + 1, x + LABEL_W - 3, y + LABEL_H - 1), name, 10, "ink", "condbold")


def build_mouse01(art):
    m = art.sheet("mouse01.lbm")
    # The labels strip first; the hex-world pieces that share its band are drawn over it.
    for k in range(40):
        x, y = (k % 5) * LABEL_W, LABEL_Y + (k // 5) * LABEL_H
        draw_label(m, x, y, BOARD_WEAPONS[k], k)
        art.cell("mouse01.lbm", x, y, LABEL_W, LABEL_H, "labels strip %d: board weapon portrait %d" % (k, k),
                 shared=True)
    items = mouse01_items()
    d = ui.draw(m)
    for what, x, y, w, h, kind, args in items:
        if LABEL_Y <= y < LABEL_Y + 8 * LABEL_H or y + h > LABEL_Y and y < LABEL_Y + 8 * LABEL_H:
            d.rectangle([x, y, x + w - 1, y + h - 1], fill=0)
    for what, x, y, w, h, kind, args in items:
        if kind == "button_piece":
            i = args[0]
            state = ["up", "down", "hot"][i // 3]
            face, light, dark, _ = ui.BUTTON_STATES[state]
            if state == "down":
                light, dark = dark, light
            part = i % 3
            d.rectangle([x, y, x + w - 1, y + h - 1], fill=C[face])
            d.line([(x, y), (x + w - 1, y)], fill=C["ink"])
            d.line([(x, y + h - 1), (x + w - 1, y + h - 1)], fill=C["ink"])
            d.line([(x, y + 1), (x + w - 1, y + 1)], fill=C[light])
            d.line([(x, y + h - 2), (x + w - 1, y + h - 2)], fill=C[dark])
            if part == 0:
                d.line([(x, y), (x, y + h - 1)], fill=C["ink"])
                d.line([(x + 1, y + 1), (x + 1, y + h - 2)], fill=C[light])
            if part == 2:
                # The 59-pixel buttons end a column early: the edge sits in both places.
                for ex in (x + w - 1, x + w - 2):
                    d.line([(ex, y), (ex, y + h - 1)], fill=C["ink"])
                d.line([(x + w - 3, y + 1), (x + w - 3, y + h - 2)], fill=C[dark])
                d.line([(x, y + h - 2), (x + w - 1, y + h - 2)], fill=C["ink"])
        elif kind == "panel_piece":
            i = args[0]
            r, c = divmod(i, 3)
            ui.parchment(m, (x, y, x + w, y + h), 40 + i, edge=False, specks=0)
            for t, col in enumerate(("wood0", "wood3", "wood2", "wood1", "ink")):
                if r == 0:
                    d.line([(x, y + t), (x + w - 1, y + t)], fill=C[col])
                if r == 2:
                    d.line([(x, y + h - 1 - t), (x + w - 1, y + h - 1 - t)], fill=C[col])
                if c == 0:
                    d.line([(x + t, y), (x + t, y + h - 1)], fill=C[col])
                if c == 2:
                    d.line([(x + w - 1 - t, y), (x + w - 1 - t, y + h - 1)], fill=C[col])
            if r != 1 and c != 1:
                cx, cy = x + (2 if c == 0 else w - 3), y + (2 if r == 0 else h - 3)
                d.rectangle([cx - 2, cy - 2, cx + 2, cy + 2], fill=C["brass2"], outline=C["ink"])
        elif kind == "flag":
            side = args[0]
            if w > 20:
                d.line([(x + 3, y + 2), (x + 3, y + h - 1)], fill=C["bark"], width=3)
                ui.star(m, x + 3, y + 3, 3, "gold")
                ui.flag(m, (x + 6, y + 8, x + w - 1, y + 42), side, wave=3)
            else:
                d.line([(x, y), (x, y + h - 1)], fill=C["bark"])
                ui.flag(m, (x + 1, y, x + w, y + 7), side)
        elif kind == "smoke":
            draw_smoke(m, x, y, w, h, args[0])
        elif kind == "fire":
            draw_fire(m, x, y, w, h, args[0])
        elif kind == "silhouette":
            draw_silhouette(m, x, y, w, h, args[0])
        elif kind == "status":
            s = SIDE[args[0]]
            d.rectangle([x, y, x + w - 1, y + h - 1], fill=C[s["mid"]], outline=C["ink"])
            d.line([(x + 1, y + 2), (x + w - 2, y + 2)], fill=C[s["trim_light"]])
        elif kind == "igb":
            draw_igb(m, x, y, w, h, *args)
        elif kind == "time":
            draw_time(m, x, y, w, h, *args)
        elif kind == "frame_piece":
            draw_frame_piece(m, x, y, w, h, args[0])
        elif kind == "marker":
            draw_marker(m, x, y, *args)
        elif kind == "pennant":
            d.line([(x + 2, y), (x + 2, y + h - 1)], fill=C["black"], width=2)
            d.polygon([(x + 4, y), (x + w - 1, y + 3), (x + 4, y + 7)], fill=C["yellow"], outline=C["black"])
        elif kind == "pointer":
            d.polygon([(x, y + 9), (x + 12, y), (x + 12, y + 5), (x + 16, y + 5), (x + 16, y + 13),
                       (x + 12, y + 13), (x + 12, y + 17)], fill=C["white"], outline=C["black"])
        shared = kind == "button_piece" or what.startswith((
            "small smoke", "night silhouette side 0", "map overlay: facing", "in-game button 42", "scroll up arrow",
            "in-game button 0:", "in-game button 1:", "in-game button 2:", "in-game button 3:", "in-game button 4:",
            "in-game button 5:"))
        art.cell("mouse01.lbm", x, y, w, h, what, shared=shared or LABEL_Y - h < y < LABEL_Y + 8 * LABEL_H)
    # Other screens' cuts over the same pieces: the hospital report's arrows and
    # Continue button (pressed images two and one pixels right of the in-game
    # cells), and the load/save window's buttons, three button pieces each.
    for what, x, y, w, h in (("hospital scroll up pressed", 358, 1, 27, 35),
                             ("hospital scroll down pressed", 385, 1, 27, 35),
                             ("hospital Continue button", 302, 37, 35, 17),
                             ("hospital Continue button pressed", 338, 37, 35, 17),
                             ("load/save button", 0, 168, 59, 21), ("load/save button pressed", 60, 168, 59, 21),
                             ("load/save button focused", 120, 168, 59, 21)):
        art.cell("mouse01.lbm", x, y, w, h, what, shared=True)


# --- the screen-parts sheet -----------------------------------------------------

PANEL_GROUPS = [  # (portrait, information, terrain, charge) origins of panel 116 and 117
    [(6, 4), (77, 3), (226, 4), (228, 38)],
    [(19, 4), (90, 3), (239, 4), (241, 38)],
]
STRIP_Y, STRIP_H = 50, 23


def draw_strip(img, x0, x1, y, seams=()):
    """The parchment strip behind the name lines and the button bars."""
    d = ui.draw(img)
    ui.bevel(img, (x0, y, x1, y + STRIP_H), "parch4", "parch5", "parch1", 1)
    d.line([(x0, y), (x1 - 1, y)], fill=C["ink"])
    d.line([(x0, y + STRIP_H - 1), (x1 - 1, y + STRIP_H - 1)], fill=C["ink"])
    for sx in seams:
        d.line([(sx - 1, y + 1), (sx - 1, y + STRIP_H - 2)], fill=C["parch1"])
        d.line([(sx, y + 1), (sx, y + STRIP_H - 2)], fill=C["parch5"])


def draw_box_frame(img, x, y, w, h, side, state, kind):
    """A box frame of a unit panel: state 0 disabled, 1 up (normal view), 2 down (alternate view)."""
    s = SIDE[side]
    d = ui.draw(img)
    if state == 0:
        ui.bevel(img, (x, y, x + w, y + h), "cgrey2", "cgrey3", "cgrey1", 2)
        d.rectangle([x, y, x + w - 1, y + h - 1], outline=C["ink"])
        return
    light, dark = (s["light"], s["dark"]) if state == 1 else (s["dark"], s["light"])
    ui.bevel(img, (x, y, x + w, y + h), s["mid"], light, dark, 2)
    d.rectangle([x, y, x + w - 1, y + h - 1], outline=C["ink"])
    if kind == "portrait":
        if state == 1:
            d.rectangle([x + 1, y + 1, x + 45, y + 56], fill=C["ink"])
            d.rectangle([x + 47, y + 3, x + w - 3, y + h - 4], fill=C[s["dark"]])
        else:
            ui.parchment(img, (x + 3, y + 3, x + w - 3, y + h - 3), 60 + side, edge=False, specks=0)
    elif kind == "info":
        d.rectangle([x + 2, y + 2, x + w - 3, y + h - 3], fill=C[s["dark"]] if state == 1 else C[s["mid"]])
        if state == 2:
            ui.parchment(img, (x + 3, y + 3, x + w - 3, y + 24), 70 + side, edge=False, specks=0)
    elif kind == "terrain":
        d.rectangle([x + 1, y + 1, x + 72, y + 31], fill=C["ink"])


def build_scrnpart(art):
    name = "scrnpart.lbm"
    img = art.sheet(name)
    d = ui.draw(img)
    for side in (0, 1):
        s = SIDE[side]
        x0 = 320 * side
        r = s["ramp"]
        ui.planks(img, (x0, 0, x0 + 320, STRIP_Y), [r[2], r[3], r[1], r[1]], 80 + side, 12)
        ui.bevel(img, (x0, 0, x0 + 320, STRIP_Y + STRIP_H - 1), s["mid"], s["light"], s["dark"], 2, fill=False)
        for gx, gy in PANEL_GROUPS[side]:
            d.rectangle([x0 + gx - 1, gy - 1, x0 + gx + 4, gy + 4], outline=C[s["dark"]])
        d.rectangle([x0 + 2, 2, x0 + 317, 5], fill=C[s["trim"]])
    draw_strip(img, 0, 640, STRIP_Y, seams=(3, 114, 194, 451, 566))
    for side in (0, 1):
        art.cell(name, 320 * side, 0, 320, 72, "unit panel background of side %d" % side, shared=True)
    # Box frames: three states for panel 116, then three for panel 117.
    for kind, (w, h), origins in (("portrait", (69, 58), [(69 * i, 95) for i in range(6)]),
                                  ("info", (145, 60), [(145 * i, 153) for i in range(4)] +
                                   [(145 * i, 213) for i in range(2)]),
                                  ("terrain", (75, 34), [(75 * i, 273) for i in range(6)])):
        for i, (x, y) in enumerate(origins):
            draw_box_frame(img, x, y, w, h, i // 3, i % 3, kind)
            art.cell(name, x, y, w, h, "%s box frame of panel %d state %d" % (kind, 116 + i // 3, i % 3))
    # Charge buttons: the six frames, then the second row (see the report for the choice).
    row307 = [(0, "off"), (0, "up"), (0, "down"), (1, "off"), (1, "up"), (1, "down")]
    for i, (side, state) in enumerate(row307):
        x = 74 * i
        ui.button(img, (x, 307, x + 74, 332), "Charge", state, size=12, face="serifbold",
                  scheme=side if state != "off" else None)
        art.cell(name, x, 307, 74, 25, "charge button frame of panel %d state %d" % (116 + side, ["off", "up", "down"].index(state)),
                 shared=True)
    for x, cap, state in ((74, "Charge", "down"), (148, "Rally", "up"), (222, "Charge", "up")):
        ui.button(img, (x, 333, x + 74, 358), cap, state, size=12, face="serifbold", scheme=1)
    for x, y, what in ((74, 307, "charge picture: disabled"), (148, 307, "charge picture: charge up, panel 116"),
                       (222, 307, "charge picture: charge down, panel 116"),
                       (222, 333, "charge picture: charge up, panel 117"),
                       (74, 333, "charge picture: charge down, panel 117"), (148, 333, "charge picture: rally"),
                       (0, 307, "charge picture: disabled frame")):
        art.cell(name, x, y, 74, 25, what, shared=True)
    # Information box icons: movement, supply, fire power; side 0 at x 552, side 1 at 580.
    for side, x in ((0, 552), (1, 580)):
        s = SIDE[side]
        for k, (y, h) in enumerate(((95, 18), (113, 17), (130, 17))):
            d.rectangle([x, y, x + 27, y + h - 1], fill=C[s["dark"]], outline=C["ink"])
            # The numbers and marks of the box are drawn over the icons' left parts.
            if k == 0:      # a boot
                d.polygon([(x + 19, y + 3), (x + 23, y + 3), (x + 23, y + 10), (x + 26, y + 11), (x + 26, y + 14),
                           (x + 19, y + 14)], fill=C["earth2"], outline=C["parch5"])
            elif k == 1:    # a supply crate
                d.rectangle([x + 21, y + 2, x + 26, y + 7], fill=C["wood3"], outline=C["parch5"])
            else:           # a cannon ball
                d.ellipse([x + 21, y + 2, x + 26, y + 7], fill=C["black"], outline=C["parch5"])
            art.cell(name, x, y, 28, h, "%s icon of side %d" % (["movement", "supply", "fire power"][k], side))
    # Bars: a frame shared by both sides, slices of one pixel row.
    d.rectangle([608, 95, 610, 146], fill=C["ink"])
    d.line([(609, 96), (609, 145)], fill=C["cgrey1"])
    art.cell(name, 608, 95, 3, 52, "bar frame of side 0", shared=True)
    art.cell(name, 608, 95, 3, 52, "bar frame of side 1", shared=True)
    for x, w, col, what in ((614, 3, "red", "low"), (617, 3, "gold", "middle"), (620, 3, "green", "high"),
                            (628, 4, "cyan", "strength 1"), (624, 4, "blue3", "strength 2")):
        d.line([(x, 95), (x + w - 1, 95)], fill=C[col])
        art.cell(name, x, 95, w, 1, "bar slice %s" % what)
    # Stars, supply marks, engagement marks (transparent).
    for k, x in enumerate((478, 496, 516, 534)):
        side, half = k // 2, k % 2
        colour = ["gold", "white"][side]
        ui.star(img, x + 9, 100, 5, colour, "ink")
        if half:
            d.rectangle([x + 9, 95, x + 17, 104], fill=0)
            d.line([(x + 9, 95), (x + 9, 104)], fill=C["ink"])
        art.cell(name, x, 95, 18, 10, "%s star of side %d" % ("half" if half else "full", side))
    for k, x in enumerate((614, 619, 627, 632)):
        side, small = k // 2, k % 2
        col = ["butter3", "ublue4"][side]
        top = 96 + (5 if small else 1)
        d.rectangle([x, top, x + 3, 107], fill=C[col], outline=C["ink"])
        art.cell(name, x, 96, 5, 12, "%s supply mark of side %d" % ("small" if small else "full", side))
    d.ellipse([415, 96, 422, 103], fill=C["red"], outline=C["ink"])
    d.ellipse([425, 98, 428, 101], fill=C["red"], outline=C["ink"])
    art.cell(name, 415, 96, 8, 8, "full engagement mark")
    art.cell(name, 423, 96, 8, 8, "small engagement mark")
    # Bar strips over the panel backgrounds' lower rows; two end past the sheet edge.
    strips = [(3, 50, 111, "button bar 1, phase 928"), (114, 50, 80, "button bar 2, phase 928"),
              (194, 72, 257, "message bar, phase 929"), (451, 50, 194, "turn display, phase 928"),
              (3, 50, 191, "turn display, phase 929"), (194, 449, 257, "message bar, other phases"),
              (451, 50, 114, "button bar 1, phase 929"), (566, 50, 80, "button bar 2, phase 929")]
    for x, y, w, what in strips:
        if y != STRIP_Y:
            draw_strip(img, x, x + w, y)
        cut = min(w, 640 - x)
        art.cell(name, x, y, cut, 23, "strip %s%s" % (what, "" if cut == w else " (cut at the sheet edge from %d)" % w),
                 shared=True)
    # Small buttons: four arrows and their pressed forms.
    for i in range(8):
        x = 290 + 28 * i
        direction = ["left", "right", "up", "down"][i % 4]
        ui.button(img, (x, 213, x + 28, 229), None, "up" if i < 4 else "down",
                  icon=lambda im, c, ink, dd=direction: ui.arrow(im, c, dd, 4, "ink"))
        art.cell(name, x, 213, 28, 16, "small button %d" % i)


# --- the weapon-parts sheet -----------------------------------------------------

def rating_picture(img, x, y, side, rating, cls, night):
    """A 20 by 52 gauge: the rating's letter and cls + 1 of four lamps lit."""
    s = SIDE[side]
    d = ui.draw(img)
    ground = s["dark"] if not night else "shade"
    d.rectangle([x, y, x + 19, y + 51], fill=C[ground], outline=C["ink"])
    ui.text(img, (x + 10, y + 7), "OHM"[rating], 10, "parch5" if not night else "stone4", "bold", "mm")
    lit = ["red", "orange", "gold", "green"][cls]
    for k in range(4):
        yy = y + 46 - k * 9
        on = k <= cls
        col = lit if on else (s["mid"] if not night else "stone1")
        if night and on:
            col = {"red": "darkred", "orange": "earth2", "gold": "earth4", "green": "tree3"}[lit]
        d.rectangle([x + 4, yy - 6, x + 15, yy], fill=C[col], outline=C["ink"])


def unit_type_picture(img, x, y, side, p, night):
    """A 20 by 52 picture of a unit type: a figure in the side's coat over its letter.
    Drawn in unit colours, whose night forms the night row takes (see build_weappart)."""
    d = ui.draw(img)
    u = units.SIDE[side]
    coat, dark, hat = u["coat"], u["dark"], u["hat"]
    d.rectangle([x, y, x + 19, y + 51], fill=C["stone7"], outline=C["black"])
    d.rectangle([x + 1, y + 1, x + 18, y + 3], fill=C[u["flag"]])
    cx, top = x + 10, y + 6
    arm = units.ARMS.get(p, "inf")
    if p == 10 and side == 0:
        arm = "boat"
    if arm in ("inf", "eng"):
        if p == 12:
            coat, hat = "earth3", "earth1"
        d.ellipse([cx - 3, top + 3, cx + 2, top + 8], fill=C["skin"])
        d.rectangle([cx - 4, top + 1, cx + 3, top + 3], fill=C[hat])
        d.rectangle([cx - 4, top + 9, cx + 3, top + 20], fill=C[coat], outline=C["black"])
        d.line([(cx - 3, top + 21), (cx - 4, top + 30)], fill=C[dark], width=2)
        d.line([(cx + 2, top + 21), (cx + 3, top + 30)], fill=C[dark], width=2)
        if p == 1:      # engineers carry a spade
            d.line([(cx + 6, top + 4), (cx + 6, top + 26)], fill=C["bark"])
            d.rectangle([cx + 4, top + 24, cx + 8, top + 29], fill=C["stone3"])
        else:
            d.line([(cx + 6, top - 2 if p == 2 else top + 2), (cx + 6, top + 24)], fill=C["black"])
            if p == 2:
                d.point((cx + 6, top + 4), fill=C["gold"])
    elif arm == "cav":
        d.ellipse([x + 2, top + 14, x + 17, top + 22], fill=C["bark"])
        d.line([(x + 4, top + 22), (x + 3, top + 30)], fill=C["bark"], width=2)
        d.line([(x + 15, top + 22), (x + 16, top + 30)], fill=C["bark"], width=2)
        d.polygon([(x + 15, top + 16), (x + 18, top + 9), (x + 19, top + 12), (x + 17, top + 18)], fill=C["bark"])
        d.ellipse([cx - 3, top + 1, cx + 1, top + 5], fill=C["skin"])
        d.rectangle([cx - 3, top + 6, cx + 1, top + 14], fill=C[coat], outline=C["black"])
        if p == 11:
            d.line([(cx + 3, top + 2), (cx + 3, top + 14)], fill=C["black"])
    elif arm == "art":
        length = {5: 12, 6: 10, 7: 15}.get(p, 12)
        d.line([(x + 2, top + 14), (x + 2 + length, top + 10)], fill=C["black"], width=3)
        d.ellipse([x + 3, top + 12, x + 13, top + 22], outline=C["bark"], width=2)
        d.line([(x + 8, top + 17), (x + 17, top + 26)], fill=C["bark"], width=2)
        if p == 6:
            d.ellipse([x + 12, top + 1, x + 16, top + 5], fill=C["skin"])
            d.rectangle([x + 12, top + 6, x + 16, top + 10], fill=C[coat])
    elif arm == "supply":
        d.rectangle([x + 2, top + 12, x + 17, top + 19], fill=C["earth3"], outline=C["black"])
        d.arc([x + 2, top + 4, x + 17, top + 20], 180, 360, fill=C["cream"], width=2)
        d.ellipse([x + 2, top + 18, x + 8, top + 24], outline=C["black"])
        d.ellipse([x + 11, top + 18, x + 17, top + 24], outline=C["black"])
        if p == 9:
            d.line([(x + 2, top + 27), (x + 17, top + 27)], fill=C["black"])
    elif arm == "hq":
        d.line([(x + 5, top), (x + 5, top + 30)], fill=C["bark"], width=2)
        d.rectangle([x + 6, top + 1, x + 17, top + 9], fill=C[u["flag"]], outline=C["black"])
        d.point((x + 11, top + 5), fill=C["gold"])
        d.ellipse([x + 9, top + 14, x + 14, top + 19], fill=C["skin"])
        d.rectangle([x + 8, top + 20, x + 15, top + 29], fill=C[coat], outline=C["black"])
    elif arm == "boat":
        d.polygon([(x + 1, top + 18), (x + 18, top + 18), (x + 15, top + 25), (x + 4, top + 25)], fill=C["stone2"],
                  outline=C["black"])
        d.rectangle([x + 8, top + 8, x + 11, top + 18], fill=C["black"])
        d.ellipse([x + 6, top + 2, x + 12, top + 7], fill=C["stone5"])
        d.line([(x, top + 27), (x + 19, top + 27)], fill=C["water2"])
    f = ui.font("condbold", 9)
    d.text((cx, y + 44), "IESTCAHGQWBML"[p], font=f, fill=C["black"], anchor="mm")


def card(img, x, y, w, h, seed):
    d = ui.draw(img)
    ui.parchment(img, (x, y, x + w, y + h), seed, edge=False, specks=8)
    d.rectangle([x, y, x + w - 1, y + h - 1], outline=C["ink"])
    d.rectangle([x + 1, y + 1, x + w - 2, y + h - 2], outline=C["wood2"])
    d.rectangle([x + 3, y + 3, x + 178, y + 26], fill=C["wood1"])
    d.line([(x + 4, y + 38), (x + 110, y + 38)], fill=C["parch2"])
    d.line([(x + 138, y + 28), (x + 138, y + h - 4)], fill=C["parch2"])


def build_weappart(art):
    name = "weappart.lbm"
    img = art.sheet(name)
    d = ui.draw(img)
    card(img, 0, 0, 183, 57, 90)
    art.cell(name, 0, 0, 183, 57, "weapon card", shared=True)
    art.cell(name, 0, 0, 182, 56, "weapon card without its last row and column", shared=True)
    for i, arm in enumerate(("Inf", "Cav", "Art", "Spc")):
        for pressed, x0 in ((1, 183), (0, 287)):
            x = x0 + 26 * i
            ui.button(img, (x, 0, x + 26, 22), arm, "down" if pressed else "up", size=10, scheme=None)
            art.cell(name, x, 0, 26, 22, "arm button %s%s" % (arm, " pressed" if pressed else ""))
    for i, (state, what) in enumerate((("up", "available"), ("down", "pressed"), ("off", "unavailable"))):
        x = 391 + 57 * i
        ui.button(img, (x, 0, x + 57, 18), "Dismiss", state, size=10)
        art.cell(name, x, 0, 57, 18, "dismiss button %s" % what)
    for i, (direction, state) in enumerate((("left", "up"), ("right", "up"), ("left", "down"), ("right", "down"))):
        x = 183 + 35 * i
        ui.button(img, (x, 29, x + 35, 51), None, state,
                  icon=lambda im, c, ink, dd=direction: ui.arrow(im, c, dd, 6, "brass2"))
        art.cell(name, x, 29, 35, 22, "page arrow %s%s" % (["previous", "next"][i % 2], " pressed" if i >= 2 else ""))
    # Purchase button, released and pressed.
    for x, state in ((0, "up"), (66, "down")):
        ui.button(img, (x, 57, x + 65, 116), "Buy", state, size=16, face="serifbold")
        d.line([(x, 56), (x + 64, 56)], fill=C["ink"])
        art.cell(name, x, 56, 65, 60, "purchase button %s" % ("released" if state == "up" else "pressed"), shared=True)
    # Overlays of a card: own weapon (green) and chosen weapon (gold), transparent inside.
    for x, col, what in ((0, "green", "own weapon"), (183, "gold", "chosen weapon")):
        for t in range(3):
            d.rectangle([x + t, 117 + t, x + 182 - t, 173 - t], outline=C[col if t < 2 else "ink"])
        ui.text(img, (x + 176, 165), "*", 14, col, "bold", "mm")
        art.cell(name, x, 117, 183, 57, "overlay of the %s" % what)
    d.rectangle([366, 118, 374, 121], fill=C["brass2"], outline=C["ink"])
    art.cell(name, 366, 118, 9, 4, "slider knob")
    d.rectangle([0, 420, 12, 477], fill=C["wood1"], outline=C["ink"])
    d.line([(6, 423), (6, 474)], fill=C["ink"], width=3)
    art.cell(name, 0, 420, 13, 58, "slider track")
    ui.frame(img, (13, 420, 84, 478), "wood", 3, inner="parch4")   # the ratings view writes dark on it
    art.cell(name, 13, 420, 71, 58, "commander portrait frame")
    for y, title in ((117, "Treasury"), (189, "Price")):
        ui.frame(img, (557, y, 620, y + 71), "brass", 3, inner=None)
        d.rectangle([560, y + 3, 616, y + 67], fill=C["felt0"])
        ui.fit_text(img, (560, y + 5, 617, y + 20), title, 11, "brass2", "serifbold")
        d.rectangle([560, y + 58, 616, y + 69], fill=C["parch5"], outline=C["ink"])
        art.cell(name, 557, y, 63, 71, "%s box" % title.lower())
    # Rating classes: six groups of eight (side 0 then 1; organisation, health, morale; day then night).
    for g in range(6):
        side, rating = divmod(g, 3)
        for k in range(8):
            x = 80 * g + 20 * (k % 4)
            y = 187 if k < 4 else 240
            rating_picture(img, x, y, side, rating, k % 4, k >= 4)
            art.cell(name, x, y, 20, 52, "%s class %d of side %d%s" % (["organisation", "health", "morale"][rating],
                                                                     k % 4, side, " at night" if k >= 4 else ""))
    for side, x0 in ((0, 0), (1, 260)):
        for k in range(26):
            x = x0 + 20 * (k % 13)
            y = 313 if k < 13 else 366
            unit_type_picture(img, x, y, side, k % 13, k >= 13)
            if k >= 13:
                art.night_box(name, (x, y, x + 20, y + 52))
            art.cell(name, x, y, 20, 52, "unit type picture %d of side %d%s" % (k % 13, side, " at night" if k >= 13 else ""))


def build_weapon_portraits(art):
    """weap_sml.lbm: 63 portraits of 128 by 19; weap_big.lbm: 63 name plates of 174 by 22."""
    sml, big = art.sheet("weap_sml.lbm"), art.sheet("weap_big.lbm")
    for k, wname in enumerate(WEAPON_NAMES):
        col, row = divmod(k, 21)
        x, y = col * 128, row * 19
        # The unit panel writes the name and values over the plate from x 35.
        d = ui.draw(sml)
        d.rectangle([x, y, x + 127, y + 18], fill=C["wood1"], outline=C["ink"])
        d.rectangle([x + 2, y + 2, x + 125, y + 16], fill=C["parch4"], outline=C["wood0"])
        gun_silhouette(sml, x + 3, y + 4, 30, 11, weapon_kind(wname))
        art.cell("weap_sml.lbm", x, y, 128, 19, "small weapon portrait %d: %s" % (k, wname))
        x, y = col * 174, row * 22
        d = ui.draw(big)
        ui.bevel(big, (x, y, x + 174, y + 22), "brass1", "brass2", "brass0", 1)
        d.rectangle([x, y, x + 173, y + 21], outline=C["ink"])
        gun_silhouette(big, x + 4, y + 4, 34, 14, weapon_kind(wname), wood="wood1")
        ui.fit_text(big, (x + 40, y + 1, x + 172, y + 21), wname, 12, "ink", "serifbold")
        # The hex-world reader's 175 by 23 grid reads past the sheet: both cut 174 by 22.
        art.cell("weap_big.lbm", x, y, 174, 22, "weapon name plate %d: %s" % (k, wname))


# --- terrain portraits ------------------------------------------------------------

TERRAIN_PORTRAITS = ["clear", "clear", "woods", "rough", "fort", "river", "stream", "town", "road", "major road",
                     "unfinished rail", "rail", "wall", "pontoon", "sunken road", "hills", "swamp", "ruins",
                     "orchard", "rocky knoll", "abatis", "water"]


def terrain_vignette(img, x, y, w, h, kind, seed):
    """A small landscape of one terrain kind in terrain colours (which have night forms)."""
    d = ui.draw(img)
    rnd = terrain.Rng(seed + 5)
    horizon = y + h // 3
    d.rectangle([x, y, x + w - 1, horizon], fill=C["water4"])
    d.rectangle([x, horizon, x + w - 1, y + h - 1], fill=C["grass3"])
    for _ in range(12):
        px, py = x + rnd.pick(w), horizon + 1 + rnd.pick(h - h // 3 - 1)
        d.point((px, py), fill=C["grass1"])
    d.line([(x, horizon), (x + w - 1, horizon)], fill=C["grass1"])
    mid = y + (h * 2) // 3
    if kind in ("woods", "orchard"):
        for i in range(9 if kind == "woods" else 5):
            tx = x + 4 + i * (w - 8) // (8 if kind == "woods" else 4)
            r = 6 if kind == "woods" else 4
            d.ellipse([tx - r, horizon - r + 4, tx + r, horizon + r + 4], fill=C["tree%d" % (1 + i % 3)], outline=C["tree0"])
            d.line([(tx, horizon + r + 4), (tx, horizon + r + 8)], fill=C["bark"])
    elif kind in ("hills", "rocky knoll", "rough"):
        d.polygon([(x, horizon + 4), (x + w // 3, y + 3), (x + w * 2 // 3, horizon), (x + w - 1, y + 6),
                   (x + w - 1, horizon + 6), (x, horizon + 6)], fill=C["crest3"], outline=C["crest1"])
        if kind != "hills":
            for i in range(5):
                rx, ry = x + 6 + i * 13, mid + (i % 2) * 4
                d.ellipse([rx, ry, rx + 8, ry + 5], fill=C["stone5"], outline=C["stone2"])
    elif kind in ("river", "stream", "water", "pontoon"):
        if kind == "water":
            d.rectangle([x, horizon + 2, x + w - 1, y + h - 1], fill=C["water2"])
        else:
            wd = 8 if kind in ("river", "pontoon") else 3
            d.polygon([(x, mid - wd), (x + w - 1, mid - wd + 3), (x + w - 1, mid + wd + 3), (x, mid + wd)],
                      fill=C["water2"])
            if kind == "pontoon":
                d.rectangle([x + w // 2 - 6, horizon + 2, x + w // 2 + 6, y + h - 2], fill=C["earth4"], outline=C["bark"])
    elif kind == "swamp":
        for i in range(6):
            px = x + 4 + i * 11
            d.ellipse([px, mid - 2, px + 9, mid + 3], fill=C["swamp1"])
            d.line([(px + 4, mid - 2), (px + 4, mid - 8)], fill=C["tree2"])
    elif kind in ("town", "ruins"):
        for i in range(3):
            hx = x + 6 + i * 22
            d.rectangle([hx, horizon - 4, hx + 14, horizon + 8], fill=C["stone6"] if kind == "town" else C["stone3"],
                        outline=C["stone1"])
            if kind == "town":
                d.polygon([(hx - 2, horizon - 4), (hx + 7, horizon - 11), (hx + 16, horizon - 4)], fill=C["roof2"])
            else:
                d.polygon([(hx, horizon - 4), (hx + 5, horizon - 9), (hx + 9, horizon - 4)], fill=C["stone3"])
    elif kind in ("road", "major road", "sunken road"):
        wd = {"road": 3, "major road": 5, "sunken road": 4}[kind]
        d.polygon([(x + w // 2 - 2, horizon), (x + w // 2 + 2, horizon), (x + w // 2 + wd * 3, y + h - 1),
                   (x + w // 2 - wd * 3, y + h - 1)], fill=C["earth3" if kind != "sunken road" else "earth1"])
    elif kind in ("rail", "unfinished rail"):
        for i in range(6):
            tx = x + 4 + i * 12
            d.line([(tx, mid - 3), (tx, mid + 3)], fill=C["bark"], width=2)
        if kind == "rail":
            d.line([(x, mid - 2), (x + w - 1, mid - 2)], fill=C["stone2"])
            d.line([(x, mid + 2), (x + w - 1, mid + 2)], fill=C["stone2"])
    elif kind == "wall":
        d.rectangle([x, mid - 3, x + w - 1, mid + 2], fill=C["stone5"], outline=C["stone2"])
    elif kind in ("fort", "abatis"):
        if kind == "fort":
            d.polygon([(x + 4, mid + 4), (x + 14, mid - 6), (x + w - 14, mid - 6), (x + w - 4, mid + 4)],
                      fill=C["earth2"], outline=C["earth0"])
        else:
            for i in range(8):
                ax = x + 4 + i * 8
                d.line([(ax, mid + 4), (ax + 6, mid - 5)], fill=C["bark"], width=2)
    d.rectangle([x, y, x + w - 1, y + h - 1], outline=C["black"])


def build_terrain_portraits(art):
    for name, night in (("terrain.lbm", False), ("nterrain.lbm", True)):
        img = art.sheet(name, night=night)
        for k, kind in enumerate(TERRAIN_PORTRAITS):
            x, y = (k % 9) * 71, (k // 9) * 30
            terrain_vignette(img, x, y, 71, 30, kind, k)
            art.cell(name, x, y, 71, 30, "terrain portrait %d: %s" % (k, kind))


# --- overview tile miniatures ------------------------------------------------------

def miniature(t):
    """3 by 3 of a tile: each block's commonest colour, or clear when the tile barely covers it."""
    cell = terrain.draw_tile(t, hexgeom.FULL)
    w, h = cell.size
    px = cell.load()
    out = []
    for by in range(3):
        row = []
        for bx in range(3):
            counts = {}
            total = 0
            for y in range(by * h // 3, (by + 1) * h // 3):
                for x in range(bx * w // 3, (bx + 1) * w // 3):
                    total += 1
                    v = px[x, y]
                    if v:
                        counts[v] = counts.get(v, 0) + 1
            inked = sum(counts.values())
            if not counts or (t.overlay and inked < total * 0.12):
                row.append(0)
            else:
                row.append(max(counts, key=lambda k: (counts[k], -k)))
        out.append(row)
    # Shimmer colours would cycle on the overview too: plain water there.
    shimmer = {C["shimmer%d" % i] for i in range(4)}
    out = [[C["water2"] if v in shimmer else v for v in row] for row in out]
    if not t.overlay:
        out = [[v or C["grass2"] for v in row] for row in out]
    elif not any(any(row) for row in out):
        out[1][1] = max(((v, n) for v, n in _counts(cell).items()), key=lambda e: e[1])[0]
    return out


def _counts(cell):
    counts = {}
    for v in cell.getdata():
        if v:
            counts[v] = counts.get(v, 0) + 1
    return counts


def build_overview_tiles(art):
    """Block (page, column, row) at x 4 (9 page + column), y 4 row (+32 on page 18) of a
    640-wide buffer; blocks past x 639 run on into the next pixel row."""
    minis = [(t, miniature(t)) for t in tile_plan.TILES]

    def offset(t):
        return 4 * (9 * t.page + t.col) + (4 * t.row + (32 if t.page == 18 else 0)) * 640

    wraps = [(t, m) for t, m in minis if 4 * (9 * t.page + t.col) >= 640]
    for name, night in (("overtil1.lbm", False), ("noverti2.lbm", True)):
        img = art.sheet(name, night=night)
        flat = bytearray(640 * 480)
        # The wrapped fort blocks land one row below the first two columns of
        # page 0: those base tiles win the two shared rows, so each fort block
        # keeps its own colour in its bottom row.
        for t, mini in wraps + [e for e in minis if e not in wraps]:
            colour = next((v for row in mini for v in row if v), C["earth2"])
            for r in range(3):
                for c in range(3):
                    v = mini[r][c]
                    if (t, mini) in wraps and r == 2:
                        v = colour
                    flat[offset(t) + r * 640 + c] = v
        img.frombytes(bytes(flat))
        for t, mini in minis:
            o = offset(t)
            y, x = divmod(o, 640)
            wrapped = (t, mini) in wraps
            shared = wrapped or (t.page == 0 and t.col < 2 and t.row < 7)
            art.cell(name, x, y, 3, 3, "miniature of tile %d%s" % (t.id, " (runs on from x %d)" % (4 * (9 * t.page + t.col)) if wrapped else ""),
                     shared=shared)
