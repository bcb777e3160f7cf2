"""Drawing of the terrain tiles, height masks and road styles.

Every picture is drawn in logical colours (palette.LOGICAL) into an 'L'
image of one tile; 0 outside the hex so that neighbours meet cleanly.
"""
import math
from PIL import Image, ImageDraw, ImageFilter

import hexgeom
from palette import LOGICAL as C


class Rng:
    """Small deterministic generator (the tiles must come out the same every run)."""

    def __init__(self, seed):
        self.s = (seed * 2654435761 + 12345) & 0xFFFFFFFF

    def next(self):
        self.s = (self.s * 1103515245 + 12345) & 0x7FFFFFFF
        return self.s >> 8

    def uniform(self, a, b):
        return a + (b - a) * (self.next() % 10000) / 10000.0

    def pick(self, n):
        return self.next() % n


def new(size):
    return Image.new("L", size[:2], 0)


def clip_hex(img, size):
    out = new(size)
    out.paste(img, (0, 0), hexgeom.mask(size))
    return out


def scale(size):
    return size[0] / 70.0


# --- height field ------------------------------------------------------------

def _clip_poly(poly, t, above):
    """Part of a polygon of (x, y, h) points with h >= t (above) or h < t."""
    out = []
    n = len(poly)
    for i in range(n):
        a, b = poly[i], poly[(i + 1) % n]
        ina = (a[2] >= t) if above else (a[2] < t)
        inb = (b[2] >= t) if above else (b[2] < t)
        if ina:
            out.append(a)
        if ina != inb:
            f = (t - a[2]) / (b[2] - a[2])
            out.append((a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f, t))
    return out


def _facets(size, pattern):
    cx, cy = hexgeom.centre(size)
    cs = hexgeom.corners(size)
    hc = int(pattern[0])
    hs = [int(d) for d in pattern[1:]]
    # Corners a little outside the tile so that the hex is covered entirely.
    for i in range(6):
        a, b = i, (i + 1) % 6
        pa = (cx + (cs[a][0] - cx) * 1.05, cy + (cs[a][1] - cy) * 1.05, hs[a])
        pb = (cx + (cs[b][0] - cx) * 1.05, cy + (cs[b][1] - cy) * 1.05, hs[b])
        yield [(cx, cy, hc), pa, pb]


def _shade(tri, s):
    (x0, y0, h0), (x1, y1, h1), (x2, y2, h2) = tri
    z = 22.0 * s     # pixels of rise per height level
    ux, uy, uz = x1 - x0, y1 - y0, (h1 - h0) * z
    vx, vy, vz = x2 - x0, y2 - y0, (h2 - h0) * z
    nx, ny, nz = uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx
    if nz < 0:
        nx, ny, nz = -nx, -ny, -nz
    ln = math.sqrt(nx * nx + ny * ny + nz * nz) or 1
    lx, ly, lz = -0.55, -0.55, 0.63
    d = (nx * lx + ny * ly + nz * lz) / ln
    sloped = abs(h1 - h0) + abs(h2 - h0) > 0
    return d - lz, sloped


LEVELS = ["grass", "rise", "crest"]


def draw_heights(img, size, pattern, keys=None):
    """Shaded facets with contour lines; keys (optional) gets the road mask keys."""
    s = scale(size)
    d = ImageDraw.Draw(img)
    kd = ImageDraw.Draw(keys) if keys is not None else None
    lines = []
    for tri in _facets(size, pattern):
        light, sloped = _shade(tri, s)
        idx = max(0, min(5, 3 + round(light * 7)))
        for lv in range(3):
            poly = tri
            if lv > 0:
                poly = _clip_poly(poly, lv - 0.5, True)
            if lv < 2 and poly:
                poly = _clip_poly(poly, lv + 0.5, False)
            if len(poly) < 3:
                continue
            pts = [(p[0], p[1]) for p in poly]
            d.polygon(pts, fill=C["%s%d" % (LEVELS[lv], idx)])
            if kd is not None:
                if sloped:
                    kd.polygon(pts, fill=C["key_slope"])
                elif lv > 0:
                    kd.polygon(pts, fill=C["key_crest"])
        for t in (0.5, 1.5):
            seg = [p for p in _clip_poly(tri, t, True) if abs(p[2] - t) < 1e-9]
            if len(seg) >= 2:
                lines.append((seg[0][:2], seg[-1][:2]))
    for a, b in lines:
        d.line([a, b], fill=C["earth1"], width=1)


