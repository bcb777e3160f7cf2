"""Hex geometry of the map tiles at both zooms.

Directions 0..5 are north, north-east, south-east, south, south-west,
north-west; side digit k+1 of a pattern belongs to direction k.  Corner
digits 1..6 of height and water patterns sit between the sides
(S,SW), (SW,NW), (NW,N), (N,NE), (NE,SE), (SE,S).
"""

FULL = (70, 60, 17)   # width, height, how far the slanted sides reach in
HALF = (35, 30, 8)


def corners(size):
    w, h, k = size
    # Corner digits 1..6 in order.
    return [(k, h), (0, h / 2), (k, 0), (w - k, 0), (w, h / 2), (w - k, h)]


def polygon(size):
    c = corners(size)
    return [c[1], c[2], c[3], c[4], c[5], c[0]]


def centre(size):
    return (size[0] / 2, size[1] / 2)


def side_midpoints(size):
    """Midpoint of the side toward each direction 0..5."""
    c = corners(size)
    pairs = [(2, 3), (3, 4), (4, 5), (5, 0), (0, 1), (1, 2)]
    return [((c[a][0] + c[b][0]) / 2, (c[a][1] + c[b][1]) / 2) for a, b in pairs]


def inside(size, x, y):
    """Whether the centre of pixel (x, y) lies in the hex; neighbours never share a pixel."""
    w, h, k = size
    px, py = x + 0.5, y + 0.5
    if py <= 0 or py >= h or px <= 0 or px >= w:
        return False
    half = h / 2
    # Left slanted sides: x >= k * |py - half| / half; right ones mirrored.
    d = abs(py - half) / half * k
    return px > d and px < w - d


_masks = {}


def mask(size):
    """An 'L' image, 255 inside the hex."""
    from PIL import Image
    if size not in _masks:
        w, h, _ = size
        m = Image.new("L", (w, h), 0)
        px = m.load()
        for y in range(h):
            for x in range(w):
                if inside(size, x, y):
                    px[x, y] = 255
        _masks[size] = m
    return _masks[size]
