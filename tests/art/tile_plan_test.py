"""The tile plan against the editor's matching rules: for every pattern a tool
can write, the first fitting tile of the table is the one drawn for it."""
import os
import sys

sys.dont_write_bytecode = True   # keep the source tree clean
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "art"))

import tile_plan as tp  # noqa: E402

TILES = tp.TILES


def matches(a, b):
    return all(x == y or x == "9" or y == "9" for x, y in zip(a.zfill(7), b.zfill(7)))


def any_matches(keys, value):
    return any(matches(k, value) for k in keys)


def stream_fit(keys, v, flags):
    """The stream rule: a tile's d0 reads 1 stream, 2 river, 3 either, 4 stream or none, 0 none."""
    if not any(matches("0" + k[1:], "0" + v[1:]) for k in keys):
        return False
    stream, river = flags & tp.TF_STREAM, flags & tp.TF_RIVER
    for d0, ok in (("1", stream), ("2", river), ("3", stream or river), ("4", stream or not river)):
        if ok and any_matches(keys, d0 + v[1:]):
            return True
    if stream or river:
        return False
    return any_matches(keys, "0" + v[1:])


def first(pred):
    for t in TILES:
        if pred(t):
            return t
    return None


def pat(d0, sides, on="1"):
    return tp.sides_pattern(d0, sides, on)


class LinearFeatures(unittest.TestCase):
    def test_every_side_set_picks_its_own_tile(self):
        cases = [  # family, class bits of the chooser, field, d0 values written by the tools
            ("road", (tp.TF_ROAD, tp.TF_MAJOR_ROAD, tp.TF_SUNKEN_ROAD), "road", "1"),
            ("major", (tp.TF_ROAD, tp.TF_MAJOR_ROAD, tp.TF_SUNKEN_ROAD), "road", "2"),
            ("sunken", (tp.TF_ROAD, tp.TF_MAJOR_ROAD, tp.TF_SUNKEN_ROAD), "road", "4"),
            ("rail", (tp.TF_RAIL,), "rail", "13"),
            ("unrail", (tp.TF_UNFINISHED_RAIL,), "rail", "2"),
        ]
        for fam, classes, field, d0s in cases:
            for d0 in d0s:
                for s in range(1, 64):
                    t = first(lambda t: t.cls in classes and any_matches(getattr(t, field), pat(d0, s)))
                    self.assertIsNotNone(t, (fam, d0, s))
                    self.assertEqual((t.family, t.sides), (fam, s), (fam, d0, s))

    def test_walls_forts_and_ruins(self):
        for s in range(0, 64):
            for fam, cls, value, field in (("wall", tp.TF_WALL, pat(1, s), "wall"),
                                           ("fort", tp.TF_FORT, pat(1, s), "fort"),
                                           ("ruins", tp.TF_RUINS, pat(2, s), "fort")):
                if fam == "wall" and s == 0:
                    continue
                t = first(lambda t: t.cls == cls and matches(getattr(t, field), value))
                self.assertEqual((t.family, t.sides), (fam, s), (fam, s))

    def test_streams_and_rivers(self):
        for s in range(1, 64):
            for fam, cls, d0 in (("stream", tp.TF_STREAM, "1"), ("stream", tp.TF_STREAM, "5"),
                                 ("river", tp.TF_RIVER, "2")):
                v = pat(d0, s)
                t = first(lambda t: t.cls == cls and any_matches(t.stream, v) and stream_fit(t.stream, v, cls))
                self.assertEqual((t.family, t.sides), (fam, s), (fam, d0, s))

    def test_road_into_a_town_takes_the_tile_of_its_sides(self):
        for s in range(1, 64):
            into_town = [pat(5, s)]
            lowest = s & -s
            into_town.append(pat(5, s, on="3"))
            into_town.append(pat(5, s).replace("1", "3", 1) if s != lowest else pat(5, s, on="3"))
            for v in into_town:
                t = first(lambda t: t.cls == tp.TF_ROAD and any_matches(t.road, v))
                self.assertEqual((t.family, t.sides), ("road", s), v)