def speckle(img, size, rng, colours, count):
    px = img.load()
    w, h = size[:2]
    for _ in range(count):
        x, y = rng.pick(w), rng.pick(h)
        px[x, y] = C[colours[rng.pick(len(colours))]]


def ground(img, size, look):
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, size[0], size[1]], fill=C["grass3"])
    rng = Rng(look * 7919)
    n = int(60 * scale(size) ** 2)
    speckle(img, size, rng, ["grass2", "grass4", "grass2", "grass1"], n)
    # A couple of bushes or a patch that make the seven looks differ.
    s = scale(size)
    for _ in range(look % 3 + 1):
        x, y = rng.uniform(14, 56) * s, rng.uniform(12, 48) * s
        r = max(1, (1.5 + rng.pick(2)) * s)
        d.ellipse([x - r, y - r, x + r, y + r], fill=C["grass1" if look % 2 else "grass4"])


def tree(d, x, y, r, dark=False):
    sh = "tree0"
    body = "tree1" if dark else "tree2"
    hi = "tree2" if dark else "tree3"
    d.ellipse([x - r + 1, y - r + 1, x + r + 1, y + r + 1], fill=C[sh])
    d.ellipse([x - r, y - r, x + r, y + r], fill=C[body])
    if r >= 2:
        d.ellipse([x - r + 1, y - r + 1, x, y], fill=C[hi])


def tree_spots(size, rng, spacing, keep=None):
    w, h = size[:2]
    s = scale(size)
    step = spacing * s
    out = []
    y = step / 2
    row = 0
    while y < h:
        x = step / 2 + (step / 2 if row % 2 else 0)
        while x < w:
            jx, jy = rng.uniform(-0.3, 0.3) * step, rng.uniform(-0.3, 0.3) * step
            px, py = x + jx, y + jy
            if keep is None or keep(px, py):
                out.append((px, py))
            x += step
        y += step * 0.85
        row += 1
    return out


def woods(img, size, seed, spacing=9.0, keep=None, dark=False):
    rng = Rng(seed)
    d = ImageDraw.Draw(img)
    s = scale(size)
    for x, y in tree_spots(size, rng, spacing, keep):
        tree(d, x, y, max(1.2, (3.2 + rng.uniform(0, 1.2)) * s), dark)


def away_from_lines(size, margin):
    """Keep points away from the centre-to-side lines (where roads and streams run)."""
    cx, cy = hexgeom.centre(size)
    mids = hexgeom.side_midpoints(size)
    s = scale(size)

    def keep(px, py):
        if (px - cx) ** 2 + (py - cy) ** 2 < (9 * s) ** 2:
            return False
        for mx, my in mids:
            vx, vy = mx - cx, my - cy
            t = ((px - cx) * vx + (py - cy) * vy) / (vx * vx + vy * vy)
            t = max(0.0, min(1.0, t))
            qx, qy = cx + vx * t, cy + vy * t
            if (px - qx) ** 2 + (py - qy) ** 2 < (margin * s) ** 2:
                return False
        return True
    return keep


# --- linear features -----------------------------------------------------------

def _ends(size, sides):
    """(direction, centre x, y, far x, y) for each linked side: the far point is the
    neighbour's centre, so both hexes draw the very same segment."""
    cx, cy = hexgeom.centre(size)
    out = []
    for k, (mx, my) in enumerate(hexgeom.side_midpoints(size)):
        if sides >> k & 1:
            out.append((k, cx, cy, 2 * mx - cx, 2 * my - cy))
    return out


