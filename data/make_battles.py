"""Writes the map and force files of the two sample hex-world battles.

  make_battles.py <game folder> <source data folder>

Ashford Crossing (ashford.*) is a small battle drawn by hand below: a 30 by
20 map, one division a side.  Greymoor Valley (greymoor.*) is the large
battle: a 100 by 100 map and four corps a side, laid out by rule.

Each battle's index, information, map description and briefing text are
written by hand in data/gamefolder/scenario/; this script writes the rest
into <game folder>/scenario/ in the formats the game's readers take: the
hexes (.mhx), labels (.mlb), terrain modifiers (.tmd), organisations (.org),
leaders (.ldr) and units (.udt), and a copy of the index into the battle's
folder (scenario\\<name>\\data\\) where the catalogue's locator finds it.
Text columns never stay empty: the readers take a run of tabs as one
separator.
"""

import os
import random
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "art"))
import tile_plan  # noqa: E402

NONE = 99999
NUM_TERR_MODS = 72

# Directions 0 N, 1 NE, 2 SE, 3 S, 4 SW, 5 NW; odd columns sit half a hex higher.
DX = (0, 1, 1, 0, -1, -1)
DY_EVEN = (-1, 0, 1, 1, 1, 0)
DY_ODD = (-1, -1, 0, 1, 0, -1)


def neighbour(x, y, d):
    return x + DX[d], y + (DY_ODD[d] if x % 2 else DY_EVEN[d])


def cube(x, y):
    q = x
    r = y - (x + (x & 1)) // 2
    return q, r, -q - r


def distance(a, b):
    (q1, r1, s1), (q2, r2, s2) = cube(*a), cube(*b)
    return max(abs(q1 - q2), abs(r1 - r2), abs(s1 - s2))


def playable(x, y, xs, ys):
    return 0 <= x <= xs - 2 and 0 <= y <= ys - 2 and not (x % 2 and y < 1)


def walk(points, xs, ys, rng=None, wander=0.0):
    """A chain of adjacent hexes through the points, in order."""
    path = [points[0]]
    for target in points[1:]:
        while path[-1] != target:
            x, y = path[-1]
            steps = []
            for d in range(6):
                n = neighbour(x, y, d)
                if playable(n[0], n[1], xs, ys):
                    steps.append((distance(n, target), d, n))
            steps.sort()
            best = steps[0]
            if rng and wander and len(steps) > 1 and steps[1][0] == best[0] and rng.random() < wander:
                best = steps[1]
            path.append(best[2])
    return path


class Tiles:
    """Tile ids from the tile plan: by family and sides, and heights by pattern."""

    def __init__(self):
        self.by_family = {}
        self.heights = {}
        self.wooded_heights = {}
        for t in tile_plan.TILES:
            self.by_family.setdefault(t.family, {})[t.sides] = t
            if t.family == "height":
                self.heights[t.elev] = t
            elif t.family == "wheight":
                self.wooded_heights[t.elev] = t
        self.by_id = {t.id: t for t in tile_plan.TILES}

    def linear(self, family, sides):
        return self.by_family[family][sides]

    def look(self, family, look):
        return [t for t in tile_plan.TILES if t.family == family and t.look == look][0]


class Hex:
    def __init__(self, x, y):
        self.x, self.y = x, y
        self.base = "clear"     # clear, woods, town
        self.level = 0
        self.road = 0           # sides with a road
        self.river = 0          # sides with a river
        self.stream = 0
        self.vp = (0, 0)
        self.owner = 2
        self.label = NONE
        self.supply = (0, 0)


