"""Drawing kit of the screens' pictures: text, parchment, bevelled buttons,
frames, flags and plates, all in logical colours without smoothing.

Textures are low-frequency blotches and sparse specks from a seeded
generator, so that the pictures stay small in ByteRun1.
"""
import math
import random

from PIL import Image, ImageDraw, ImageFont

from palette import LOGICAL as C

FONT_DIR = "/usr/share/fonts/truetype/dejavu/"
FACES = {"sans": "DejaVuSans.ttf", "bold": "DejaVuSans-Bold.ttf", "cond": "DejaVuSansCondensed.ttf",
         "condbold": "DejaVuSansCondensed-Bold.ttf", "serif": "DejaVuSerif.ttf",
         "serifbold": "DejaVuSerif-Bold.ttf", "serifcond": "DejaVuSerifCondensed-Bold.ttf"}
_fonts = {}

# Side schemes: 0 Confederate grey and butternut, 1 Union dark blue and steel.
SIDE = [
    {"dark": "cgrey0", "mid": "cgrey2", "light": "cgrey4", "pale": "cgrey5", "trim": "butter2",
     "trim_light": "butter4", "ramp": ["cgrey%d" % i for i in range(6)], "name": "Confederate"},
    {"dark": "ublue0", "mid": "ublue2", "light": "ublue4", "pale": "ublue5", "trim": "brass1",
     "trim_light": "brass2", "ramp": ["ublue%d" % i for i in range(6)], "name": "Union"},
]


def font(face, size):
    key = (face, size)
    if key not in _fonts:
        _fonts[key] = ImageFont.truetype(FONT_DIR + FACES[face], size)
    return _fonts[key]


def draw(img):
    d = ImageDraw.Draw(img)
    d.fontmode = "1"
    return d


def text(img, xy, s, size=12, colour="ink", face="sans", anchor="la", shadow=None):
    d = draw(img)
    f = font(face, size)
    if shadow:
        d.text((xy[0] + 1, xy[1] + 1), s, font=f, fill=C[shadow], anchor=anchor)
    d.text(xy, s, font=f, fill=C[colour], anchor=anchor)


def text_width(s, size, face="sans"):
    box = font(face, size).getbbox(s)
    return box[2] - box[0]


def fit_text(img, box, s, size, colour="ink", face="sans", shadow=None, min_size=7):
    """Text centred in box, shrunk until it fits the box's width."""
    x0, y0, x1, y1 = box
    while size > min_size and text_width(s, size, face) > x1 - x0 - 4:
        size -= 1
    text(img, ((x0 + x1) / 2, (y0 + y1) / 2), s, size, colour, face, "mm", shadow)


def wrap(s, size, width, face="sans"):
    lines, line = [], ""
    for word in s.split():
        trial = (line + " " + word).strip()
        if text_width(trial, size, face) > width and line:
            lines.append(line)
            line = word
        else:
            line = trial
    if line:
        lines.append(line)
    return lines


def paragraph(img, box, s, size=12, colour="ink", face="serif", leading=None):
    x0, y0, x1, y1 = box
    leading = leading or size + 4
    y = y0
    for line in wrap(s, size, x1 - x0, face):
        if y + leading > y1:
            break
        text(img, (x0, y), line, size, colour, face)
        y += leading
    return y