def _canon(x0, y0, x1, y1):
    """The same segment always drawn in one direction, whichever hex draws it."""
    return [(x0, y0), (x1, y1)] if (y0, x0) <= (y1, x1) else [(x1, y1), (x0, y0)]


def strokes(d, size, sides, layers):
    """layers: [(colour, width at full size)], drawn in order, centre to each side."""
    s = scale(size)
    cx, cy = hexgeom.centre(size)
    for colour, width in layers:
        wpx = max(1, round(width * s))
        for _, x0, y0, x1, y1 in _ends(size, sides):
            d.line(_canon(x0, y0, x1, y1), fill=C[colour], width=wpx)
        r = wpx / 2.0
        if wpx > 1:
            d.ellipse([cx - r, cy - r, cx + r - 1, cy + r - 1], fill=C[colour])


def shimmer_fill(img, size, region):
    """Water colours that move when the palette cycles, inside an 'L' region."""
    w, h = size[:2]
    water = Image.new("L", (w, h), 0)
    px = water.load()
    for y in range(h):
        for x in range(w):
            px[x, y] = C["shimmer%d" % (((x + 2 * y) // 3) % 4)]
    img.paste(water, (0, 0), region)


def wavy(d, size, sides, colour, width, amp):
    s = scale(size)
    for k, x0, y0, x2, y2 in _ends(size, sides):
        x1, y1 = (x0 + x2) / 2, (y0 + y2) / 2
        pts = []
        n = 12
        vx, vy = x1 - x0, y1 - y0
        ln = math.hypot(vx, vy)
        nx, ny = -vy / ln, vx / ln
        for i in range(n + 1):
            t = i / n
            o = amp * s * math.sin(t * math.pi * 2) * (1 if k % 2 else -1)
            pts.append((x0 + vx * t + nx * o, y0 + vy * t + ny * o))
        # A short straight piece across the side, drawn alike by both hexes.
        d.line(pts[:-1], fill=C[colour], width=max(1, round(width * s)))
        d.line(_canon(pts[-2][0], pts[-2][1], x1 + vx * 0.3, y1 + vy * 0.3), fill=C[colour],
               width=max(1, round(width * s)))


def ties(d, size, sides, colour, length, every, width=1):
    """Cross ties at fixed distances from the side's midpoint, so they match across it."""
    s = scale(size)
    for _, x0, y0, x2, y2 in _ends(size, sides):
        x1, y1 = (x0 + x2) / 2, (y0 + y2) / 2
        vx, vy = x2 - x0, y2 - y0
        ln = math.hypot(vx, vy)
        ux, uy = vx / ln, vy / ln
        nx, ny = -uy, ux
        step = max(2, every * s)
        # Half a step off the midpoint: no tie lies on the side itself.
        j = math.floor(-ln / 2 / step) - 1
        while j * step <= ln / 2:
            if abs((j + 0.5) * step) < 3 * s:
                j += 1          # keep the side itself clear: ties there would fall in one hex only
                continue
            px, py = x1 + ux * (j + 0.5) * step, y1 + uy * (j + 0.5) * step
            hl = length * s / 2
            d.line(_canon(px - nx * hl, py - ny * hl, px + nx * hl, py + ny * hl), fill=C[colour], width=width)
            j += 1


def rails(d, size, sides, colour, gap):
    s = scale(size)
    for _, x0, y0, x1, y1 in _ends(size, sides):
        vx, vy = x1 - x0, y1 - y0
        ln = math.hypot(vx, vy)
        nx, ny = -vy / ln, vx / ln
        offs = [-gap * s, gap * s] if s > 0.75 else [0]
        for o in offs:
            d.line(_canon(x0 + nx * o, y0 + ny * o, x1 + nx * o, y1 + ny * o), fill=C[colour],
                   width=1 if s > 0.75 else 2)


ROAD_STYLES = {
    "road": [("earth1", 6), ("earth3", 4)],
    "road_slope": [("earth0", 6), ("earth2", 4)],
    "road_crest": [("earth2", 6), ("earth5", 4)],
    "major": [("stone2", 8), ("sand", 6), ("cream", 2)],
    "sunken": [("tree0", 9), ("earth1", 6), ("earth2", 3)],
}


def road(img, size, sides, style):
    strokes(ImageDraw.Draw(img), size, sides, ROAD_STYLES[style])


def coast_region(size, corners_set):
    w, h = size[:2]
    s = scale(size)
    reg = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(reg)
    cs = hexgeom.corners(size)
    cx, cy = hexgeom.centre(size)
    R = 16 * s
    for i in range(6):
        if corners_set >> i & 1:
            x, y = cs[i]
            d.ellipse([x - R, y - R, x + R, y + R], fill=255)
            j = (i + 1) % 6
            if corners_set >> j & 1:
                pts = [cs[i], cs[j]]
                for (px, py) in (cs[j], cs[i]):
                    dx, dy = cx - px, cy - py
                    ln = math.hypot(dx, dy)
                    pts.append((px + dx / ln * R, py + dy / ln * R))
                d.polygon(pts, fill=255)
    return reg


def rock(d, x, y, r, rng):
    pts = []
    n = 5
    for i in range(n):
        a = i * 2 * math.pi / n + rng.uniform(-0.3, 0.3)
        rr = r * rng.uniform(0.7, 1.1)
        pts.append((x + math.cos(a) * rr, y + math.sin(a) * rr))
    d.polygon([(px + 1, py + 1) for px, py in pts], fill=C["stone1"])
    d.polygon(pts, fill=C["stone4"])
    d.point([(x - r / 3, y - r / 3)], fill=C["stone7"])


def houses(d, size, sides, rng):
    s = scale(size)
    cx, cy = hexgeom.centre(size)
    street_angles = [math.atan2(my - cy, mx - cx) for k, (mx, my) in enumerate(hexgeom.side_midpoints(size))
                     if sides >> k & 1]
    rings = [(13, 8), (23, 12)] if bin(sides).count("1") >= 2 else [(12, 7)]
    for radius, count in rings:
        for i in range(count):
            a = i * 2 * math.pi / count + (0.25 if radius > 15 else 0)
            if any(abs(math.atan2(math.sin(a - b), math.cos(a - b))) < 0.33 for b in street_angles):
                continue
            x, y = cx + math.cos(a) * radius * s * 1.15, cy + math.sin(a) * radius * s
            hw, hh = (3.5 * s, 2.5 * s) if s > 0.75 else (1.5, 1.5)
            roof = "roof%d" % (1 + rng.pick(3))
            d.rectangle([x - hw + 1, y - hh + 1, x + hw + 1, y + hh + 1], fill=C["shade"])
            d.rectangle([x - hw, y - hh, x + hw, y + hh], fill=C[roof])
            if s > 0.75:
                d.line([(x - hw, y - hh), (x + hw, y - hh)], fill=C["roof3"])


# --- one tile ------------------------------------------------------------------

def draw_tile(t, size):
    """The picture of one tile of the plan at one zoom, in logical colours."""
    img = new(size)
    d = ImageDraw.Draw(img)
    s = scale(size)
    f = t.family
    if f == "clear":
        ground(img, size, t.look)
    elif f == "woods":
        ground(img, size, t.look)
        d.rectangle([0, 0, size[0], size[1]], fill=C["tree1"])
        woods(img, size, t.id, 8.0)
    elif f == "swamp":
        d.rectangle([0, 0, size[0], size[1]], fill=C["swamp2"])
        rng = Rng(t.id)
        for _ in range(5):
            x, y = rng.uniform(8, 62) * s, rng.uniform(8, 52) * s
            rw, rh = rng.uniform(4, 8) * s, rng.uniform(2, 3.5) * s
            d.ellipse([x - rw, y - rh, x + rw, y + rh], fill=C["water1"])
            d.ellipse([x - rw + 1, y - rh, x + rw - 1, y + rh - 1], fill=C["water2"])
        for _ in range(int(14 * s) + 4):
            x, y = rng.uniform(4, 66) * s, rng.uniform(4, 56) * s
            d.line([(x, y), (x, y - 3 * s)], fill=C["swamp0"])
            d.point([(x + 1, y - 2 * s)], fill=C["swamp3"])
    elif f == "water":
        full = Image.new("L", size[:2], 255)
        shimmer_fill(img, size, full)
    elif f in ("height", "wheight"):
        if t.elev == "9999999":
            draw_heights(img, size, "1000000")
            d.ellipse([size[0] / 2 - 3 * s, size[1] / 2 - 3 * s, size[0] / 2 + 3 * s, size[1] / 2 + 3 * s],
                      fill=C["crest2"])
        else:
            draw_heights(img, size, t.elev)
        if f == "wheight":
            woods(img, size, t.id, 12.0)   # sparse, so the relief shows through
    elif f == "town":
        ground(img, size, 1 + t.id % 7)
        strokes(d, size, t.sides, [("stone3", 7), ("stone6", 5)])
        r = 6 * s
        cx, cy = hexgeom.centre(size)
        d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=C["stone6"])
        houses(d, size, t.sides, Rng(t.id))
    elif f == "stream":
        wavy(d, size, t.sides, "water1", 4, 1.5)
        wavy(d, size, t.sides, "water3", 2, 1.5)
    elif f == "river":
        strokes(d, size, t.sides, [("sand", 12), ("water1", 10)])
        reg = new(size)
        strokes(ImageDraw.Draw(reg), size, t.sides, [("white", 7)])
        shimmer_fill(img, size, reg.point(lambda v: 255 if v else 0))
    elif f == "road":
        road(img, size, t.sides, "road")
    elif f == "major":
        road(img, size, t.sides, "major")
    elif f == "sunken":
        road(img, size, t.sides, "sunken")
    elif f == "rail":
        ties(d, size, t.sides, "bark", 8, 5, 1 if s < 0.75 else 2)
        rails(d, size, t.sides, "stone1", 2)
    elif f == "unrail":
        strokes(d, size, t.sides, [("earth4", 7)])
        ties(d, size, t.sides, "bark", 8, 5, 1 if s < 0.75 else 2)
    elif f == "wall":
        strokes(d, size, t.sides, [("stone1", 5), ("stone5", 3)])
        ties(d, size, t.sides, "stone2", 3, 4)
    elif f == "coast":
        reg = coast_region(size, t.sides)
        sand = reg.filter(ImageFilter.MaxFilter(5 if s > 0.75 else 3))
        img.paste(C["sand"], (0, 0, size[0], size[1]), sand)
        shimmer_fill(img, size, reg)
    elif f in ("fort", "ruins"):
        cx, cy = hexgeom.centre(size)
        R = 13 * s
        trench = [("earth1", 5), ("earth2", 3)] if f == "fort" else [("stone2", 4)]
        if t.sides:
            strokes(d, size, t.sides, trench)
        pts = [(cx + R * 1.15 * math.cos(a * math.pi / 3), cy + R * math.sin(a * math.pi / 3)) for a in range(6)]
        wpx = max(2, round(5 * s))
        if f == "fort":
            d.polygon(pts, fill=C["grass2"])
            d.line(pts + [pts[0]], fill=C["earth2"], width=wpx)
            d.line(pts + [pts[0]], fill=C["earth4"], width=max(1, wpx // 2))
            for px, py in pts:
                d.ellipse([px - 2 * s, py - 2 * s, px + 2 * s, py + 2 * s], fill=C["earth0"])
        else:
            for i in range(0, 6, 2):
                d.line([pts[i], pts[(i + 1) % 6]], fill=C["stone3"], width=wpx)
            rng = Rng(t.id)
            for _ in range(int(10 * s) + 3):
                x, y = cx + rng.uniform(-R, R), cy + rng.uniform(-R, R)
                d.point([(x, y)], fill=C["stone%d" % (1 + rng.pick(5))])
    elif f == "woodsover":
        woods(img, size, t.id, 9.0, keep=away_from_lines(size, 6.5))
    elif f == "swampwoods":
        woods(img, size, t.id, 11.0, keep=away_from_lines(size, 5.5), dark=True)
    elif f == "abatis":
        cx, cy = hexgeom.centre(size)
        for row in (-8, 8):
            for i in range(-3, 4):
                x, y = cx + i * 8 * s, cy + row * s
                a = 3.5 * s
                d.line([(x - a, y - a), (x + a, y + a)], fill=C["bark"], width=max(1, round(2 * s)))
                d.line([(x - a, y + a), (x + a, y - a)], fill=C["earth4"], width=1)
    elif f == "knoll":
        rng = Rng(t.id)
        cx, cy = hexgeom.centre(size)
        mids = hexgeom.side_midpoints(size)
        spots = tree_spots(size, rng, 8.0)
        for x, y in spots:
            r2 = ((x - cx) / s) ** 2 + ((y - cy) / s) ** 2
            if t.knoll == "1000000":
                ok = r2 < 15 ** 2
            elif t.knoll == "1111111":
                ok = True
            else:
                ok = r2 > 6 ** 2 and any((t.sides >> k & 1) and
                                         ((x - mx) ** 2 + (y - my) ** 2) < (24 * s) ** 2
                                         for k, (mx, my) in enumerate(mids))
            if ok:
                rock(d, x, y, (3.2 + rng.uniform(0, 1.5)) * s, rng)
    elif f == "pontoon":
        cx, cy = hexgeom.centre(size)
        axis = {0b001001: 0, 0b010010: 1, 0b100100: 2}.get(t.sides, 0)
        mids = hexgeom.side_midpoints(size)
        mx, my = mids[axis]
        vx, vy = mx - cx, my - cy
        ln = math.hypot(vx, vy)
        nx, ny = -vy / ln, vx / ln        # the bridge runs across the river
        L = 24 * s
        for i in range(-2, 3):
            bx, by = cx + nx * i * 10 * s, cy + ny * i * 10 * s
            d.ellipse([bx - 3 * s, by - 3 * s, bx + 3 * s, by + 3 * s], fill=C["bark"])
        d.line([(cx - nx * L, cy - ny * L), (cx + nx * L, cy + ny * L)], fill=C["earth4"],
               width=max(2, round(5 * s)))
        d.line([(cx - nx * L, cy - ny * L), (cx + nx * L, cy + ny * L)], fill=C["earth5"], width=1)
    else:
        raise ValueError(f)
    return clip_hex(img, size)


def draw_height_keys(t, size):
    """Mask cell of a height tile: where a road crossing it lies on a slope or a crest."""
    keys = new(size)
    if t.family in ("height", "wheight") and t.elev != "9999999":
        draw_heights(new(size), size, t.elev, keys)
    elif t.family in ("height", "wheight"):
        draw_heights(new(size), size, "1000000", keys)
    return clip_hex(keys, size)


def draw_road_style(t, size, style):
    img = new(size)
    road(img, size, t.sides, style)
    return clip_hex(img, size)


def draw_border(size):
    img = new(size)
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, size[0], size[1]], fill=C["shade"])
    s = scale(size)
    step = max(3, round(6 * s))
    for k in range(-size[1], size[0], step):
        d.line([(k, 0), (k + size[1], size[1])], fill=C["stone1"])
    return clip_hex(img, size)
