"""The master palette shared by every sheet.

Pictures are drawn in logical colours (small numbers, 0 = transparent) and
mapped to palette indexes at the end, once for day and once for night, so a
night sheet is the same drawing in darker entries of the same palette.
"""

# Fixed display colours at both ends of the palette.
STATIC_LOW = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128),
              (128, 0, 128), (0, 128, 128), (192, 192, 192), (192, 220, 192),
              (166, 202, 240)]
STATIC_HIGH = [(255, 251, 240), (160, 160, 164), (128, 128, 128), (255, 0, 0),
               (0, 255, 0), (255, 255, 0), (0, 0, 255), (255, 0, 255),
               (0, 255, 255), (255, 255, 255)]

SHIMMER_FIRST = 72          # 72..75 rotate in battle: water only
SHIMMER = [(40, 96, 176), (56, 112, 192), (72, 132, 208), (56, 112, 192)]
MASK_SLOPE = 137            # road composition keys of the height masks
MASK_CREST = 128
VIDEO_FIRST = 214           # 214..245 belong to the clips: art keeps off them


def _ramp(name, a, b, n):
    out = []
    for i in range(n):
        t = i / (n - 1) if n > 1 else 0
        out.append((f"{name}{i}", tuple(round(a[k] + (b[k] - a[k]) * t) for k in range(3))))
    return out


# Day colours by name. Ramps run dark to light.
DAY = []
DAY += _ramp("grass", (52, 92, 36), (128, 168, 76), 6)      # open ground
DAY += _ramp("rise", (92, 104, 48), (170, 176, 98), 6)      # first height level
DAY += _ramp("crest", (120, 100, 56), (204, 184, 120), 6)   # second level and above
DAY += _ramp("tree", (16, 48, 20), (70, 120, 44), 5)
DAY += _ramp("earth", (72, 48, 24), (196, 160, 104), 6)     # roads, forts, wood
DAY += _ramp("stone", (40, 40, 44), (220, 220, 216), 9)     # walls, rails, towns, grey coats
DAY += _ramp("water", (16, 40, 96), (110, 160, 220), 5)
DAY += _ramp("roof", (96, 32, 24), (196, 88, 56), 4)
DAY += _ramp("blue", (16, 24, 72), (96, 120, 200), 5)       # blue coats
DAY += _ramp("swamp", (60, 72, 44), (120, 128, 84), 4)
DAY += [("sand", (206, 190, 130)), ("skin", (222, 170, 130)), ("black", (12, 12, 12)),
        ("white", (248, 248, 240)), ("gold", (232, 192, 48)), ("yellow", (250, 236, 96)),
        ("red", (200, 24, 24)), ("darkred", (120, 12, 12)), ("orange", (236, 128, 32)),
        ("cream", (240, 228, 196)), ("green", (40, 176, 64)), ("shade", (20, 20, 28)),
        ("shade2", (60, 60, 90)), ("cyan", (64, 200, 220)), ("bark", (84, 56, 28))]

# Colours of the screens' pictures, which have no night form: parchment,
# Union blue, Confederate grey and butternut, wood, brass.
SCREEN = []
SCREEN += _ramp("parch", (150, 118, 74), (246, 238, 210), 6)
SCREEN += _ramp("ublue", (14, 20, 52), (150, 166, 200), 6)
SCREEN += _ramp("cgrey", (50, 52, 56), (200, 198, 190), 6)
SCREEN += _ramp("butter", (96, 70, 38), (216, 188, 132), 5)
SCREEN += _ramp("wood", (46, 26, 12), (152, 102, 58), 5)
SCREEN += _ramp("brass", (116, 86, 28), (238, 212, 124), 3)
SCREEN += _ramp("sky", (56, 66, 108), (214, 186, 150), 4)
SCREEN += [("vellum", (237, 227, 198)), ("ink", (36, 26, 16)), ("ink2", (92, 66, 40)), ("scarlet0", (118, 18, 18)),
           ("scarlet1", (178, 34, 30)), ("felt0", (26, 58, 34)), ("felt1", (48, 96, 56))]
DAY += SCREEN
SCREEN_NAMES = set(n for n, _ in SCREEN)

NAMES = [n for n, _ in DAY]
LOGICAL = {n: i + 1 for i, n in enumerate(NAMES)}   # 0 stays transparent
# Water pixels meant to shimmer get logical colours of their own, which map to
# 72..75 by day and to plain dark water at night.
for i in range(4):
    LOGICAL[f"shimmer{i}"] = len(LOGICAL) + 1
# Key colours used only by the height masks.
LOGICAL["key_slope"] = len(LOGICAL) + 1
LOGICAL["key_crest"] = len(LOGICAL) + 1
assert len(LOGICAL) < 256


def night_of(rgb):
    r, g, b = rgb
    return (round(r * 0.42 + 4), round(g * 0.48 + 6), round(b * 0.55 + 30))


def _build():
    free = [i for i in range(10, VIDEO_FIRST)
            if not (SHIMMER_FIRST <= i < SHIMMER_FIRST + 4) and i not in (MASK_SLOPE, MASK_CREST)]
    cmap = [None] * 256
    for i, c in enumerate(STATIC_LOW):
        cmap[i] = c
    for i, c in enumerate(STATIC_HIGH):
        cmap[246 + i] = c
    for i, c in enumerate(SHIMMER):
        cmap[SHIMMER_FIRST + i] = c
    cmap[MASK_SLOPE] = (255, 0, 255)
    cmap[MASK_CREST] = (0, 255, 255)
    day_index, night_index = {}, {}
    slots = iter(free)
    used = {}
    for name, rgb in DAY:
        pairs = ((day_index, rgb), (night_index, night_of(rgb)))
        if name in SCREEN_NAMES:
            pairs = ((day_index, rgb), (night_index, rgb))
        for table, colour in pairs:
            if colour in used:
                table[name] = used[colour]
                continue
            i = next(slots)
            cmap[i] = colour
            used[colour] = i
            table[name] = i
    night_water = night_index["water1"]
    for k in range(4):
        day_index[f"shimmer{k}"] = SHIMMER_FIRST + k
        night_index[f"shimmer{k}"] = night_water
    for table in (day_index, night_index):
        table["key_slope"] = MASK_SLOPE
        table["key_crest"] = MASK_CREST
    # The clip range holds a dim ramp, brightest first: the video window's
    # darkening maps a bright colour to 214 and a dark one to 245.
    for k in range(32):
        v = round(6 + (31 - k) * 88 / 31)
        cmap[VIDEO_FIRST + k] = (v, v, min(255, v + 10))
    # Unused entries: a quiet grey ramp, so that every entry is defined.
    for i in range(256):
        if cmap[i] is None:
            v = 16 + (i * 7) % 200
            cmap[i] = (v, v, v)
    return cmap, day_index, night_index


CMAP, DAY_INDEX, NIGHT_INDEX = _build()


def lut(night=False):
    """256-entry table from logical colour to palette index."""
    table = NIGHT_INDEX if night else DAY_INDEX
    out = [0] * 256
    for name, logical in LOGICAL.items():
        out[logical] = table[name]
    return out


def cmap_bytes():
    return bytes(v for rgb in CMAP for v in rgb)
