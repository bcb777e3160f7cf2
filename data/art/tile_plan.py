"""The tile plan: every terrain tile of the hex-world map.

This table is the one source of the terrain pages and of "tileinfo.txt":
each tile's id, page and cell, its class (the feature word it gives the
hex), the look it is drawn with and the patterns the editor's choosers
match.  Base tiles come before overlay tiles, as the map rebuild needs.

Pages (graphic_page, file hex<page+1>.lbm):
  0-2  heights on open ground      3-5  the same heights under woods
  6    open ground, woods, swamp, water and the small overlays
  7 stream  8 road  9 major road  10 sunken road  11 river  12 town
  13 coast  14 rail  15 unfinished rail  16 wall  17 fort  18 ruins
Page 0 keeps cell (0, 7) free: it holds the map's border hex.
"""

# Class bits of a tile (the hex feature bits), as the terrain tables read
# them: 32 is the river and 64 the stream, 1024 the unfinished railway and
# 2048 the railway.
TF_CLEAR, TF_CITY, TF_WATER, TF_SWAMP, TF_FORT = 1, 2, 4, 8, 16
TF_RIVER, TF_STREAM, TF_COAST, TF_ROAD, TF_MAJOR_ROAD = 32, 64, 128, 256, 512
TF_UNFINISHED_RAIL, TF_RAIL, TF_WALL, TF_PONTOON = 1024, 2048, 4096, 8192
TF_SUNKEN_ROAD, TF_WOODS, TF_ROCKY_KNOLL, TF_RUINS = 16384, 32768, 65536, 131072
TF_SWAMPY_WOODS, TF_ABATIS = 262144, 524288

ANY = "9999999"
NONE_ROAD = "5555555"

KNOLL_SINGLE, KNOLL_TOP = "1000000", "1111111"
KNOLL_RIMS = ["1001110", "1000111", "1100011", "1110001", "1111000", "1011100"]


def sides_pattern(d0, sides, on="1"):
    """Seven digits: d0, then for direction k digit `on` when bit k of sides is set."""
    return str(d0) + "".join(on if sides >> k & 1 else "0" for k in range(6))


def side_sets(with_empty=False):
    """Every set of sides, fewest sides first (the choosers take the first fit)."""
    sets = list(range(0 if with_empty else 1, 64))
    return sorted(sets, key=lambda s: (bin(s).count("1"), s))


def height_patterns():
    pats = []
    for v in range(1, 127):                      # digits 0 and 1, not all equal
        pats.append("".join(str(v >> (6 - i) & 1) for i in range(7)))
    for v in range(0, 63):                       # centre 2 over corners 0 and 1
        pats.append("2" + "".join(str(v >> (5 - i) & 1) for i in range(6)))
    return pats


class Tile:
    def __init__(self, tid, cls, name, family, **kw):
        self.id, self.cls, self.name, self.family = tid, cls, name, family
        self.page = self.col = self.row = None
        self.elev = "0000000"
        self.variants = (0, 0, 0, 0)
        self.overlay = 0
        self.road = [ANY] * 4
        self.water = ANY
        self.stream = [ANY] * 4
        self.rail = [ANY] * 4
        self.wall = ANY
        self.fort = ANY
        self.knoll = "0"
        self.sides = 0          # drawing: sides or corners the feature reaches
        self.look = 0           # drawing: variant look of open ground
        for k, v in kw.items():
            setattr(self, k, v)


def _fill(tiles, page, skip=()):
    cells = [(c, r) for r in range(8) for c in range(9) if (c, r) not in skip]
    assert len(tiles) <= len(cells), (page, len(tiles))
    for t, (c, r) in zip(tiles, cells):
        t.page, t.col, t.row = page, c, r


def _overlay_compat(t):
    t.overlay = 1
    t.elev = ANY
    return t


