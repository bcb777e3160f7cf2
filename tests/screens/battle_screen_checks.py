"""The battle screen's pictures in a screenshot, checked against the art
plan's cells at the places the probe reports."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from sheet_cells import Art, expect, match  # noqa: E402

TIME_PICTURE = {0: 1, 1: 3, 2: 0, 3: 2}


def check_picture(art, check, shot, what, layers, x, y, least=0.9, clip=None):
    """The composite of the layers, cut to the screen (or to the clip
    rectangle, right and bottom exclusive), at (x, y)."""
    l, t, r, b = clip or (0, 0, shot.w, shot.h)
    want = {k: v for k, v in expect(art, layers).items() if l <= x + k[0] < r and t <= y + k[1] < b}
    got = match(shot, want, x, y)
    check(got >= least, "%s at (%d, %d): %.0f%% of its pixels" % (what, x, y, 100 * got))
    return got


def check_pictures(build, name, shot, lines, check, need=("supply", "objective", "casualty")):
    """Every bottom-row picture, the charge button and the map marks, by the
    art plan's cells at the places the probe reports (print_battle_screen_state
    of battle_screen_state.h); check(condition, text) records each result.
    Returns the number of marks of each kind found and checked; `need` names
    the kinds that must be there."""
    art = Art(build)
    places = {l.split()[1]: (int(l.split()[2]), int(l.split()[3])) for l in lines if l.startswith("place ")}
    state = next((l.split() for l in lines if l.startswith("state ")), None)
    if not check(state is not None and len(places) == 6, name + ": the probe reported the screen's places"):
        return {}
    phase, side = int(state[2]), int(state[4])
    undo = int(state[8])
    tclass = int(next(l for l in lines if l.startswith("timeclass")).split()[1])
    bar1 = next((list(map(int, l.split()[1:])) for l in lines if l.startswith("bar1 ")), None)
    p928 = phase == 928
    ME = "mouse01.lbm"
    # Button bar 1: its strip and the three buttons in their forms.
    layers = [("scrnpart.lbm", "strip button bar 1, phase %d" % phase, 0, 0, False, 111)]
    if bar1:
        engineers, dig, rest, form = bar1
        layers += [(ME, ("in-game button 7: Fort" if engineers else "in-game button 6: Dig In") if dig
                    else "in-game button 42: Dig In unavailable", 3, 2, True),
                   (ME, "in-game button 8: Rest" if rest else "in-game button 43: Rest unavailable", 40, 2, True),
                   (ME, "in-game button 9: Form" if form else "in-game button 44: Form unavailable", 77, 2, True)]
    check_picture(art, check, shot, "%s: button bar 1" % name, layers, *places["ButtonBar1Class"])
    check_picture(art, check, shot, "%s: button bar 2 (tent, menu)" % name,
                  [("scrnpart.lbm", "strip button bar 2, phase %d" % phase, 0, 0, False, 80),
                   (ME, "in-game button 10: Tent", 3, 2, True), (ME, "in-game button 11: Menu", 40, 2, True)],
                  *places["ButtonBar2Class"])
    # The message bar's strip (a hint may stand over part of it).
    check_picture(art, check, shot, "%s: message bar strip" % name,
                  [("scrnpart.lbm", "strip message bar, %s" % ("phase 929" if phase == 929 else "other phases"),
                    0, 0, False, 256)], *places["MessageBarClass"], least=0.8)
    layers = [("scrnpart.lbm", "strip turn display, phase %d" % phase, 0, 0, False, 194 if p928 else 191)]
    if tclass in TIME_PICTURE:
        k = TIME_PICTURE[tclass]
        layers.append((ME, "in-game button %d: time of day %d of side %d" % (34 + 4 * side + k, k, side), 3, 2, True))
    layers += [(ME, "in-game button 18: Undo" if undo else "in-game button 19: Undo pressed", 36, 2, True),
               (ME, "in-game button 20: Zoom", 73, 2, True), (ME, "in-game button 22: End", 143, 2, True)]
    check_picture(art, check, shot, "%s: turn display (time of day, undo, zoom, end)" % name, layers,
                  *places["TurnDisplayClass"])
    # The charge button of the side to move.
    charge = next((list(map(int, l.split()[1:])) for l in lines if l.startswith("charge ")), None)
    if charge and charge[2]:
        cs, down = charge[0], charge[1]
        panel = 116 + side
        what = ("charge picture: rally" if cs == 1 else
                "charge picture: charge %s, panel %d" % ("down" if down else "up", panel) if cs == 2 else
                "charge picture: disabled")
        px, py = places["Unit%dWindowClass" % (side + 1)]
        gx, gy = (228, 38) if side == 0 else (241, 38)
        check_picture(art, check, shot, "%s: charge button (%s)" % (name, what), [("scrnpart.lbm", what, 0, 0, False)],
                      px + gx, py + gy)
    # Map marks on hexes without units: supply sources, objective owners,
    # the casualty marker (and that it is not a unit's body).
    half = int(state[6])
    bits = "halfbits.lbm" if half else "mapbits.lbm"
    overlay = int(next(l for l in lines if l.startswith("vpoverlay")).split()[1])
    mapclip = tuple(map(int, next(l for l in lines if l.startswith("mapclip")).split()[1:]))
    seen = {"supply": 0, "objective": 0, "casualty": 0}
    for l in lines:
        if not l.startswith("hexmark "):
            continue
        c, r, x, y, s0, s1, v0, v1, owner, cas = map(int, l.split()[1:])
        layers = []
        if cas:
            cside = 0 if 100000 <= cas < 200000 else 1
            pic = cas % 100000
            sheet = ("%s%d.lbm" % ("S" if cside == 0 else "N", pic // 4 + 1) if half else
                     "%s%d.lbm" % ("south" if cside == 0 else "north", pic // 4 + 1))
            layers.append((sheet, "picture %d formation 3 size 0 stacked 0" % pic, 0, 0, True))
            body = (sheet, "picture %d formation 0 size 0 stacked 0" % pic, 0, 0, True)
        for k, src in enumerate((s0, s1)):
            if src:
                layers.append((bits, "gSupplySourceSprites[%d]" % k, 0, 0, True))
        if (v0 or v1) and not (s0 or s1) and not overlay and 0 <= owner <= 2:
            layers.append((bits, "gVpOwnerSprites[%d]" % owner, 0, 0, True))
        if not layers:
            continue
        kind = "casualty" if cas else "supply" if (s0 or s1) else "objective"
        got = check_picture(art, check, shot, "%s: %s mark of hex %02d%02d" % (name, kind, c, r), layers, x, y, least=0.85,
                            clip=mapclip)
        seen[kind] += got >= 0.85
        if cas:
            as_unit = match(shot, expect(art, [body]), x, y)
            check(as_unit < 0.7, "%s: the casualty marker is not the unit's body (%.0f%% alike)"
                  % (name, 100 * as_unit))
    for kind in need:
        check(seen[kind] > 0, "%s: a %s mark was found and checked (%d)" % (name, kind, seen[kind]))
    return seen