class Map:
    def __init__(self, xs, ys):
        self.xs, self.ys = xs, ys
        self.hexes = [[Hex(x, y) for y in range(ys)] for x in range(xs)]
        self.labels = []

    def at(self, x, y):
        return self.hexes[x][y]

    def link(self, path, field):
        for a, b in zip(path, path[1:]):
            for d in range(6):
                if neighbour(a[0], a[1], d) == b:
                    ha, hb = self.at(*a), self.at(*b)
                    setattr(ha, field, getattr(ha, field) | (1 << d))
                    setattr(hb, field, getattr(hb, field) | (1 << ((d + 3) % 6)))
                    break
            else:
                raise ValueError("path not adjacent at %r %r" % (a, b))

    def label(self, x, y, text):
        lid = len(self.labels) + 1
        self.labels.append((lid, text))
        self.at(x, y).label = lid
        return lid

    def elevation(self, h):
        digits = [str(min(h.level, 2))]
        for d in range(6):
            nx, ny = neighbour(h.x, h.y, d)
            lv = self.at(nx, ny).level if 0 <= nx < self.xs and 0 <= ny < self.ys else h.level
            digits.append(str(min(lv, 2)))
        return "".join(digits)


def sides_digits(d0, sides):
    return int(tile_plan.sides_pattern(d0, sides))


def write_map(m, tiles, base_path):
    lines = []
    for x in range(m.xs):
        for y in range(m.ys):
            h = m.at(x, y)
            look = (x * 3 + y * 5) % 7 + 1
            pattern = m.elevation(h)
            overlays = []
            road_pattern = stream_pattern = 0
            if h.base == "town":
                base = tiles.linear("town", h.road)
                road_pattern = sides_digits(3, h.road)
            elif pattern != "0000000":
                table = tiles.wooded_heights if h.base == "woods" else tiles.heights
                base = table.get(pattern) or table[tile_plan.ANY]
            elif h.base == "woods":
                base = tiles.look("woods", look)
            else:
                base = tiles.look("clear", look)
            if h.road and h.base != "town":
                overlays.append(tiles.linear("road", h.road))
                road_pattern = sides_digits(1, h.road)
            if h.river:
                overlays.append(tiles.linear("river", h.river))
                stream_pattern = sides_digits(2, h.river)
            elif h.stream:
                overlays.append(tiles.linear("stream", h.stream))
                stream_pattern = sides_digits(1, h.stream)
            features = base.cls
            for t in overlays:
                features |= t.cls
            ids = [t.id for t in overlays] + [NONE] * (4 - len(overlays))
            variant = base.variants[0] if base.variants[0] else look
            cols = [
                "%d" % (x * 100 + y), "%d" % base.id, "%d" % features,
                "".join("%d," % i for i in ids), "%d" % int(pattern), "%d" % variant,
                "%d" % (5 + 10 * h.level), "%d" % h.owner, "%d,%d," % h.vp, "%d" % h.label,
                "%d,%d," % (NONE, NONE), "%d" % road_pattern, "0", "%d" % stream_pattern, "0", "0",
                "%d" % NONE, "0", "%d,%d," % h.supply, "0", "0",
            ]
            lines.append("\t".join(cols) + "\t")
    write_lines(base_path + ".mhx", lines)
    write_lines(base_path + ".mlb", ["Id\tLabel\t"] + ["%d\t%s\t" % lb for lb in m.labels])
    # Every line is a row (morale, movement, attack cost, natural and
    # prepared cover): the reader takes the first 72 lines as they come.
    mods = []
    for i in range(NUM_TERR_MODS):
        mods.append("%d\t%d\t%d\t%d\t%d" % (i % 3, i % 4, i % 2, i % 5, i % 6))
    write_lines(base_path + ".tmd", mods)