def texture(img, box, shades, seed, blotches=60, specks=0, speck="ink2", rmax=40, aspect=0.6):
    """Fills box with shades[0] and low-frequency blotches of the other shades."""
    rnd = random.Random(seed)
    x0, y0, x1, y1 = box
    d = draw(img)
    d.rectangle([x0, y0, x1 - 1, y1 - 1], fill=C[shades[0]])
    sub = Image.new("L", (x1 - x0, y1 - y0), C[shades[0]])
    sd = ImageDraw.Draw(sub)
    w, h = sub.size
    for _ in range(blotches):
        r = rnd.randint(rmax // 3, rmax)
        cx, cy = rnd.randint(-r, w + r), rnd.randint(-r, h + r)
        sd.ellipse([cx - r, cy - r * aspect, cx + r, cy + r * aspect], fill=C[rnd.choice(shades[1:])])
    px = sub.load()
    for _ in range(specks):
        px[rnd.randrange(w), rnd.randrange(h)] = C[speck]
    img.paste(sub, (x0, y0))


def planks(img, box, shades, seed, height=16):
    """Horizontal boards of alternating shades with seams and a little grain."""
    rnd = random.Random(seed)
    x0, y0, x1, y1 = box
    d = draw(img)
    y, k = y0, 0
    while y < y1:
        h = height + rnd.randint(-3, 3)
        yb = min(y1 - 1, y + h - 1)
        d.rectangle([x0, y, x1 - 1, yb], fill=C[shades[k % 2]])
        d.line([(x0, yb), (x1 - 1, yb)], fill=C[shades[2]])
        for _ in range(max(1, (x1 - x0) // 120)):
            gx = rnd.randint(x0, x1 - 1)
            gl = rnd.randint(20, 90)
            gy = rnd.randint(y + 2, max(y + 2, yb - 2))
            d.line([(gx, gy), (min(x1 - 1, gx + gl), gy)], fill=C[shades[3]])
        x = x0 + rnd.randint(40, 200)
        while x < x1:
            d.line([(x, y), (x, yb)], fill=C[shades[2]])
            x += rnd.randint(120, 300)
        y = yb + 1
        k += 1


def parchment(img, box, seed, edge=True, specks=None):
    x0, y0, x1, y1 = box
    area = (x1 - x0) * (y1 - y0)
    texture(img, box, ["parch4", "vellum", "vellum", "parch5"], seed, blotches=max(4, area // 1800),
            specks=area // 900 if specks is None else specks, speck="parch2",
            rmax=max(6, min(26, (x1 - x0) // 4, (y1 - y0) // 2)), aspect=0.3)
    if edge:
        d = draw(img)
        for i, c in enumerate(["parch1", "parch2", "parch3"]):
            d.rectangle([x0 + i, y0 + i, x1 - 1 - i, y1 - 1 - i], outline=C[c])


def bevel(img, box, face, light, dark, width=2, fill=True):
    x0, y0, x1, y1 = box
    d = draw(img)
    if fill:
        d.rectangle([x0, y0, x1 - 1, y1 - 1], fill=C[face])
    for i in range(width):
        d.line([(x0 + i, y1 - 1 - i), (x0 + i, y0 + i), (x1 - 1 - i, y0 + i)], fill=C[light])
        d.line([(x0 + i, y1 - 1 - i), (x1 - 1 - i, y1 - 1 - i), (x1 - 1 - i, y0 + i)], fill=C[dark])


def frame(img, box, style="wood", width=6, inner="parch", seed=0):
    """A picture frame round box; the inside gets parchment (or stays as it is with inner None)."""
    x0, y0, x1, y1 = box
    ramp = {"wood": ["wood0", "wood1", "wood2", "wood3", "wood4"],
            "brass": ["brass0", "brass1", "brass2", "brass1", "brass0"],
            "blue": SIDE[1]["ramp"], "grey": SIDE[0]["ramp"]}[style]
    d = draw(img)
    for i in range(width):
        t = i / max(1, width - 1)
        c = ramp[min(len(ramp) - 1, int(round((1 - abs(2 * t - 1)) * (len(ramp) - 1))))]
        d.rectangle([x0 + i, y0 + i, x1 - 1 - i, y1 - 1 - i], outline=C[c])
    d.rectangle([x0, y0, x1 - 1, y1 - 1], outline=C["ink"])
    d.rectangle([x0 + width, y0 + width, x1 - 1 - width, y1 - 1 - width], outline=C["ink"])
    if inner == "parch":
        parchment(img, (x0 + width + 1, y0 + width + 1, x1 - width - 1, y1 - width - 1), seed, edge=False)
    elif inner:
        d.rectangle([x0 + width + 1, y0 + width + 1, x1 - width - 2, y1 - width - 2], fill=C[inner])


BUTTON_STATES = {
    "up": ("parch3", "parch5", "parch1", "ink"),
    "down": ("parch2", "parch0", "parch4", "ink"),
    "hot": ("brass2", "parch5", "brass0", "ink"),
    "off": ("cgrey3", "cgrey4", "cgrey1", "cgrey1"),
}


def button(img, box, caption=None, state="up", size=11, face="condbold", scheme=None, icon=None):
    """A bevelled push button; a pressed one has its caption a pixel lower and right."""
    x0, y0, x1, y1 = box
    face_c, light, dark, ink = BUTTON_STATES[state]
    if scheme is not None and state in ("up", "hot"):
        s = SIDE[scheme]
        face_c, light, dark, ink = (s["mid"], s["light"], s["dark"], "white" if scheme else "ink")
        if state == "hot":
            face_c = s["light"]
    d = draw(img)
    d.rectangle([x0, y0, x1 - 1, y1 - 1], outline=C["ink"])
    if state == "down":
        bevel(img, (x0 + 1, y0 + 1, x1 - 1, y1 - 1), face_c, dark, light, 2 if y1 - y0 > 14 else 1)
    else:
        bevel(img, (x0 + 1, y0 + 1, x1 - 1, y1 - 1), face_c, light, dark, 2 if y1 - y0 > 14 else 1)
    off = 1 if state == "down" else 0
    if icon:
        icon(img, ((x0 + x1) / 2 + off, (y0 + y1) / 2 + off), ink)
    if caption:
        fit_text(img, (x0 + 1 + off, y0 + off, x1 - 1 + off, y1 + off), caption, size, ink, face)


def arrow(img, centre, direction, size, colour, outline="ink"):
    cx, cy = centre
    s = size
    pts = {"up": [(cx, cy - s), (cx + s, cy + s * 0.6), (cx - s, cy + s * 0.6)],
           "down": [(cx, cy + s), (cx + s, cy - s * 0.6), (cx - s, cy - s * 0.6)],
           "left": [(cx - s, cy), (cx + s * 0.6, cy - s), (cx + s * 0.6, cy + s)],
           "right": [(cx + s, cy), (cx - s * 0.6, cy - s), (cx - s * 0.6, cy + s)]}[direction]
    draw(img).polygon(pts, fill=C[colour], outline=C[outline])


def star(img, cx, cy, r, colour, outline=None):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.42
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    draw(img).polygon(pts, fill=C[colour], outline=C[outline] if outline else None)


def flag(img, box, side, wave=0):
    """Battle flag of a side: a red field with a blue saltire of white stars, or stars and stripes."""
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    sub = Image.new("L", (w, h), 0)
    d = draw(sub)
    if side == 0:
        d.rectangle([0, 0, w - 1, h - 1], fill=C["scarlet1"])
        t = max(3, h // 6)
        d.line([(0, 0), (w - 1, h - 1)], fill=C["white"], width=t + 2)
        d.line([(0, h - 1), (w - 1, 0)], fill=C["white"], width=t + 2)
        d.line([(0, 0), (w - 1, h - 1)], fill=C["blue1"], width=t)
        d.line([(0, h - 1), (w - 1, 0)], fill=C["blue1"], width=t)
        for k in range(1, 4):
            for sx, sy in ((k / 8, k / 8), (1 - k / 8, k / 8), (k / 8, 1 - k / 8), (1 - k / 8, 1 - k / 8)):
                star(sub, sx * (w - 1), sy * (h - 1), max(1.5, h / 22), "white")
        star(sub, (w - 1) / 2, (h - 1) / 2, max(1.5, h / 20), "white")
    else:
        n = 13
        for i in range(n):
            ya, yb = round(i * h / n), round((i + 1) * h / n) - 1
            d.rectangle([0, ya, w - 1, yb], fill=C["scarlet1" if i % 2 == 0 else "white"])
        cw, ch = round(w * 0.42), round(h * 7 / 13)
        d.rectangle([0, 0, cw - 1, ch - 1], fill=C["ublue1"])
        for r in range(3):
            for c in range(4):
                star(sub, (c + 0.5 + (r % 2) * 0.25) * cw / 4.3, (r + 0.5) * ch / 3, max(1.2, h / 26), "white")
    d.rectangle([0, 0, w - 1, h - 1], outline=C["ink"])
    if wave:
        # Shear the columns a little so the flag seems to fly.
        out = Image.new("L", (w, h + 2 * wave), 0)
        for x in range(w):
            dy = round(wave * math.sin(x / max(1, w) * math.pi * 2))
            out.paste(sub.crop((x, 0, x + 1, h)), (x, wave + dy))
        img.paste(out, (x0, y0 - wave), out.point(lambda v: 255 if v else 0))
    else:
        img.paste(sub, (x0, y0))


def plate(img, box, caption, size=11, colour="ink", ground="brass1", face="serifbold"):
    """An engraved name plate."""
    x0, y0, x1, y1 = box
    bevel(img, box, ground, "brass2", "brass0", 1)
    draw(img).rectangle([x0, y0, x1 - 1, y1 - 1], outline=C["ink"])
    fit_text(img, box, caption, size, colour, face)


def banner(img, box, caption, size=28, colour="ink", ground="parch4", face="serifbold", seed=1):
    """A ribbon with swallow-tailed ends and a title on it."""
    x0, y0, x1, y1 = box
    h = y1 - y0
    d = draw(img)
    tail = h // 2
    for side in (0, 1):
        bx = x0 - tail if side == 0 else x1 - h
        pts = [(bx, y0 + 6), (bx + h + tail, y0 + 6), (bx + h + tail, y1 + 6), (bx, y1 + 6)]
        notch = (bx + tail // 1.2, (y0 + y1) / 2 + 6) if side == 0 else (bx + h + tail - tail / 1.2, (y0 + y1) / 2 + 6)
        if side == 0:
            poly = [pts[0], pts[1], pts[2], pts[3], notch]
        else:
            poly = [pts[0], pts[1], notch, pts[2], pts[3]]
        d.polygon(poly, fill=C["parch2"], outline=C["ink"])
    parchment(img, box, seed, edge=False, specks=0)
    d.rectangle([x0, y0, x1 - 1, y1 - 1], outline=C["ink"])
    d.line([(x0 + 3, y0 + 3), (x1 - 4, y0 + 3)], fill=C["parch1"])
    d.line([(x0 + 3, y1 - 4), (x1 - 4, y1 - 4)], fill=C["parch1"])
    fit_text(img, (x0 + 6, y0, x1 - 6, y1), caption, size, colour, face)


def rule(img, x0, x1, y, colour="ink2"):
    d = draw(img)
    d.line([(x0, y), (x1, y)], fill=C[colour])
    d.line([(x0 + 6, y + 2), (x1 - 6, y + 2)], fill=C[colour])
    cx = (x0 + x1) // 2
    d.polygon([(cx - 5, y + 1), (cx, y - 3), (cx + 5, y + 1), (cx, y + 5)], fill=C[colour])


def corners(img, box, colour="ink2", r=10):
    """Small ornaments in the corners of a parchment page."""
    x0, y0, x1, y1 = box
    d = draw(img)
    for cx, cy, sx, sy in ((x0, y0, 1, 1), (x1 - 1, y0, -1, 1), (x0, y1 - 1, 1, -1), (x1 - 1, y1 - 1, -1, -1)):
        d.line([(cx, cy + sy * r), (cx, cy), (cx + sx * r, cy)], fill=C[colour], width=2)
        d.ellipse([cx + sx * 4 - 2, cy + sy * 4 - 2, cx + sx * 4 + 2, cy + sy * 4 + 2], fill=C[colour])