def build():
    base, over = [], []

    # Page 6: the seven looks of open ground first (ids 1 to 7 are the map's defaults).
    p6 = []
    for k in range(1, 8):
        p6.append(Tile(k, TF_CLEAR, "Clear %d" % k, "clear", variants=(k,) * 4, look=k))
    for k in range(1, 8):
        p6.append(Tile(10 + k, TF_WOODS, "Woods %d" % k, "woods", variants=(k,) * 4, look=k))
    for k in range(1, 8):
        p6.append(Tile(20 + k, TF_SWAMP, "Swamp %d" % k, "swamp", variants=(k,) * 4, look=k))
    p6.append(Tile(31, TF_WATER, "Water", "water", water="1111111"))
    base += p6

    # Heights: the same patterns plain (pages 0-2) and wooded (pages 3-5).
    pats = height_patterns()
    plain = [Tile(100 + i, TF_CLEAR, "Height " + p, "height", elev=p) for i, p in enumerate(pats)]
    plain.append(Tile(99, TF_CLEAR, "Height any", "height", elev=ANY))
    wooded = [Tile(300 + i, TF_WOODS, "Wooded height " + p, "wheight", elev=p)
              for i, p in enumerate(pats)]
    wooded.append(Tile(299, TF_WOODS, "Wooded height any", "wheight", elev=ANY))
    for group, first in ((plain, 0), (wooded, 3)):
        for n in range(3):
            _fill(group[n * 72 - (1 if n else 0):(n + 1) * 72 - 1], first + n,
                  skip=((0, 7),) if n == 0 else ())
    # The catch-all tiles stand last among the base tiles of their class.
    base += plain[:-1] + wooded[:-1]

    towns = [Tile(500 + i + 1, TF_CITY, "Town " + sides_pattern(3, s), "town",
                  road=[sides_pattern(3, s), NONE_ROAD, NONE_ROAD, NONE_ROAD],
                  elev="0000000", sides=s)
             for i, s in enumerate(side_sets(with_empty=True))]
    _fill(towns, 12)
    base += towns + [plain[-1], wooded[-1]]

    def linear(first_id, cls, name, family, page, keys, with_empty=False):
        tiles = []
        for i, s in enumerate(side_sets(with_empty)):
            t = _overlay_compat(Tile(first_id + i, cls, "%s %s" % (name, sides_pattern(0, s)[1:]),
                                     family, sides=s))
            keys(t, s)
            tiles.append(t)
        _fill(tiles, page)
        return tiles

    def road_keys(d0, city=False):
        def f(t, s):
            t.road = [sides_pattern(d0, s), NONE_ROAD, NONE_ROAD, NONE_ROAD]
            if city:  # road toward a town: sides into it read 3, any of them
                t.road[1] = sides_pattern(5, s, on="9")
        return f

    def stream_keys(d0s):
        def f(t, s):
            t.stream = [sides_pattern(d, s) for d in d0s] + [NONE_ROAD] * (4 - len(d0s))
        return f

    def rail_keys(d0s):
        def f(t, s):
            t.rail = [sides_pattern(d, s) for d in d0s] + [NONE_ROAD] * (4 - len(d0s))
        return f

    def wall_key(t, s):
        t.wall = sides_pattern(1, s)

    def fort_key(d0):
        def f(t, s):
            t.fort = sides_pattern(d0, s)
        return f

    def coast_key(t, s):
        t.water = sides_pattern(9, s)

    over += linear(601, TF_STREAM, "Stream", "stream", 7, stream_keys((1, 5)))
    over += linear(901, TF_ROAD, "Road", "road", 8, road_keys(1, city=True))
    over += linear(1001, TF_MAJOR_ROAD, "Major road", "major", 9, road_keys(2))
    over += linear(1101, TF_SUNKEN_ROAD, "Sunken road", "sunken", 10, road_keys(4))
    over += linear(701, TF_RIVER, "River", "river", 11, stream_keys((2,)))
    over += linear(801, TF_COAST, "Coast", "coast", 13, coast_key)
    over += linear(1201, TF_RAIL, "Rail", "rail", 14, rail_keys((1, 3)))
    over += linear(1301, TF_UNFINISHED_RAIL, "Unfinished rail", "unrail", 15, rail_keys((2,)))
    over += linear(1401, TF_WALL, "Wall", "wall", 16, wall_key)
    over += linear(1501, TF_FORT, "Fort", "fort", 17, fort_key(1), with_empty=True)
    over += linear(1601, TF_RUINS, "Ruins", "ruins", 18, fort_key(2), with_empty=True)

    small = []
    for k in range(1, 8):
        small.append(_overlay_compat(Tile(1700 + k, TF_WOODS, "Woods over %d" % k, "woodsover",
                                          variants=(k,) * 4, look=k)))
    for k in range(1, 8):
        small.append(_overlay_compat(Tile(1710 + k, TF_SWAMPY_WOODS, "Swampy woods %d" % k,
                                          "swampwoods", variants=(k,) * 4, look=k)))
    small.append(_overlay_compat(Tile(1721, TF_ABATIS, "Abatis", "abatis")))
    for i, p in enumerate([KNOLL_SINGLE, KNOLL_TOP] + KNOLL_RIMS):
        # Rim sides: the sides that face the knoll top.
        small.append(_overlay_compat(Tile(1731 + i, TF_ROCKY_KNOLL, "Rocky knoll " + p, "knoll",
                                          knoll=p, sides=int(p[1:][::-1], 2) if i >= 2 else (63 if i == 1 else 0))))
    for i, s in enumerate([0b001001, 0b010010, 0b100100, 0]):
        t = _overlay_compat(Tile(1741 + i, TF_PONTOON, "Pontoon bridge %d" % (i + 1), "pontoon", sides=s))
        if s:
            t.stream = [sides_pattern(9, s, on="1").replace("0", "9"), NONE_ROAD, NONE_ROAD, NONE_ROAD]
        small.append(t)
    _fill(p6 + small, 6)
    over += small

    tiles = base + over
    ids = [t.id for t in tiles]
    assert len(set(ids)) == len(ids)
    cells = [(t.page, t.col, t.row) for t in tiles]
    assert len(set(cells)) == len(cells)
    return tiles


TILES = build()

BORDER_CELL = (0, 0, 7)          # page, column, row of the border hex


def tileinfo_text(tiles=TILES):
    head = ["id", "features", "name", "page", "col", "row", "elevation", "variants", "overlay",
            "road", "water", "stream", "rail", "wall", "fort", "knoll"]
    lines = ["\t".join(head)]
    for t in tiles:
        cols = [t.id, t.cls, t.name, t.page, t.col, t.row, t.elev,
                ",".join(str(v) for v in t.variants), t.overlay, ",".join(t.road), t.water,
                ",".join(t.stream), ",".join(t.rail), t.wall, t.fort, t.knoll]
        lines.append("\t".join(str(c) for c in cols))
    return "\r\n".join(lines) + "\r\n"
