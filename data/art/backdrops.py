"""Full-screen pictures and the sheets of the full-screen screens: title,
selection, description, slides, results and reports, command tent and its
hot-spot maps, command map, hospital, weapon purchase, load/save panel, the
colour-remap table, the campaign pictures, the board overview pictures, the
credits, the video frame and the main-screen backgrounds.

Positions are those the screens draw at; where a screen draws text on a
backdrop the backdrop keeps a light ground there for the black fonts and a
dark one for the gold title fonts.
"""
from PIL import Image

import screen_parts
import terrain
import ui
from palette import LOGICAL as C

TITLE = "TARNWICK II"
SIDE = ui.SIDE


def whole(art, name, what, night=False, w=640, h=480):
    img = art.sheet(name, w, h, night)
    art.cell(name, 0, 0, w, h, what, shared=True)
    return img


def dark_ground(img, seed, scheme=None, box=(0, 0, 640, 480)):
    """Dark wood, or the dark colours of a side."""
    if scheme is None:
        shades = ["wood1", "wood2", "wood0", "wood0"]
    else:
        r = SIDE[scheme]["ramp"]
        shades = [r[1], r[2], r[0], r[0]]
    ui.planks(img, box, shades, seed, 22)


def message_well(img, x=197, y=439, w=252, h=19):
    d = ui.draw(img)
    d.rectangle([x - 3, y - 3, x + w + 2, y + h + 2], fill=C["ink"])
    ui.bevel(img, (x - 2, y - 2, x + w + 2, y + h + 2), "parch3", "parch1", "parch5", 1)


def skyline(img, y, seed, colour="tree0", hills="tree1"):
    """Distant hills, woods and a church spire along a horizon at y."""
    d = ui.draw(img)
    rnd = terrain.Rng(seed)
    pts = [(0, 480), (0, y)]
    for x in range(0, 641, 40):
        pts.append((x, y - 10 - rnd.pick(24)))
    pts += [(640, y), (640, 480)]
    d.polygon(pts, fill=C[hills])
    for i in range(40):
        x = rnd.pick(640)
        r = 6 + rnd.pick(8)
        d.ellipse([x - r, y - r - 4, x + r, y + r - 4], fill=C[colour])
    d.rectangle([0, y, 639, 479], fill=C[colour])
    d.polygon([(470, y - 8), (474, y - 52), (478, y - 8)], fill=C[colour])
    d.rectangle([466, y - 22, 482, y], fill=C[colour])


def cannon(img, x, y, s, colour, facing_left=False):
    """A field gun on its carriage, muzzle up and away; (x, y) is the axle."""
    w, h = round(110 * s), round(60 * s)
    sub = Image.new("L", (w, h), 0)
    d = ui.draw(sub)
    ax, ay = round(30 * s), round(36 * s)
    d.polygon([(ax - 6 * s, ay - 4 * s), (ax + 70 * s, ay - 20 * s), (ax + 72 * s, ay - 13 * s),
               (ax - 4 * s, ay + 5 * s)], fill=C[colour])
    d.line([(ax, ay), (0, ay + 18 * s)], fill=C[colour], width=max(2, round(5 * s)))
    r = 17 * s
    d.ellipse([ax - r, ay - r, ax + r, ay + r], outline=C[colour], width=max(2, round(3 * s)))
    for k in range(6):
        import math
        a = k * math.pi / 3
        d.line([(ax, ay), (ax + math.cos(a) * r, ay + math.sin(a) * r)], fill=C[colour])
    if facing_left:
        sub = sub.transpose(Image.FLIP_LEFT_RIGHT)
        ax = w - ax
    img.paste(sub, (x - ax, y - ay), sub.point(lambda v: 255 if v else 0))


# --- title -------------------------------------------------------------------

TITLE_BUTTONS = ["Saved Game", "Campaign", "Battle", "Multiplayer", "Editor", "Quit"]
TITLE_CELLS = [(0, 0), (128, 0), (256, 0), (384, 0), (512, 0), (0, 29)]
TITLE_PLACES = [(121, 342), (258, 342), (395, 342), (121, 387), (258, 387), (395, 387)]


