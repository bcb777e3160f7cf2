"""The clips of the video folder and "video.txt".

Clips keep off colours 214 to 245: the player puts the frame picture's
("vidfram1.lbm", drawn with the art) light-to-dark ramp there, which the
darkened game screen uses."""

import os

from PIL import Image, ImageDraw

import smk
import waves
from make_sounds import write_if_changed


RAMP_FIRST, RAMP_COUNT = 214, 32

# The clips' own palette (6-bit): sky, grass, woods, earth, two uniforms,
# smoke and fire; entries 214..245 stay black and unused.
GROUPS = {
    "sky": ((20, 32, 52), (44, 52, 62)), "grass": ((10, 24, 6), (30, 46, 16)),
    "woods": ((2, 10, 2), (14, 28, 10)), "earth": ((20, 12, 6), (46, 34, 20)),
    "grey": ((18, 18, 20), (46, 46, 48)), "blue": ((4, 6, 22), (20, 26, 52)),
    "smoke": ((34, 34, 34), (62, 62, 60)), "fire": ((50, 16, 0), (63, 60, 30)),
}
GROUP_SIZE = 24


def clip_palette():
    pal = [(0, 0, 0)] * 256
    base = {}
    for g, (name, (a, b)) in enumerate(GROUPS.items()):
        first = 10 + g * GROUP_SIZE
        base[name] = first
        for i in range(GROUP_SIZE):
            t = i / (GROUP_SIZE - 1)
            pal[first + i] = tuple(round(a[k] + (b[k] - a[k]) * t) for k in range(3))
    pal[255] = (63, 63, 63)
    return pal, base


PALETTE, BASE = clip_palette()
assert 10 + len(GROUPS) * GROUP_SIZE <= RAMP_FIRST


def c(group, shade):
    return BASE[group] + max(0, min(GROUP_SIZE - 1, shade))