class AreaFeatures(unittest.TestCase):
    def test_coast_corners_and_full_water(self):
        for corners in range(1, 64):
            for d0 in "01":
                v = d0 + pat(0, corners)[1:]
                if v == "1111111":
                    t = first(lambda t: t.cls == tp.TF_WATER and matches(t.water, v))
                    self.assertEqual(t.family, "water")
                    continue
                t = first(lambda t: t.cls == tp.TF_COAST and matches(t.water, v))
                self.assertEqual((t.family, t.sides), ("coast", corners), v)

    def test_every_height_pattern_has_a_plain_and_a_wooded_tile_on_twin_cells(self):
        for p in tp.height_patterns():
            plain = first(lambda t: t.cls == tp.TF_CLEAR and not t.overlay and matches(t.elev, p))
            wooded = first(lambda t: t.cls == tp.TF_WOODS and not t.overlay and matches(t.elev, p))
            self.assertEqual((plain.family, plain.elev), ("height", p))
            self.assertEqual((wooded.family, wooded.elev), ("wheight", p))
            # The road masks of page g serve pages g and g + 3 at the same cell.
            self.assertIn(plain.page, (0, 1, 2))
            self.assertEqual((wooded.page, wooded.col, wooded.row), (plain.page + 3, plain.col, plain.row))

    def test_any_other_height_still_finds_a_raised_tile(self):
        for p in ("3000000", "2222220", "0120120"):
            for cls in (tp.TF_CLEAR, tp.TF_WOODS):
                t = first(lambda t: t.cls == cls and not t.overlay and matches(t.elev, p))
                self.assertEqual(t.elev, "9999999", p)
                self.assertIn(t.page, range(6))

    def test_flat_ground_woods_and_swamp_for_every_variant(self):
        for cls, fam in ((tp.TF_CLEAR, "clear"), (tp.TF_WOODS, "woods"), (tp.TF_SWAMP, "swamp")):
            for v in range(1, 8):
                t = first(lambda t: t.cls == cls and not t.overlay and v in t.variants and matches(t.elev, "0000000"))
                self.assertEqual((t.family, t.look), (fam, v))
        # A fresh map's base tiles 1 to 7 are the seven looks of open ground.
        for k in range(1, 8):
            self.assertEqual((TILES[k - 1].id, TILES[k - 1].cls, TILES[k - 1].variants[0]), (k, tp.TF_CLEAR, k))

    def test_knoll_patterns(self):
        for p in [tp.KNOLL_SINGLE, tp.KNOLL_TOP] + tp.KNOLL_RIMS:
            found = [t for t in TILES if t.cls == tp.TF_ROCKY_KNOLL and matches(t.knoll, p)]
            self.assertEqual([t.knoll for t in found], [p])

    def test_pontoon_lies_across_the_river(self):
        for river, sides in (("0100100", 0b001001), ("0010010", 0b010010), ("0001001", 0b100100),
                             ("0110000", 0)):
            t = first(lambda t: t.cls == tp.TF_PONTOON and stream_fit(t.stream, river, tp.TF_RIVER))
            self.assertEqual(t.sides, sides, river)


class TableShape(unittest.TestCase):
    def test_base_tiles_first_and_overlays_fit_any_hex(self):
        seen_overlay = False
        for t in TILES:
            if t.overlay:
                seen_overlay = True
                self.assertEqual(t.elev, tp.ANY, t.id)
            else:
                self.assertFalse(seen_overlay, t.id)

    def test_road_composition_can_always_find_its_mask(self):
        # Ordinary road overlays sit on page 8; a base tile that stands on a raised
        # hex sits on pages 0 to 5, whose masks are sets 0 to 2.
        for t in TILES:
            if t.cls == tp.TF_ROAD:
                self.assertEqual(t.page, 8, t.id)
            if not t.overlay and t.elev != "0000000":
                self.assertIn(t.page, range(6), t.id)
        self.assertNotIn(tp.BORDER_CELL, [(t.page, t.col, t.row) for t in TILES])

    def test_tileinfo_lines(self):
        lines = tp.tileinfo_text().split("\r\n")
        rows = [l.split("\t") for l in lines if l[:1].isdigit()]
        self.assertEqual(len(rows), len(TILES))
        for r, t in zip(rows, TILES):
            self.assertEqual(len(r), 16)
            self.assertEqual((int(r[0]), int(r[1]), int(r[3]), int(r[4]), int(r[5])),
                             (t.id, t.cls, t.page, t.col, t.row))
            self.assertEqual(len(r[9].split(",")), 4)
            self.assertTrue(1 <= t.id <= 9999)


if __name__ == "__main__":
    unittest.main()