def build_title(art):
    img = whole(art, "titlesel.lbm", "title backdrop")
    d = ui.draw(img)
    # Dusk sky over a dark field.
    for i, c in enumerate(("sky0", "sky1", "sky2", "sky3")):
        d.rectangle([0, i * 70, 639, 300], fill=C[c])
    skyline(img, 300, 3, "tree0", "swamp0")
    cannon(img, 80, 300, 0.9, "shade")
    cannon(img, 560, 300, 0.9, "shade", facing_left=True)
    ui.flag(img, (150, 150, 240, 210), 0, wave=4)
    ui.flag(img, (400, 150, 490, 210), 1, wave=4)
    d.line([(148, 145), (148, 300)], fill=C["bark"], width=3)
    d.line([(492, 145), (492, 300)], fill=C["bark"], width=3)
    ui.banner(img, (150, 40, 490, 110), TITLE, 46, "ink", seed=5)
    ui.fit_text(img, (120, 112, 520, 140), "Battles of the Eighteen-Sixties", 20, "parch5", "serifbold", shadow="ink")
    # A board behind the six buttons.
    ui.frame(img, (106, 330, 538, 430), "wood", 5, inner="wood1")
    for x, y in TITLE_PLACES:
        d.rectangle([x - 2, y - 2, x + 129, y + 30], fill=C["ink"])
    message_well(img)
    sheet = art.sheet("titlebut.lbm")
    for i, (cap, (x, y)) in enumerate(zip(TITLE_BUTTONS, TITLE_CELLS)):
        ui.button(sheet, (x, y, x + 128, y + 29), cap, "up", size=15, face="serifbold", scheme=i % 2 if i < 6 else None)
        art.cell("titlebut.lbm", x, y, 128, 29, "title button %d: %s" % (i, cap))


# --- battle and campaign selection ----------------------------------------------

def list_frame(img, x, y, w, h, seed, title_box=None):
    ui.frame(img, (x, y, x + w, y + h), "wood", 4, inner="parch", seed=seed)
    d = ui.draw(img)
    if title_box:
        tx0, ty0, tx1, ty1 = title_box
        d.rectangle([tx0, ty0, tx1, ty1], fill=C["wood0"], outline=C["ink"])
    # The list's scroll bar: a groove at x 216 with its arrows (cut as pieces too).
    return d


def scroll_arrow(img, x, y, direction):
    ui.button(img, (x, y, x + 10, y + 11), None, "up",
              icon=lambda im, c, ink: ui.arrow(im, c, direction, 3, "ink"))


def build_selection(art):
    img = whole(art, "backdrp5.lbm", "selection backdrop")
    dark_ground(img, 11)
    d = ui.draw(img)
    # Gold question text lands on this plaque.
    ui.frame(img, (236, 26, 404, 96), "brass", 3, inner="wood0")
    # Places of the flags, lists and frames: recesses so the sheet's pieces sit in them.
    for box in ((66, 18, 156, 90), (469, 16, 561, 96), (8, 99, 240, 255), (399, 99, 631, 255),
                (102, 265, 538, 348), (8, 369, 98, 400), (8, 401, 98, 432), (542, 401, 632, 432)):
        d.rectangle(box, fill=C["ink"])
    ui.frame(img, (241, 98, 398, 255), "brass", 3, inner="ink")
    ui.fit_text(img, (244, 165, 395, 190), "Map of the Field", 13, "parch3", "serifbold")
    art.cell("backdrp5.lbm", 241, 98, 157, 157, "picture frame", shared=True)
    message_well(img)
    # The sheet of pieces.
    sheet = art.sheet("startj.lbm")
    sd = ui.draw(sheet)
    for x, what in ((10, "first list frame"), (401, "second list frame")):
        list_frame(sheet, x, 101, 228, 152, 20 + x, title_box=(x + 3, 107, x + 224, 126))
        sd.rectangle([x + 206, 129, x + 216, 239], fill=C["parch2"], outline=C["ink"])
        scroll_arrow(sheet, x + 206, 129, "up")
        scroll_arrow(sheet, x + 206, 228, "down")
        art.cell("startj.lbm", x, 101, 228, 152, what, shared=True)
    for y, what in ((267, "description frame"), (351, "message frame")):
        ui.frame(sheet, (104, y, 536, y + 79), "wood", 3, inner="parch", seed=y)
        art.cell("startj.lbm", 104, y, 432, 79, what)
    for i, (x, y, cap, state) in enumerate(((10, 371, "Options", "up"), (10, 306, "Options", "down"),
                                            (10, 403, "Back", "up"), (10, 338, "Back", "down"),
                                            (544, 371, "Load", "up"), (544, 306, "Load", "down"),
                                            (544, 403, "Start", "up"), (544, 338, "Start", "down"))):
        # Blank faces: the screen's controls draw the labels.
        ui.button(sheet, (x, y, x + 86, y + 27), None, state)
        art.cell("startj.lbm", x, y, 86, 27, "button image %d: %s%s" % (i, cap, " pressed" if state == "down" else ""))
    for side, places, (w, h) in ((0, ((28, 23), (114, 23), (201, 23), (269, 100)), (82, 64)),
                                 (1, ((291, 20), (381, 19), (473, 20), (270, 168)), (84, 72))):
        for k, (x, y) in enumerate(places):
            state = ["up", "hot", "down", "off"][k]
            ground = {"up": "wood1", "hot": "brass0", "down": "brass1", "off": "cgrey1"}[state]
            sd.rectangle([x, y, x + w - 1, y + h - 1], fill=C[ground], outline=C["ink"])
            if state == "down":
                sd.rectangle([x + 1, y + 1, x + w - 2, y + h - 2], outline=C["brass2"])
                sd.rectangle([x + 2, y + 2, x + w - 3, y + h - 3], outline=C["brass2"])
            ui.flag(sheet, (x + 6, y + 6, x + w - 6, y + h - 20), side)
            ui.fit_text(sheet, (x + 2, y + h - 18, x + w - 2, y + h - 2), ["Confederate", "Union"][side], 11,
                        "parch5" if state != "off" else "cgrey3", "serifbold")
            if state == "off":
                for yy in range(y + 6, y + h - 20, 2):
                    sd.line([(x + 6, yy), (x + w - 7, yy)], fill=C["cgrey2"])
            art.cell("startj.lbm", x, y, w, h, "%s flag state %d" % (["Confederate", "Union"][side], k))
    for i, (x, y) in enumerate(((216, 129), (306, 254), (284, 254), (216, 228), (331, 254))):
        if i in (0, 3):
            art.cell("startj.lbm", x, y, 10, 11, "list scroll piece %d (%s arrow)" % (i, "up" if i == 0 else "down"),
                     shared=True)
            continue
        if i == 1:      # thumb
            ui.bevel(sheet, (x, y, x + 10, y + 11), "brass1", "brass2", "brass0", 1)
        elif i == 2:    # groove
            sd.rectangle([x, y, x + 9, y + 10], fill=C["parch2"])
            sd.line([(x, y), (x, y + 10)], fill=C["ink"])
            sd.line([(x + 9, y), (x + 9, y + 10)], fill=C["ink"])
        else:           # end cap
            ui.bevel(sheet, (x, y, x + 10, y + 11), "wood2", "wood3", "wood0", 1)
        art.cell("startj.lbm", x, y, 10, 11, "list scroll piece %d" % i)