def write_lines(path, lines):
    with open(path, "w", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")


# ---- forces ------------------------------------------------------------

UNION_STATES = ["New York", "Ohio", "Pennsylvania", "Indiana", "Michigan", "Wisconsin",
                "Maine", "Massachusetts", "Illinois", "Vermont", "New Jersey", "Iowa"]
CONFED_STATES = ["Virginia", "Georgia", "Alabama", "North Carolina", "Tennessee", "Mississippi",
                 "Texas", "Louisiana", "South Carolina", "Arkansas", "Florida", "Kentucky"]
SURNAMES = ["Abbot", "Barlow", "Carrick", "Dunmore", "Ellery", "Fenwick", "Garrow", "Hallam",
            "Ingram", "Jessop", "Kendrick", "Larkin", "Marwood", "Norcott", "Oakes", "Pellew",
            "Quayle", "Rendell", "Saxby", "Thorne", "Upton", "Vickery", "Whitlock", "Yardley"]
INITIALS = "ABCDEGHJLMNPRSTW"


def ordinal(n):
    if 10 <= n % 100 <= 20:
        suffix = "th"
    else:
        suffix = {1: "st", 2: "nd", 3: "rd"}.get(n % 10, "th")
    return "%d%s" % (n, suffix)


class Forces:
    """The three tables of one battle, ids counted from 1 in each."""

    # Unit types, weapons and branches of the sample tables, by side (0, 1).
    INFANTRY = (1, (2, 1))
    ARTILLERY = (6, (17, 16))
    CAVALRY = (5, (9, 8))
    ENGINEERS = (2, (13, 12))
    BRANCH = {1: 1, 6: 3, 5: 2, 2: 4}
    MOVE = {1: 6, 6: 6, 5: 12, 2: 6}

    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.orgs, self.leaders, self.units = [], [], []
        self.name_counter = 0
        self.regiment_numbers = {}

    def leader_name(self):
        self.name_counter += 1
        n = self.name_counter
        return "%s. %s" % (INITIALS[n % len(INITIALS)], SURNAMES[(n * 7) % len(SURNAMES)])

    def add_leader(self, side, branch, rank, org_id, level, portrait=0):
        lid = len(self.leaders) + 1
        r = self.rng
        name = self.leader_name()
        rating = r.randint(40, 90)
        self.leaders.append([lid, name, "-", side, branch, rank, r.randint(30, 90), rating,
                             r.randint(40, 95), r.randint(50, 95), 90, portrait, org_id, 0, 0, 0, 0, 1,
                             level])
        return lid, name

    def add_org(self, side, level, name, utype, parents, rank, arrival=0, men=0):
        oid = len(self.orgs) + 1
        weapon = utype[1][side]
        branch = self.BRANCH[utype[0]]
        lid, lname = self.add_leader(side, branch, rank, oid, level)
        corps, division, brigade = parents
        r = self.rng
        command = lname.split()[-1] + "'s"
        self.orgs.append([oid, name, command, utype[0], weapon, lid, r.randint(70, 95), r.randint(85, 99),
                          r.randint(60, 90), r.randint(40, 80), r.randint(30, 70), r.randint(30, 60), side,
                          men, men, corps, division, brigade, NONE,
                          "%d,%d,%d,%d," % (NONE, NONE, NONE, NONE), level, arrival, 0, 0, 1])
        return oid, lid

    def regiment_name(self, side, utype):
        states = CONFED_STATES if side == 0 else UNION_STATES
        key = (side, utype[0])
        n = self.regiment_numbers.get(key, 0)
        self.regiment_numbers[key] = n + 1
        state = states[n % len(states)]
        number = n // len(states) + 1
        if utype[0] == 6:
            return "%s %s Battery" % (ordinal(number), state)
        if utype[0] == 5:
            return "%s %s Cavalry" % (ordinal(number), state)
        return "%s %s" % (ordinal(number), state)

    def add_unit(self, side, org_id, leader_id, utype, hexnum, arrival, command, attached=NONE):
        uid = len(self.units) + 1
        r = self.rng
        org = self.orgs[org_id - 1]
        men = org[13]
        self.units.append([uid, org_id, org[1], command, utype[0], utype[1][side], leader_id,
                           org[6], org[7], org[8], org[9], org[10], hexnum, arrival, org[11],
                           self.MOVE[utype[0]], "000000", 0, 0 if arrival else r.randint(0, 1), side,
                           men, men, attached, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, NONE])
        return uid

    def sum_men(self):
        """Men of the higher commands: the sum of their regiments."""
        totals = {}
        for o in self.orgs:
            if o[20] == 3:
                for parent in (o[15], o[16], o[17]):
                    totals[parent] = totals.get(parent, 0) + o[13]
        for o in self.orgs:
            if o[20] < 3:
                o[13] = o[14] = totals.get(o[0], 0)

    def write(self, base_path):
        self.sum_men()
        def rows(header, table):
            return [header] + ["\t".join(str(v) for v in row) + "\t" for row in table]
        write_lines(base_path + ".org", rows(
            "Id\tName\tCommand\tType\tWeapon\tLeader\tOrg\tHealth\tMorale\tQuality\tExperience\tSupply"
            "\tSide\tOrigMen\tMen\tCorps\tDivision\tBrigade\tSecond\tPool\tLevel\tTurn\tReserved"
            "\tFired\tInBattle", self.orgs))
        write_lines(base_path + ".ldr", rows(
            "Id\tName\tUnit\tSide\tBranch\tRank\tInfluence\tOrgRating\tLoyalty\tHealthRating\tHealth"
            "\tPortrait\tOrg\tKnown\tHospital\tHit\tOut\tWithTroops\tLevel", self.leaders))
        write_lines(base_path + ".udt", rows(
            "Id\tOrg\tName\tCommand\tType\tWeapon\tLeader\tOrg\tHealth\tMorale\tQuality\tExperience"
            "\tHex\tArrival\tSupply\tMove\tAttacked\tState\tFormation\tSide\tOrigMen\tMen\tAttached"
            "\tReserved\tDefences\tDugIn\tFired\tMoraleHistory\tSenior\tImmediate\tRetreatMode\tMarks"
            "\tTurnFlags\tSpotted\tRetreatHex", self.units))


def build_division(f, side, corps_id, div_name, brigades, regiments, batteries, places, arrival=0,
                   entry=None, carries_corps=False, commander=None):
    """One division: its brigades of regiments and its batteries, each a unit.

    places yields the hex of each unit placed on the map; units arriving
    later stand at the entry hex."""
    r = f.rng
    div_id, div_leader = f.add_org(side, 1, div_name, f.INFANTRY, (corps_id, NONE, NONE), 3, arrival)
    if commander:
        f.leaders[div_leader - 1][1] = commander
        f.orgs[div_id - 1][2] = commander.split()[-1] + "'s"
    first_unit = True
    for b in range(brigades):
        bname = "%s Brigade, %s" % (ordinal(b + 1), div_name)[:39]
        brig_id, _ = f.add_org(side, 2, bname, f.INFANTRY, (corps_id, div_id, NONE), 4, arrival)
        command = f.orgs[brig_id - 1][2] + " Brigade"
        for k in range(regiments):
            utype = f.CAVALRY if (b == brigades - 1 and k == regiments - 1 and brigades > 2) else f.INFANTRY
            men = r.randint(300, 520) if utype is f.INFANTRY else r.randint(250, 400)
            reg_id, reg_leader = f.add_org(side, 3, f.regiment_name(side, utype), utype,
                                           (corps_id, div_id, brig_id), 5, arrival, men)
            attached = NONE
            if k == 0:
                attached = brig_id
            if first_unit and k == 1:
                attached = div_id
            if first_unit and k == 2 and carries_corps:
                attached = corps_id
            if k == regiments - 1:
                first_unit = False
            hexnum = entry if arrival else next(places)
            f.add_unit(side, reg_id, reg_leader, utype, hexnum, arrival, command, attached)
    for k in range(batteries):
        men = r.randint(90, 140)
        bat_id, bat_leader = f.add_org(side, 3, f.regiment_name(side, f.ARTILLERY), f.ARTILLERY,
                                       (corps_id, div_id, NONE), 8, arrival, men)
        hexnum = entry if arrival else next(places)
        f.add_unit(side, bat_id, bat_leader, f.ARTILLERY, hexnum, arrival,
                   (f.orgs[div_id - 1][2] + " Artillery")[:39])
    return div_id


def placer(m, cells):
    """Hexes from cells that a unit may stand in, one unit a hex."""
    for (x, y) in cells:
        if playable(x, y, m.xs, m.ys):
            yield x * 100 + y


# ---- Ashford Crossing ----------------------------------------------------

# Base terrain, row by row (30 columns): . clear, w woods, h height,
# H higher ground, W wooded height, T town.
ASHFORD = [
    "..ww..........................",
    ".www.....hh.........ww........",
    "..w.....hHHh.......www........",
    ".........hh........ww.....w...",
    "......................T..www..",
    "..T.......ww...........www....",
    "..........www.................",
    "....hh.....w.........hh.......",
    "...hWWh.............hHHh......",
    "....hh...............hh.......",
    "..............................",
    "........ww........T...........",
    ".......wwww...................",
    "........ww............ww......",
    "...................wwwww......",
    "...hh................ww.......",
    "..hHHh........................",
    "...hh.......T.......ww........",
    ".................wwwww........",
    "..............................",
]


def ashford(game, src, tiles):
    m = Map(30, 20)
    for y, row in enumerate(ASHFORD):
        assert len(row) == 30, (y, len(row))
        for x, c in enumerate(row):
            h = m.at(x, y)
            if c in "wW":
                h.base = "woods"
            if c == "T":
                h.base = "town"
            if c in "hW":
                h.level = 1
            if c == "H":
                h.level = 2
    # The Ash river from north to south between the armies.
    river = walk([(14, 0), (15, 6), (14, 11), (16, 18)], 30, 20)
    for (x, y) in river:
        m.at(x, y).level = 0
        if m.at(x, y).base == "woods":
            m.at(x, y).base = "clear"
    m.link(river, "river")
    # The pike west to east over the ford, and two country roads.
    m.link(walk([(0, 10), (2, 5), (8, 8), (18, 11), (28, 10)], 30, 20), "road")
    m.link(walk([(18, 11), (22, 4), (28, 2)], 30, 20), "road")
    m.link(walk([(8, 8), (12, 17), (18, 11)], 30, 20), "road")
    # A stream from the eastern woods into the river.
    m.link(walk([(26, 17), (21, 16), (17, 14)], 30, 20), "stream")
    for (x, y), name, vp in [((2, 5), "Mill Hamlet", (10, 10)), ((18, 11), "Ashford", (30, 30)),
                             ((22, 4), "Kell's Corner", (15, 15)), ((12, 17), "Dorrit", (10, 10))]:
        m.at(x, y).base = "town"
        m.at(x, y).vp = vp
        m.label(x, y, name)
    m.label(10, 2, "Signal Hill")
    m.label(21, 8, "Orchard Knob")
    m.label(4, 16, "Crane Ridge")
    m.label(15, 6, "Ash River")
    for y in range(1, 19):
        m.at(0, y).supply = (1, 0)
        m.at(28, y).supply = (0, 1)
    base = os.path.join(game, "scenario", "ashford")
    write_map(m, tiles, base)

    f = Forces(1862)
    # Confederates (side 0) on the west bank, Union (side 1) on the east.
    west = placer(m, [(x, y) for y in range(6, 15) for x in (6, 7)])
    east = placer(m, [(x, y) for y in range(6, 15) for x in (22, 21)])
    build_division(f, 0, NONE, "Harlow's Division", 2, 4, 1, west, commander="E. Harlow")
    build_division(f, 1, NONE, "Pryce's Division", 2, 4, 1, east, commander="T. Pryce")
    # A Union brigade comes up the eastern road on turn 4.
    build_division(f, 1, NONE, "Vail's Reserve", 1, 3, 0, east, arrival=4, entry=28 * 100 + 2,
                   commander="R. Vail")
    add_engineers(f, west, east)
    f.write(base)
    copy_index(game, src, "ashford")


def add_engineers(f, west, east):
    """An engineer company with Harlow's and with Pryce's division, made
    after the three divisions of Ashford so that their records keep their
    ids in both battles of the campaign."""
    divisions = {o[1]: o[0] for o in f.orgs if o[20] == 1}
    for side, name, places in ((0, "Harlow's Division", west), (1, "Pryce's Division", east)):
        div_id = divisions[name]
        men = f.rng.randint(80, 120)
        command = f.orgs[div_id - 1][2] + " Engineers"
        eng_id, eng_leader = f.add_org(side, 3, command, f.ENGINEERS, (NONE, div_id, NONE), 5, 0, men)
        f.add_unit(side, eng_id, eng_leader, f.ENGINEERS, next(places), 0, command)


# ---- Harrow Mill (the campaign's second battle) ---------------------------

def harrow(game, src, tiles):
    m = Map(30, 20)
    # Ashford's country seen from the south: its rows in reverse order.
    for y, row in enumerate(reversed(ASHFORD)):
        for x, c in enumerate(row):
            h = m.at(x, y)
            if c in "wW":
                h.base = "woods"
            if c == "T":
                h.base = "town"
            if c in "hW":
                h.level = 1
            if c == "H":
                h.level = 2
    creek = walk([(2, 0), (8, 7), (12, 12), (10, 18)], 30, 20)
    for (x, y) in creek:
        m.at(x, y).level = 0
        if m.at(x, y).base == "woods":
            m.at(x, y).base = "clear"
    m.link(creek, "stream")
    m.link(walk([(0, 9), (9, 9), (20, 6), (28, 8)], 30, 20), "road")
    m.link(walk([(9, 9), (16, 16), (27, 17)], 30, 20), "road")
    for (x, y), name, vp in [((9, 9), "Harrow Mill", (30, 30)), ((20, 6), "Tanner's Gap", (15, 15)),
                             ((16, 16), "Orrin", (10, 10))]:
        m.at(x, y).base = "town"
        m.at(x, y).vp = vp
        m.label(x, y, name)
    m.label(12, 12, "Harrow Creek")
    for y in range(1, 19):
        m.at(0, y).supply = (1, 0)
        m.at(28, y).supply = (0, 1)
    base = os.path.join(game, "scenario", "harrow")
    write_map(m, tiles, base)

    # The same divisions as at Ashford (same ids, leaders and regiments), on
    # new ground, and a Union division new to the campaign.
    f = Forces(1862)
    west = placer(m, [(x, y) for y in range(4, 16) for x in (4, 5)])
    east = placer(m, [(x, y) for y in range(4, 16) for x in (18, 19)])
    build_division(f, 0, NONE, "Harlow's Division", 2, 4, 1, west, commander="E. Harlow")
    build_division(f, 1, NONE, "Pryce's Division", 2, 4, 1, east, commander="T. Pryce")
    build_division(f, 1, NONE, "Vail's Reserve", 1, 3, 0, east, commander="R. Vail")
    add_engineers(f, west, east)
    build_division(f, 1, NONE, "Dunmore's Division", 1, 3, 1, east, arrival=3, entry=28 * 100 + 17,
                   commander="J. Dunmore")
    f.write(base)
    copy_index(game, src, "harrow")


# ---- Greymoor Valley (the large battle) -----------------------------------

def greymoor(game, src, tiles):
    xs = ys = 100
    m = Map(xs, ys)
    rng = random.Random(1864)
    # Woods and hills in patches.
    for _ in range(90):
        cx, cy, rad = rng.randrange(2, 97), rng.randrange(2, 97), rng.randint(1, 4)
        for x in range(max(0, cx - rad), min(xs, cx + rad + 1)):
            for y in range(max(0, cy - rad), min(ys, cy + rad + 1)):
                if distance((x, y), (cx, cy)) <= rad:
                    m.at(x, y).base = "woods"
    for _ in range(40):
        cx, cy, rad = rng.randrange(3, 96), rng.randrange(3, 96), rng.randint(1, 3)
        for x in range(max(0, cx - rad), min(xs, cx + rad + 1)):
            for y in range(max(0, cy - rad), min(ys, cy + rad + 1)):
                dist = distance((x, y), (cx, cy))
                if dist <= rad:
                    m.at(x, y).level = max(m.at(x, y).level, 2 if dist == 0 and rad > 1 else 1)
    # The Grey river down the middle, two streams into it.
    river = walk([(50, 0), (47, 30), (53, 60), (49, 98)], xs, ys, rng, 0.5)
    for (x, y) in river:
        m.at(x, y).level = 0
        m.at(x, y).base = "clear"
    m.link(river, "river")
    m.link(walk([(20, 5), (35, 15), (47, 28)], xs, ys, rng, 0.4), "stream")
    m.link(walk([(85, 90), (65, 80), (52, 70)], xs, ys, rng, 0.4), "stream")
    # Towns, and the roads between them.
    towns = [((10, 20), "Westfold"), ((12, 75), "Brandon"), ((30, 50), "Caddick"),
             ((50, 45), "Greymoor"), ((52, 85), "Holt Ferry"), ((70, 30), "Marrow"),
             ((72, 70), "Penrose"), ((90, 15), "Easton"), ((88, 80), "Sallow")]
    for (x, y), _ in towns:
        m.at(x, y).level = 0
    roads = [[(0, 20), (10, 20), (30, 50), (50, 45), (70, 30), (90, 15), (98, 15)],
             [(0, 75), (12, 75), (30, 50)],
             [(50, 45), (52, 85), (72, 70), (88, 80), (98, 80)],
             [(70, 30), (72, 70)],
             [(50, 2), (50, 45)],
             [(10, 20), (12, 75)],
             [(90, 15), (88, 80)]]
    for r in roads:
        m.link(walk(r, xs, ys), "road")
    for (x, y), name in towns:
        m.at(x, y).base = "town"
        m.at(x, y).vp = (25, 25) if name != "Greymoor" else (60, 60)
        m.label(x, y, name)
    for (x, y), name in [((25, 30), "Tanner's Hill"), ((75, 55), "Gallow Heights"),
                         ((48, 20), "Grey River")]:
        m.label(x, y, name)
    for y in range(1, 98):
        m.at(0, y).supply = (1, 0)
        m.at(98, y).supply = (0, 1)
    base = os.path.join(game, "scenario", "greymoor")
    write_map(m, tiles, base)

    f = Forces(1865)
    corps_per_side, divisions, brigades, regiments, batteries = 4, 4, 4, 11, 2
    for side in (0, 1):
        cols = range(22, 44) if side == 0 else range(56, 78)
        for c in range(corps_per_side):
            rows = range(4 + c * 23, 4 + c * 23 + 22)
            cells = [(x, y) for x in (cols if side == 0 else reversed(cols)) for y in rows]
            cells = [(x, y) for (x, y) in cells if m.at(x, y).base != "town"]
            places = placer(m, cells)
            corps_name = "%s Corps" % ordinal(c + 1)
            corps_id, _ = f.add_org(side, 0, corps_name, f.INFANTRY, (NONE, NONE, NONE), 2)
            for d in range(divisions):
                late = c == corps_per_side - 1 and d == divisions - 1
                entry = (1 if side == 0 else 97) * 100 + 40 + d * 5
                build_division(f, side, corps_id, "%s Division, %s" % (ordinal(d + 1), corps_name),
                               brigades, regiments, batteries, places, arrival=5 if late else 0,
                               entry=entry, carries_corps=d == 0)
    f.write(base)
    copy_index(game, src, "greymoor")
    return len(f.units), len(f.orgs), len(f.leaders)


def copy_index(game, src, name):
    folder = os.path.join(game, "scenario", name, "data")
    os.makedirs(folder, exist_ok=True)
    shutil.copyfile(os.path.join(src, "gamefolder", "scenario", name + ".nsc"),
                    os.path.join(folder, name + ".nsc"))


def main(argv):
    game, src = argv[1], argv[2]
    os.makedirs(os.path.join(game, "scenario"), exist_ok=True)
    tiles = Tiles()
    ashford(game, src, tiles)
    harrow(game, src, tiles)
    greymoor(game, src, tiles)


if __name__ == "__main__":
    main(sys.argv)