def scene(width, height, terrain, frame, frames):
    img = Image.new("P", (width, height), c("sky", 12))
    d = ImageDraw.Draw(img)
    horizon = height * 2 // 5
    for y in range(horizon):
        d.line([(0, y), (width, y)], fill=c("sky", 20 - y * 20 // horizon))
    ground = {0: "grass", 1: "woods", 2: "earth"}[terrain]
    for y in range(horizon, height):
        d.line([(0, y), (width, y)], fill=c(ground, 6 + (y - horizon) * 16 // (height - horizon)))
    if terrain == 1:
        for k in range(8):
            x = (k * 47 + 13) % width
            d.polygon([(x, horizon - 30), (x - 14, horizon + 4), (x + 14, horizon + 4)],
                      fill=c("woods", 4 + k % 5))
    if terrain == 2:
        d.rectangle([0, horizon + 10, width, horizon + 22], fill=c("earth", 20))
    return img, d


def soldiers(d, width, height, side, count, shift, kneel=False):
    uniform = "grey" if side == 0 else "blue"
    y = height * 3 // 5
    for k in range(count):
        x = 12 + k * (width - 24) // count + shift
        h = 14 if kneel else 22
        d.rectangle([x, y - h, x + 6, y], fill=c(uniform, 10 + k % 6))
        d.rectangle([x + 1, y - h - 5, x + 5, y - h], fill=c("earth", 22))
        d.line([(x + 6, y - h + 4), (x + 16, y - h)], fill=c("grey", 4))


def combat_frames(width, height, side, action, terrain, frames=6):
    out = []
    for f in range(frames):
        img, d = scene(width, height, terrain, f, frames)
        shift = -f * 4 if action in (2, 7, 8) else 0
        soldiers(d, width, height, side, 6, shift, kneel=action == 1)
        if action in (0, 1, 3, 6) and f >= 1:
            for k in range(6):
                x = 12 + k * (width - 24) // 6 + 18
                y = height * 3 // 5 - 22
                r = 2 + (f - 1) * 3
                d.ellipse([x - r, y - r, x + r, y + r], fill=c("smoke", 20 - f * 2))
                if f == 1:
                    d.ellipse([x - 3, y - 3, x + 3, y + 3], fill=c("fire", 20))
        if action == 6 and f >= 3:
            d.rectangle([width // 2 - 10, height // 2, width // 2 + 10, height // 2 + 6],
                        fill=c("fire", 8))
        d.rectangle([2, 2, 2 + action * 6 + 4, 8], fill=c("fire", 16))
        out.append(list(img.getdata()))
    return out


def title_frames(width, height, frames, colour_group, falling=False):
    out = []
    for f in range(frames):
        img, d = scene(width, height, f % 3, f, frames)
        soldiers(d, width, height, 0 if colour_group == "grey" else 1, 8, (f * 3) % 12)
        bar = width * (f + 1) // frames
        d.rectangle([0, height - 12, bar, height - 4], fill=c(colour_group, 18))
        if falling:
            d.rectangle([0, 0, width, height * f // (2 * frames)], fill=c("smoke", 6))
        out.append(list(img.getdata()))
    return out


def faded(pal, level):
    return [tuple(v * level // 8 for v in rgb) for rgb in pal]


RESULT_CLIPS = {"winc.smk": "grey", "losec.smk": "grey", "winu.smk": "blue", "loseu.smk": "blue"}
ACTIONS = range(9)


def combat_name(side, action, terrain, variant=""):
    return "c%d%d%d%s.smk" % (side, action, terrain, variant)


def video_rows():
    rows = []
    # Artillery (class group 4) firing has its own pair of clips; the rows of
    # class group 9 fit every unit.
    for side in (0, 1):
        for terrain in range(3):
            rows.append((2, side, 4, 0, terrain,
                         [combat_name(side, 0, terrain, "a"), combat_name(side, 0, terrain, "b")]))
    for side in (0, 1):
        for action in ACTIONS:
            for terrain in range(3):
                rows.append((1, side, 9, action, terrain, [combat_name(side, action, terrain)]))
    return rows


# The clip numbers of the board combat's clip table: per event, for terrain
# kind 0 and 1, by unit type or class; the leader-wound (17, 42), surrender
# (41, 75) and artillery-duel (27, 57) clips beside them.
BOARD_CLIP_TABLE = [
    [33, 34, 35, 36], [61, 62, 63, 64],                         # falls back
    [37, 38, 39, 40], [61, 62, 63, 64],                         # flees
    [1, 5, 12, 19, 1, 8, 13], [43, 47, 49, 50, 43, 48, 49],     # defender fires
    [4, 7, 12, 21, 4, 11, 13], [46, 47, 49, 50, 46, 48, 49],    # defender, hand to hand
    [2, 6, 12, 18, 2, 9, 13], [44, 47, 49, 51, 44, 48, 49],     # attacker fires
    [3, 10, 12, 20, 3, 10, 13], [45, 47, 49, 50, 45, 48, 49],   # defender, hand-to-hand fire
    [28, 29, 39, 32, 28, 30, 31], [58, 58, 39, 60, 58, 58, 59], # one on one
    [22, 24, 39, 25, 22, 23, 26], [52, 54, 39, 55, 52, 53, 56], # guns on one
    [17, 42, 41, 75, 27, 57],
]


def board_clip_numbers():
    return sorted({n for row in BOARD_CLIP_TABLE for n in row})


def board_clip_name(number):
    return "bc%02d.smk" % number


def board_clip_frames(number):
    # Numbers from 41 on show wooded ground; the action varies with the number.
    terrain = 1 if number >= 41 else 0
    return combat_frames(160, 120, number % 2, number % 9, terrain, 6)


def video_text():
    lines = ["Video clips: how many names, side, class group (9 any), action, terrain group, names",
             "Count\tSide\tGroup\tAction\tTerrain\tNames"]
    for count, side, group, action, terrain, names in video_rows():
        lines.append("\t".join(str(v) for v in (count, side, group, action, terrain)) + "\t" +
                     "\t".join(names))
    return "\n".join(lines) + "\n"


def intro_sound(seconds):
    """8-bit unsigned samples at 22050 Hz, as long as the clip."""
    call = waves.bugle([("G", 4, 1), ("C", 5, 1), ("E", 5, 1), ("G", 5, 3), ("E", 5, 1), ("G", 5, 4)], 0.2)
    roll = waves.repeat(waves.drum(41), 12, 0.12)
    track = waves.mix(call, roll)
    n = int(waves.RATE * seconds)
    track = (track + waves.silence(seconds))[:n]
    return bytes(max(0, min(255, int(round(128 + 127 * v)))) for v in track)


def make(game_dir):
    video = os.path.join(game_dir, "common", "video")
    tables = os.path.join(game_dir, "tables")
    for d in (video, tables):
        os.makedirs(d, exist_ok=True)
    clips = {}
    intro = title_frames(320, 200, 40, "blue")
    # The intro carries a sound track: a bugle call over a drum roll.
    clips["intro1.smk"] = smk.encode(320, 200, intro, [PALETTE] + [None] * 35 +
                                     [faded(PALETTE, 8 - k * 2) for k in range(4)],
                                     audio=intro_sound(len(intro) * 0.1))
    for name, group in RESULT_CLIPS.items():
        frames = title_frames(320, 200, 8, group, falling=name.startswith("lose"))
        clips[name] = smk.encode(320, 200, frames, [PALETTE] + [None] * 7)
    for count, side, group, action, terrain, names in video_rows():
        for k, name in enumerate(names):
            frames = combat_frames(160, 120, side, action, terrain, 6 + k)
            clips[name] = smk.encode(160, 120, frames, [PALETTE] + [None] * (len(frames) - 1))
    for number in board_clip_numbers():
        frames = board_clip_frames(number)
        clips[board_clip_name(number)] = smk.encode(160, 120, frames, [PALETTE] + [None] * (len(frames) - 1))
    three = combat_frames(64, 48, 1, 0, 0, 3)
    clips["three.smk"] = smk.encode(64, 48, three, [PALETTE, None, faded(PALETTE, 6)])
    for name, data in clips.items():
        write_if_changed(os.path.join(video, name), data)
    write_if_changed(os.path.join(tables, "video.txt"), video_text())