# --- scenario description ---------------------------------------------------------

def page(img, box, seed, style="wood"):
    ui.frame(img, box, style, 6, inner="parch", seed=seed)
    x0, y0, x1, y1 = box
    ui.corners(img, (x0 + 10, y0 + 10, x1 - 10, y1 - 10))


def build_description(art):
    img = whole(art, "Full_a.lbm", "scenario description backdrop")
    dark_ground(img, 21)
    page(img, (58, 20, 398, 414), 22)
    d = ui.draw(img)
    d.rectangle([26, 25, 61, 412], fill=C["wood0"])
    for y in (29, 373):
        d.rectangle([29, y - 1, 58, y + 36], fill=C["ink"])
    ui.frame(img, (440, 22, 612, 380), "wood", 5, inner="wood1")
    ui.plate(img, (450, 29, 600, 49), "")
    for y, side in ((58, 0), (139, 1)):
        ui.frame(img, (498, y, 551, y + 64), "grey" if side == 0 else "blue", 4, inner="ink")
        ui.bevel(img, (449, y + 66, 601, y + 84), "parch4", "parch5", "parch1", 1)
    ui.frame(img, (446, 223, 604, 381), "brass", 3, inner="ink")
    d.rectangle([555, 388, 606, 415], fill=C["ink"])
    ui.button(img, (560, 392, 602, 411), "Start", "up", size=10)
    message_well(img)


# --- slides ---------------------------------------------------------------------------

def poster(art, name, what, heading, lines, side=None, seed=0):
    img = whole(art, name, what)
    dark_ground(img, seed, side)
    page(img, (70, 40, 570, 440), seed + 1)
    ui.banner(img, (130, 70, 510, 126), heading, 30, "ink", seed=seed + 2)
    y = 160
    for size, line in lines:
        ui.fit_text(img, (110, y, 530, y + size + 8), line, size, "ink", "serif" if size < 20 else "serifbold")
        y += size + 18
    ui.rule(img, 200, 440, 400)
    return img


def build_slides(art):
    img = poster(art, "introscr.lbm", "introduction slide", "To the Field",
                 [(18, "The armies have marched for days"), (18, "and now stand face to face."),
                  (16, "Study the ground, place your brigades,"), (16, "and hold the victory hexes."),
                  (22, "Click to read your orders")], seed=30)
    ui.flag(img, (190, 330, 260, 376), 0, wave=3)
    ui.flag(img, (380, 330, 450, 376), 1, wave=3)
    poster(art, "end1.lbm", "closing slide 1", "The Guns Fall Silent",
           [(18, "The field is quiet at last."), (18, "The regiments count their losses"),
            (18, "and the couriers ride home."), (22, "Click to continue")], seed=31)
    poster(art, "end2.lbm", "closing slide 2", "Farewell",
           [(22, TITLE), (18, "Thank you for playing."), (16, "Every picture and font of this game"),
            (16, "was drawn by its own generator."), (22, "Click to leave")], seed=32)
    for k, (heading, lines) in enumerate((
            (TITLE, [(22, "A wargame of the Eighteen-Sixties"), (18, "on hex maps and boards")]),
            ("Design", [(18, "Battle rules and campaigns"), (18, "Computer opponent")]),
            ("Programming", [(18, "Game program, editor and tools"), (18, "Modem play")]),
            ("Pictures", [(18, "Drawn by the art generator"), (18, "Lettering in DejaVu")]),
            ("Sound", [(18, "Effects and music"), (18, "of our own making")]),
            ("Thanks", [(18, "To everyone who played"), (18, "and reported what they found")]))):
        poster(art, "credit%d.lbm" % k, "credits picture %d" % k, heading, lines, seed=40 + k)


# --- results and reports -------------------------------------------------------------------

def build_results(art):
    for side, name in ((0, "rebwin.lbm"), (1, "unonwin.lbm")):
        img = whole(art, name, "battle and campaign result backdrop of side %d" % side)
        dark_ground(img, 50 + side, side)
        page(img, (60, 30, 632, 440), 52 + side)
        ui.flag(img, (12, 40, 54, 70), side)
        ui.flag(img, (12, 400, 54, 430), side)
        ui.plate(img, (170, 3, 522, 27), "%s Headquarters" % ["Confederate", "Union"][side], 17)
        d = ui.draw(img)
        for y in range(130, 330, 20):
            d.line([(196, y + 14), (500, y + 14)], fill=C["parch3"])
    img = whole(art, "gameover.lbm", "casualty report backdrop")
    dark_ground(img, 55)
    page(img, (150, 40, 530, 420), 56)
    ui.fit_text(img, (170, 56, 510, 88), "Casualty Report", 24, "ink", "serifbold")
    d = ui.draw(img)
    for y in range(130, 330, 20):
        d.line([(196, y + 14), (500, y + 14)], fill=C["parch3"])
    # Combat report and rest choice window: 260 by 163 and a marker.
    sheet = art.sheet("comb_rpt.lbm")
    ui.frame(sheet, (0, 0, 260, 163), "wood", 4, inner="parch", seed=57)
    sd = ui.draw(sheet)
    sd.line([(10, 26), (250, 26)], fill=C["ink2"])
    sd.line([(100, 8), (100, 132)], fill=C["parch2"])
    sd.line([(175, 8), (175, 132)], fill=C["parch2"])
    sd.rectangle([217, 137, 257, 160], fill=C["parch2"])
    ui.button(sheet, (220, 140, 255, 158), "Done", "up", size=10)
    art.cell("comb_rpt.lbm", 0, 0, 260, 163, "combat report and rest choice picture")
    ui.arrow(sheet, (264, 21), "right", 3, "red")
    art.cell("comb_rpt.lbm", 261, 18, 7, 7, "rest choice marker")


TENT_SPOTS = [  # code, box, label
    (1, (230, 250, 410, 330), "Objectives"),
    (2, (470, 70, 600, 330), "Return to the Field"),
    (3, (40, 150, 170, 260), "Reinforcements"),
    (4, (60, 300, 200, 390), "Casualties"),
    (5, (300, 70, 420, 200), "Weapons"),
]


def build_tent(art):
    for side, name, cmap in ((0, "ccommand.lbm", "c5color.lbm"), (1, "ucommand.lbm", "u5color.lbm")):
        s = SIDE[side]
        img = whole(art, name, "command tent of side %d" % side)
        d = ui.draw(img)
        canvas = ["butter3", "butter4", "butter2", "butter3"] if side == 0 else ["parch3", "parch4", "parch2", "parch3"]
        ui.texture(img, (0, 0, 640, 420), canvas[:2], 60 + side, blotches=40, rmax=40, aspect=0.2)
        # Tent seams, ridge pole, and the plank floor.
        for x in range(-40, 640, 80):
            d.line([(x + 40, 0), (x, 420)], fill=C["butter1" if side == 0 else "parch1"])
        d.rectangle([316, 0, 324, 420], fill=C["wood2"], outline=C["wood0"])
        d.rectangle([0, 330, 639, 420], fill=C[canvas[2]])
        ui.planks(img, (0, 420, 640, 480), ["wood2", "wood3", "wood0", "wood1"], 66, 12)
        # The doorway to the field: sky, hills and grass seen through the flaps.
        bx0, by0, bx1, by1 = TENT_SPOTS[1][1]
        view = Image.new("L", (640, 480), 0)
        vd = ui.draw(view)
        vd.rectangle([0, 0, 639, 479], fill=C["water4"])
        skyline(view, by0 + 150, 61 + side, "grass2", "tree1")
        door = Image.new("L", (640, 480), 0)
        ui.draw(door).polygon([(bx0, by1), (bx0 + 20, by0), (bx1 - 20, by0), (bx1, by1)], fill=255)
        img.paste(view, (0, 0), door)
        d.polygon([(bx0 - 20, by1), (bx0 + 24, by0 - 10), (bx0 + 30, by1)], fill=C[canvas[2]], outline=C["ink2"])
        d.polygon([(bx1 + 20, by1), (bx1 - 24, by0 - 10), (bx1 - 30, by1)], fill=C[canvas[2]], outline=C["ink2"])
        ui.plate(img, (14, 12, 250, 40), "%s Command" % ["Confederate", "Union"][side], 16)
        # Map table with a map.
        x0, y0, x1, y1 = TENT_SPOTS[0][1]
        d.rectangle([x0, y0 + 20, x1, y1 - 30], fill=C["wood2"], outline=C["wood0"])
        d.rectangle([x0 + 10, y1 - 30, x0 + 18, y1], fill=C["wood1"])
        d.rectangle([x1 - 18, y1 - 30, x1 - 10, y1], fill=C["wood1"])
        ui.parchment(img, (x0 + 14, y0 + 4, x1 - 14, y0 + 44), 63, edge=True, specks=5)
        d.line([(x0 + 20, y0 + 30), (x1 - 30, y0 + 12)], fill=C["water2"], width=2)
        d.line([(x0 + 40, y0 + 40), (x0 + 120, y0 + 8)], fill=C["earth1"])
        # Weapons rack.
        x0, y0, x1, y1 = TENT_SPOTS[4][1]
        d.rectangle([x0, y0 + 100, x1, y0 + 112], fill=C["wood1"])
        for i in range(5):
            gx = x0 + 12 + i * 22
            d.line([(gx, y0 + 10), (gx + 4, y0 + 124)], fill=C["wood0"], width=4)
            d.line([(gx, y0 + 10), (gx, y0 + 40)], fill=C["stone2"], width=2)
        # Dispatch desk and casualty ledger.
        x0, y0, x1, y1 = TENT_SPOTS[2][1]
        d.rectangle([x0, y0 + 40, x1, y1], fill=C["wood2"], outline=C["wood0"])
        for i in range(3):
            d.rectangle([x0 + 14 + i * 30, y0 + 16 + i * 4, x0 + 40 + i * 30, y0 + 40], fill=C["parch5"], outline=C["ink2"])
        ui.star(img, x0 + 100, y0 + 26, 6, "scarlet1")
        x0, y0, x1, y1 = TENT_SPOTS[3][1]
        d.rectangle([x0, y0 + 30, x1, y1], fill=C["wood1"], outline=C["wood0"])
        d.rectangle([x0 + 20, y0, x1 - 20, y0 + 30], fill=C["scarlet0"], outline=C["ink"])
        d.line([(x0 + 70, y0), (x0 + 70, y0 + 30)], fill=C["ink"])
        d.rectangle([x0 + 50, y0 + 6, x0 + 64, y0 + 10], fill=C["white"])
        # The side's flag by the pole.
        ui.flag(img, (330, 20, 430, 80), side, wave=4)   # clear of the name plate
        for code, box, label in TENT_SPOTS:
            x0, y0, x1, y1 = box
            ui.plate(img, ((x0 + x1) // 2 - 62, y1 + 4, (x0 + x1) // 2 + 62, y1 + 22), label, 11)
        # The message bar's cell in the tent picture.
        d.rectangle([194, 436, 451, 460], fill=C["ink"])
        ui.bevel(img, (197, 439, 449, 458), "parch4", "parch5", "parch2", 1)
        art.cell(name, 197, 439, 252, 19, "message bar background", shared=True)
        # Hot-spot map: the colour codes 1 to 5 over the same places, labels included.
        m = art.sheet(cmap)
        md = ui.draw(m)
        for code, box, label in TENT_SPOTS:
            x0, y0, x1, y1 = box
            md.rectangle([x0 - 4, y0 - 4, x1 + 4, y1 + 22], fill=code)
            art.cell(cmap, x0, y0, x1 - x0, y1 - y0, "hot spot %d: %s" % (code, label))


def build_command_map(art):
    img = whole(art, "cmdmap.lbm", "command map")
    ui.parchment(img, (0, 0, 640, 480), 70, edge=True)
    d = ui.draw(img)
    rnd = terrain.Rng(71)
    for i in range(14):     # hills as hatched ovals
        x, y = 40 + rnd.pick(560), 40 + rnd.pick(380)
        r = 18 + rnd.pick(22)
        for k in range(0, 360, 20):
            import math
            a = math.radians(k)
            d.line([(x + math.cos(a) * r, y + math.sin(a) * r * 0.6),
                    (x + math.cos(a) * (r + 6), y + math.sin(a) * (r + 6) * 0.6)], fill=C["earth1"])
    pts = [(0, 120)]
    for x in range(0, 641, 40):
        pts.append((x, 120 + rnd.pick(60) + x // 4))
    d.line(pts, fill=C["water2"], width=4)
    d.line([(60, 460), (300, 240), (620, 200)], fill=C["earth0"], width=2)
    d.line([(320, 20), (300, 240), (260, 470)], fill=C["earth0"], width=2)
    for i in range(20):
        x, y = 20 + rnd.pick(600), 20 + rnd.pick(440)
        for k in range(4):
            d.ellipse([x + k * 5, y, x + k * 5 + 5, y + 5], fill=C["tree2"])
    ui.banner(img, (190, 8, 450, 40), "Map of the Field", 18, seed=72)
    d.rectangle([588, 437, 627, 459], fill=C["ink"])
    ui.button(img, (590, 439, 626, 458), "Back", "up", size=10)


def build_reinforcements(art):
    img = whole(art, "reinfrpt.lbm", "reinforcement report backdrop")
    dark_ground(img, 80)
    # The list page ends left of the arrival panel, whose text the screen
    # centres in 440..620.
    page(img, (58, 22, 430, 432), 81)
    d = ui.draw(img)
    # The heads' rule above the first row (y 80), and one rule under each of
    # the 18 rows (14 pixels apart).
    d.line([(64, 79), (424, 79)], fill=C["ink2"])
    for r in range(18):
        y = 80 + 14 * r + 12
        d.line([(66, y), (422, y)], fill=C["parch3"])
    for y in (46, 354):
        d.rectangle([34, y, 60, y + 39], fill=C["ink"])
    ui.frame(img, (434, 20, 634, 300), "wood", 5, inner="wood1")
    ui.fit_text(img, (440, 26, 628, 46), "Arrivals", 16, "brass2", "serifbold")
    d.rectangle([510, 118, 613, 221], fill=C["ink"])
    for x in (484, 536):
        d.rectangle([x, 148, x + 39, 174], fill=C["ink"])
    # The exit button (click area 871).
    d.rectangle([588, 437, 627, 459], fill=C["ink"])
    ui.button(img, (590, 439, 626, 458), "Done", "up", size=10)
    message_well(img)


def build_hospital(art):
    img = whole(art, "hospital.lbm", "hospital report backdrop")
    dark_ground(img, 85, 0)
    page(img, (58, 30, 634, 436), 86)
    ui.fit_text(img, (80, 8, 610, 30), "Hospital Report", 18, "parch5", "serifbold", shadow="ink")
    d = ui.draw(img)
    for y in (76, 384):
        d.rectangle([20, y, 51, y + 39], fill=C["ink"])
    d.rectangle([587, 437, 634, 460], fill=C["ink"])
    ui.button(img, (590, 439, 632, 458), "Next", "up", size=10)
    ui.star(img, 30, 250, 10, "scarlet1", "ink")
    message_well(img)


def build_purchase(art):
    img = whole(art, "weappurc.lbm", "weapon purchase backdrop")
    ui.texture(img, (0, 0, 640, 338), ["felt0", "felt1"], 90, blotches=0, specks=600, speck="felt1")
    d = ui.draw(img)
    d.rectangle([2, 2, 637, 335], outline=C["felt1"])
    for row in range(4):
        for col in range(3):
            x, y = 24 + 204 * col, 18 + 85 * row
            d.rectangle([x - 2, y - 2, x + 184, y + 58], outline=C["felt1"])
            d.rectangle([x + 3, y + 60, x + 178, y + 64], fill=C["tree0"])
    ui.planks(img, (0, 338, 640, 480), ["wood1", "wood2", "wood0", "wood0"], 91, 18)
    d.line([(0, 338), (639, 338)], fill=C["ink"], width=2)
    for box in ((3, 343, 42, 369), (80, 343, 191, 369), (201, 342, 379, 368),
                (598, 343, 637, 369), (4, 366, 87, 432), (103, 366, 186, 432), (202, 366, 285, 432),
                (290, 365, 437, 428), (19, 438, 80, 460), (119, 438, 180, 460), (219, 438, 280, 460)):
        d.rectangle(box, fill=C["ink"])
    # Light grounds for the dark texts: the own weapon's ratings, the
    # commanders' names and the brigade's name.
    d.rectangle([393, 340, 440, 364], fill=C["parch4"], outline=C["ink"])
    for x in (21, 121, 221):
        d.rectangle([x - 1, 427, x + 59, 438], fill=C["parch4"])
    d.rectangle([291, 427, 440, 438], fill=C["parch4"])
    d.rectangle([506, 427, 573, 438], fill=C["parch4"])   # the change of money
    ui.fit_text(img, (440, 440, 506, 456), "Funds", 10, "parch4", "serifbold")
    d.rectangle([598, 439, 636, 460], fill=C["ink"])
    ui.button(img, (600, 441, 634, 458), "Done", "up", size=10)
    message_well(img, 301, 439)


def build_load_save(art):
    name = "panel.lbm"
    img = art.sheet(name)
    ui.frame(img, (0, 0, 437, 239), "wood", 6, inner="parch", seed=95)
    d = ui.draw(img)
    d.rectangle([20, 14, 245, 30], fill=C["parch5"], outline=C["parch2"])
    d.rectangle([29, 58, 238, 168], fill=C["ink"])
    ui.frame(img, (262, 26, 420, 184), "brass", 3, inner="ink")
    # The name field: the window writes the name at 32,41 to 213,50.
    d.rectangle([29, 38, 214, 53], fill=C["white"], outline=C["ink"])
    for y in (190, 210):
        d.line([(250, y + 18), (432, y + 18)], fill=C["parch2"])
    art.cell(name, 0, 0, 437, 239, "load and save panel", shared=True)
    lb = (30, 59, 214, 168)
    ui.parchment(img, lb, 96, edge=False, specks=10)
    for y in range(59 + 11, 168, 11):
        d.line([(31, y), (212, y)], fill=C["parch3"])
    d.rectangle([214, 59, 224, 167], fill=C["parch3"])
    d.rectangle([225, 59, 235, 168], fill=C["parch2"], outline=C["ink"])
    art.cell(name, 30, 59, 184, 109, "list background", shared=True)
    scroll_arrow(img, 225, 59, "up")
    scroll_arrow(img, 225, 158, "down")
    art.cell(name, 225, 59, 10, 11, "list scroll piece 0 (up arrow)", shared=True)
    art.cell(name, 225, 158, 10, 11, "list scroll piece 3 (down arrow)", shared=True)
    ui.bevel(img, (93, 249, 103, 260), "brass1", "brass2", "brass0", 1)
    art.cell(name, 93, 249, 10, 11, "list scroll piece 1 (thumb)")
    d.rectangle([74, 249, 83, 259], fill=C["parch2"])
    d.line([(74, 249), (74, 259)], fill=C["ink"])
    d.line([(83, 249), (83, 259)], fill=C["ink"])
    art.cell(name, 74, 249, 10, 11, "list scroll piece 2 (groove)")
    ui.bevel(img, (118, 249, 128, 260), "wood2", "wood3", "wood0", 1)
    art.cell(name, 118, 249, 10, 11, "list scroll piece 4 (end)")
    # Colour-remap table: the identity, since every picture shares the master palette.
    remap = art.sheet("remap.lbm")
    remap.putdata([i if y == 0 and i < 256 else 0 for y in range(480) for i in range(640)])
    remap_cell = (0, 0, 256, 1)
    art.cell("remap.lbm", *remap_cell, what="colour-remap table (identity)")


def campaign_picture(art, name, heading, sub, seed):
    img = art.sheet("campaign/" + name)
    d = ui.draw(img)
    for i, c in enumerate(("sky1", "sky2", "sky3")):
        d.rectangle([0, i * 30, 387, 100], fill=C[c])
    sub_img = Image.new("L", (640, 480), 0)
    skyline(sub_img, 110, seed)
    img.paste(sub_img.crop((0, 0, 388, 155)), (0, 0), sub_img.crop((0, 0, 388, 155)).point(lambda v: 255 if v else 0))
    ui.banner(img, (60, 14, 328, 54), heading, 20, seed=seed)
    ui.fit_text(img, (10, 118, 378, 146), sub, 15, "parch5", "serifbold", shadow="ink")
    d.rectangle([0, 0, 387, 154], outline=C["ink"])
    art.cell("campaign/" + name, 0, 0, 388, 155, "campaign picture: %s" % heading)


def build_campaign_pictures(art):
    campaign_picture(art, "default.mrt", "Campaigns", "Choose a campaign from the list", 100)
    campaign_picture(art, "loadsave.mrt", "Saved Games", "Continue a campaign in progress", 101)


def build_board_overview(art):
    """The board model's 100 by 100 overview picture, by day and at night."""
    for name, night in (("overview.lbm", False), ("novrview.lbm", True)):
        img = whole(art, name, "board overview picture", night, 100, 100)
        d = ui.draw(img)
        d.rectangle([0, 0, 99, 99], fill=C["grass3"])
        rnd = terrain.Rng(110)
        for i in range(24):
            x, y = rnd.pick(100), rnd.pick(100)
            d.ellipse([x - 4, y - 3, x + 4, y + 3], fill=C["tree2"])
        for i in range(6):
            x, y = rnd.pick(100), rnd.pick(100)
            d.ellipse([x - 8, y - 5, x + 8, y + 5], fill=C["rise3"])
        d.line([(0, 30), (40, 44), (70, 40), (99, 60)], fill=C["water2"], width=3)
        d.line([(10, 99), (50, 50), (99, 10)], fill=C["earth3"], width=1)
        d.rectangle([46, 46, 54, 54], fill=C["stone6"])


def build_video_frame(art):
    img = art.sheet("vidfram1.lbm")
    ui.frame(img, (0, 0, 320, 200), "wood", 8, inner="black")
    ui.corners(img, (10, 10, 310, 190), "brass2")
    art.cell("vidfram1.lbm", 0, 0, 320, 200, "video frame")


def build_main_screens(art):
    for name, night, menu in (("mainscrn.lbm", False, 0), ("mainscr2.lbm", False, 1),
                              ("nmainscr.lbm", True, 0), ("nmainsc2.lbm", True, 1)):
        img = whole(art, name, "main screen background%s" % (" at night" if night else ""), night)
        d = ui.draw(img)
        ui.planks(img, (0, 0, 640, 480), ["earth0", "bark", "black", "earth1"], 120, 20)
        top = 365 + (20 if menu else 0)
        d.line([(0, top - 2), (639, top - 2)], fill=C["black"], width=2)


def build_army_roster(art):
    """armopart.lbm: the army roster's pieces, and its page in the lower part."""
    name = "armopart.lbm"
    img = art.sheet(name)
    d = ui.draw(img)
    ui.frame(img, (0, 0, 223, 73), "wood", 4, inner="parch3")
    art.cell(name, 0, 0, 223, 73, "roster unit frame")
    for i, caption in enumerate(("Inf", "Cav", "Art", "Spc")):
        for pressed in (0, 1):
            x = 223 + 35 * (i + 4 * pressed)
            ui.button(img, (x, 0, x + 35, 29), caption, "down" if pressed else "up", size=9)
            art.cell(name, x, 0, 35, 29, "roster arm button %s%s" % (caption, " pressed" if pressed else ""))
    for i in range(2):
        ui.frame(img, (68 * i, 73, 68 * i + 68, 131), "wood", 3, inner="parch4" if i else "parch3")
        art.cell(name, 68 * i, 73, 68, 58, "roster leader frame %d" % i)
        ui.frame(img, (136 + 141 * i, 73, 277 + 141 * i, 133), "wood", 3, inner="parch4" if i else "parch3")
        art.cell(name, 136 + 141 * i, 73, 141, 60, "roster data frame %d" % i)
    for k in range(40):
        x, y = 128 * (k % 5), 172 + 22 * (k // 5)
        ui.plate(img, (x + 1, y + 1, x + 126, y + 20), screen_parts.WEAPON_NAMES[k][:18], 9)
        art.cell(name, x, y, 128, 22, "roster weapon portrait %d" % k)
    d.rectangle([0, 360, 226, 436], outline=C["brass2"], width=3)
    art.cell(name, 0, 360, 227, 77, "roster selection frame")
    for i, caption in enumerate(("Army Roster", "Leaders")):
        ui.plate(img, (230, 360 + 22 * i, 429, 379 + 22 * i), caption, 12)
        art.cell(name, 230, 360 + 22 * i, 200, 20, "roster title strip %d" % i)


def build(art):
    build_title(art)
    build_selection(art)
    build_description(art)
    build_slides(art)
    build_results(art)
    build_tent(art)
    build_command_map(art)
    build_reinforcements(art)
    build_hospital(art)
    build_army_roster(art)
    build_purchase(art)
    build_load_save(art)
    build_campaign_pictures(art)
    build_board_overview(art)
    build_video_frame(art)
    build_main_screens(art)
