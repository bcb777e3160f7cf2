// Pattern arithmetic and the tile choosers, family by family, over the
// game folder's tile table.
#include "editor_fixture.h"

#include "editor/tile_choosers.h"
#include "rules/hex_geometry.h"

namespace {

TEST(Patterns, DigitsPackAndOpposites)
{
    // A pattern is seven decimal digits held in one int, d[0] the most significant, so a zero
    // first digit just shortens the number: 111111 unpacks to 0,1,1,1,1,1,1. Each row is unpacked
    // and packed again, which shows that the leading zero survives the round trip.
    struct Case { int value; int digits[7]; } cases[] = {
        {0, {0, 0, 0, 0, 0, 0, 0}},
        {1111111, {1, 1, 1, 1, 1, 1, 1}},
        {111111, {0, 1, 1, 1, 1, 1, 1}},
        {5100309, {5, 1, 0, 0, 3, 0, 9}},
        {1, {0, 0, 0, 0, 0, 0, 1}},
    };
    for (const Case &c : cases) {
        int d[7];
        unpack_pattern_digits(d, 7, c.value);
        for (int i = 0; i < 7; i++)
            EXPECT_EQ(d[i], c.digits[i]) << c.value << " digit " << i;
        EXPECT_EQ(pack7(c.digits), c.value);
    }
    int last3[3];
    // Asking for three digits takes the lowest three, still in left-to-right order: 5100309 gives
    // 3, 0, 9.
    unpack_pattern_digits(last3, 3, 5100309);
    EXPECT_EQ(last3[0], 3);
    EXPECT_EQ(last3[2], 9);
    // Opposite sides lie three apart, 1 with 4, 2 with 5 and 3 with 6. Entry 0 is a filler,
    // because digit 0 is no side and the loop starts at 1.
    const int opposite[7] = {0, 4, 5, 6, 1, 2, 3};
    for (int s = 1; s <= 6; s++)
        EXPECT_EQ(opposite_side_digit(s), opposite[s]);
    // Digit positions count from the left starting at 0, so digit 4 is the hundreds place and
    // 1000000 becomes 1000100.
    EXPECT_EQ(with_digit(1000000, 4, 1), 1000100);
    // Digit 0 plays no part in this answer: 0 or 1 in front of six ones passes, while 1111110
    // fails on its last side.
    EXPECT_TRUE(all_sides_set(111111));
    EXPECT_TRUE(all_sides_set(1111111));
    EXPECT_FALSE(all_sides_set(1111110));
}

TEST(Patterns, MatchingWithNine)
{
    // The first value is the tile's key and the second the hex's pattern, and a 9 in the key
    // accepts whatever digit the hex has there. The lowered match wants each key digit one below
    // the hex's: 1000000 fits 2111111 because 2-1 is 1 and 1-1 is 0 on the six sides.
    struct Case { int a, b, plain, lowered; } cases[] = {
        {1000000, 1000000, 1, 0},
        {1000000, 1000001, 0, 0},
        {9999999, 1234567, 1, 1},
        {1234567, 9999999, 1, 0},   // a hex digit 9 matches plainly, not lowered
        {1090000, 1010000, 1, 0},
        {1000000, 2111111, 0, 1},   // the hex one higher everywhere
        {0, 1111111, 0, 1},
        {9000000, 1111111, 0, 1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(pattern_matches(c.a, c.b), c.plain) << c.a << " " << c.b;
        EXPECT_EQ(pattern_matches_lowered(c.a, c.b), c.lowered) << c.a << " " << c.b;
    }
    // 5555555 fills the unused places, since 5 is no wildcard and no pattern tried here has that
    // digit. The real key sits at index 1, so a search that stopped at the first key would fail.
    int32_t four[4] = {5555555, 1100000, 5555555, 5555555};
    EXPECT_TRUE(any_pattern_matches(four, 1100000));
    EXPECT_FALSE(any_pattern_matches(four, 1010000));
    // The same hex pattern as 1100000, given as digits. In the check against 1900000 the 9 stands
    // over side 1 and accepts its 1.
    int d[7] = {1, 1, 0, 0, 0, 0, 0};
    EXPECT_TRUE(any_pattern_matches_digits(four, d));
    EXPECT_TRUE(digits_match_pattern(d, 1900000));
}

TEST(Patterns, StreamPatternsFitByHexKind)
{
    // A tile key's d0: 1 stream, 2 river, 3 either, 4 stream or none, 0 none.
    struct Case { int key, hex, flags, fit; } cases[] = {
        {1100000, 1100000, TF_STREAM, 1},
        {1100000, 1100000, TF_RIVER, 0},
        {2100000, 2100000, TF_RIVER, 1},
        {3100000, 1100000, TF_STREAM, 1},
        {3100000, 2100000, TF_RIVER, 1},
        {4100000, 1100000, TF_STREAM, 1},
        {4100000, 100000, 0, 1},
        {100000, 100000, 0, 1},
        {100000, 1100000, TF_STREAM, 0},
        {1100000, 1010000, TF_STREAM, 0},   // the sides decide first
        {9999999, 2001000, TF_RIVER, 1},
    };
    for (const Case &c : cases) {
        // One real key and three fillers, so the result depends on c.key alone. The kind is judged
        // by the key's first digit against the flags, not by equal first digits: 3100000 fits hex
        // 1100000 with TF_STREAM. The side digits must still agree.
        int32_t keys[4] = {c.key, 5555555, 5555555, 5555555};
        EXPECT_EQ(stream_patterns_fit(keys, c.hex, c.flags), c.fit) << c.key << " " << c.hex << " " << c.flags;
    }
}

TEST(Patterns, VertexCornerDigit)
{
    // Hex (4,4) and two neighbours that meet it at one corner: corner k lies
    // between directions k-1 and k (corner 6 between north-west and north).
    gMapDesc.xsize = gMapDesc.ysize = 12;
    // On a 12 by 12 map the hex (4,4) lies away from the edges, so its six neighbours exist.
    int x = 4, y = 4;
    int h = arr_to_hexnum(x, y);
    for (int k = 1; k <= 6; k++) {
        // Directions count from 0 and corners from 1. Corner 1 takes directions 0 and 1; corner 6
        // takes 5 and, through the modulo, 0 again.
        int a = (k - 1) % 6, b = k % 6;
        int ax, ay, bx, by;
        int hexes[3] = {neighbour_xy(x, y, &ax, &ay, a), h, neighbour_xy(x, y, &bx, &by, b)};
        // The three hexes name the vertex, and the coordinates say from which of them it is
        // viewed. The same array therefore gives k for the centre and other numbers for the
        // neighbours.
        EXPECT_EQ(vertex_corner_digit(hexes, x, y), k) << "corner " << k;
        // Each neighbour sees the same vertex at its own corner.
        int mine = vertex_corner_digit(hexes, ax, ay);
        int theirs = vertex_corner_digit(hexes, bx, by);
        // Three hexes that share a vertex each touch it with a different corner, so equal numbers
        // would mean that the viewing hex was ignored.
        EXPECT_NE(mine, theirs);
        EXPECT_GE(mine, 1);
        EXPECT_GE(theirs, 1);
    }
}

// Adds nothing to EditorMap; it gives these tests a suite name of their own.
class Choosers : public EditorMap {};

TEST_F(Choosers, FreshMapVariantsAndBaseTiles)
{
    for (int x = 0; x < WORLD_COLS; x++)
        for (int y = 0; y < WORLD_ROWS; y++) {
            const WorldHexCell &c = gWorld[x][y];
            ASSERT_EQ(c.tile_id, c.variant);
            ASSERT_EQ(count_overlays(&c), 0);
            // Indexed by the variant itself. Variants run from 1 to 7, so slot 0 stays out of the
            // check below.
            bool seen[8] = {};
            seen[c.variant] = true;
            for (int d = 0; d < 6; d++) {
                int nx, ny;
                // The unchecked form also gives coordinates beyond the map, which is why the range
                // test has to come before gWorld is indexed.
                neighbour_xy_unchecked(x, y, &nx, &ny, d);
                if (nx < 0 || ny < 0 || nx >= WORLD_COLS || ny >= WORLD_ROWS)
                    continue;
                ASSERT_NE(gWorld[nx][ny].variant, c.variant) << x << "," << y;
                seen[gWorld[nx][ny].variant] = true;
            }
            // An inner hex and its six neighbours are seven hexes. If the seven variants are all
            // seen among them, each occurs exactly once; a border hex has fewer neighbours and
            // cannot meet this.
            if (x > 0 && y > 0 && x < WORLD_COLS - 1 && y < WORLD_ROWS - 1)
                for (int v = 1; v <= 7; v++)
                    ASSERT_TRUE(seen[v]) << x << "," << y << " lacks " << v;
        }
}

// Each linear family: the chosen overlay is of the family's class and its key
// fits the target; no side left removes it again.
TEST_F(Choosers, LinearFamiliesEverySideSet)
{
    // Some families share a pattern field and differ in the first digit: the three road kinds use
    // one chooser with 1, 2 and 4, while stream and river write stream_pattern with 1 and 2. The
    // member pointer lets one loop check whichever field belongs to the family.
    struct Family {
        const char *name;
        int cls;
        int d0;
        int (*choose)(int, int, const int *);
        int32_t WorldHexCell::*field;
    } families[] = {
        {"stream", TF_STREAM, 1, choose_stream_tile, &WorldHexCell::stream_pattern},
        {"river", TF_RIVER, 2, choose_river_tile, &WorldHexCell::stream_pattern},
        {"rail", TF_RAIL, 1, choose_rail_tile, &WorldHexCell::rail_pattern},
        {"unfinished rail", TF_UNFINISHED_RAIL, 2, choose_unfinished_rail_tile, &WorldHexCell::rail_pattern},
        {"wall", TF_WALL, 1, choose_wall_tile, &WorldHexCell::wall_pattern},
        {"road", TF_ROAD, 1, choose_road_tile, &WorldHexCell::road_pattern},
        {"major road", TF_MAJOR_ROAD, 2, choose_road_tile, &WorldHexCell::road_pattern},
        {"sunken road", TF_SUNKEN_ROAD, 4, choose_road_tile, &WorldHexCell::road_pattern},
    };
    // The sides are a bit mask from 1 to 63. Zero is left out because a pattern without sides
    // removes the overlay, which the end of the loop tests.
    for (const Family &f : families)
        for (int sides = 1; sides < 64; sides++) {
            // The set-up is run again by hand, so that a combination does not start from the
            // overlay of the one before.
            SetUp();
            WorldHexCell &c = cell(5, 5);
            int d[7] = {f.d0};
            // Bit k becomes digit k+1: for the stream, sides 5 has bits 0 and 2 set and gives
            // 1101000.
            for (int k = 0; k < 6; k++)
                d[k + 1] = (sides >> k) & 1;
            // The test sets the class bit itself before choosing; the removal below must clear it
            // again.
            c.features |= f.cls;
            ASSERT_EQ(f.choose(5, 5, d), 1) << f.name << " sides " << sides;
            const TileDesc *t = overlay_of(5, 5, f.cls);
            ASSERT_NE(t, nullptr) << f.name;
            EXPECT_EQ(c.*f.field, pack7(d)) << f.name;
            const int32_t *keys = f.cls == TF_WALL ? &t->wall_key
                                 : (f.cls == TF_STREAM || f.cls == TF_RIVER) ? t->stream_keys
                                 : (f.cls == TF_RAIL || f.cls == TF_UNFINISHED_RAIL) ? t->rail_keys
                                                                                       : t->road_keys;
            // wall_key is a single value, whereas the other families have an array of keys.
            // Searching the wall's key as an array would read past it.
            bool fits = f.cls == TF_WALL ? digits_match_pattern(d, *keys) : any_pattern_matches_digits(keys, d);
            EXPECT_TRUE(fits) << f.name << " tile " << t->id;
            EXPECT_EQ(c.tile_id, c.variant) << "the ground stays";
            // The first digit stays and the sides go. The call still returns 1, since taking the
            // overlay away counts as success.
            int none[7] = {f.d0, 0, 0, 0, 0, 0, 0};
            ASSERT_EQ(f.choose(5, 5, none), 1) << f.name;
            EXPECT_EQ(overlay_of(5, 5, f.cls), nullptr) << f.name;
            EXPECT_EQ(c.features & f.cls, 0) << f.name;
        }
}

TEST_F(Choosers, WaterCoastAndGround)
{
    // The base flag tells whether the result replaces the ground tile or lies over it. The pattern
    // 1111111 shows both: water as the ground with as_overlay 0, a coast overlay with as_overlay
    // 1.
    struct Case { int pattern; int as_overlay; int cls; bool base; } cases[] = {
        {1111111, 0, TF_WATER, true},
        {111111, 1, TF_COAST, false},
        {1111111, 1, TF_COAST, false},
        {1100000, 0, TF_COAST, false},
        {101, 0, TF_COAST, false},
    };
    for (const Case &k : cases) {
        SetUp();
        int d[7];
        unpack_pattern_digits(d, 7, k.pattern);
        ASSERT_EQ(choose_water_tile(3, 3, d, k.as_overlay), 1) << k.pattern;
        if (k.base)
            EXPECT_EQ(base_class(3, 3), k.cls);
        else
            EXPECT_NE(overlay_of(3, 3, k.cls), nullptr) << k.pattern;
        EXPECT_EQ(cell(3, 3).water_pattern, k.pattern);
        // An all-zero pattern undoes either result: the ground returns to the hex's own variant
        // and no overlay is left.
        int zero[7] = {};
        ASSERT_EQ(choose_water_tile(3, 3, zero, 0), 1);
        EXPECT_EQ(base_class(3, 3), TF_CLEAR);
        EXPECT_EQ(cell(3, 3).tile_id, cell(3, 3).variant);
        EXPECT_EQ(count_overlays(&cell(3, 3)), 0);
    }
    int lone[7] = {1, 0, 0, 0, 0, 0, 0};
    // Taken just before the refused call, so that the comparison shows a failed choice leaves the
    // map as it was.
    Snapshot before;
    EXPECT_EQ(choose_water_tile(3, 3, lone, 0), 0) << "no coast tile without a corner";
    EXPECT_TRUE(before.same());
}

TEST_F(Choosers, SmallFamilies)
{
    EXPECT_EQ(choose_abatis_tile(2, 2), 1);
    EXPECT_NE(overlay_of(2, 2, TF_ABATIS), nullptr);
    const int knolls[] = {KNOLL_SINGLE, KNOLL_TOP, kKnollRim[0], kKnollRim[1], kKnollRim[2],
                          kKnollRim[3], kKnollRim[4], kKnollRim[5]};
    // The eight knolls go on one hex without a reset, so each choice has to replace the one
    // before; the reserved field of the tile found tells which lies there.
    for (int p : knolls) {
        ASSERT_EQ(choose_knoll_tile(3, 3, p), 1) << p;
        EXPECT_EQ(overlay_of(3, 3, TF_ROCKY_KNOLL)->reserved, p);
    }
    for (int side = 1; side <= 6; side++) {
        SetUp();
        int d[7] = {1, 0, 0, 0, 0, 0, 0};
        // The stream runs straight through the hex: side 2 also sets side 5, giving 1010010. It is
        // laid first because the pontoon call receives no digits of its own.
        d[side] = 1;
        d[opposite_side_digit(side)] = 1;
        cell(4, 4).features |= TF_STREAM;
        ASSERT_EQ(choose_stream_tile(4, 4, d), 1);
        ASSERT_EQ(choose_pontoon_tile(4, 4), 1) << side;
        EXPECT_NE(overlay_of(4, 4, TF_PONTOON), nullptr);
    }
    // This loop starts at 0, as a fort or ruins with no connected side still has a tile, unlike
    // the linear families.
    for (int sides = 0; sides < 64; sides++) {
        SetUp();
        int fort = 1000000, ruins = 2000000;
        for (int k = 0; k < 6; k++)
            if ((sides >> k) & 1) {
                fort = with_digit(fort, k + 1, 1);
                ruins = with_digit(ruins, k + 1, 1);
            }
        cell(4, 4).fort_pattern = fort;
        ASSERT_EQ(choose_fort_tile(4, 4, fort), 1) << sides;
        // The key must equal the pattern here; fitting it through a wildcard would not do. Fort
        // and ruins share fort_key and differ in the first digit, 1 or 2.
        EXPECT_EQ(overlay_of(4, 4, TF_FORT)->fort_key, fort);
        ASSERT_EQ(choose_ruins_tile(4, 4, ruins), 1) << sides;
        EXPECT_EQ(overlay_of(4, 4, TF_RUINS)->fort_key, ruins);
    }
}

TEST_F(Choosers, TownTilesForEveryRoadSet)
{
    for (int sides = 0; sides < 64; sides++) {
        SetUp();
        int d[7] = {3};
        for (int k = 0; k < 6; k++)
            d[k + 1] = (sides >> k) & 1;
        cell(6, 6).features = TF_CITY;
        ASSERT_EQ(choose_city_tile(6, 6, d), 1) << sides;
        EXPECT_EQ(base_class(6, 6), TF_CITY);
        EXPECT_EQ(cell(6, 6).road_pattern, pack7(d));
        // A town is a ground tile, so the keys are read from the tile_id and not from an overlay.
        EXPECT_TRUE(any_pattern_matches_digits(tile(cell(6, 6).tile_id).road_keys, d));
    }
}

TEST_F(Choosers, OverlaySlots)
{
    WorldHexCell &c = cell(5, 5);
    int abatis = find_tile_index(1721);
    ASSERT_GE(abatis, 0);
    int woods = -1, road = -1, stream = -1, wall = -1, fort = -1;
    for (int t = 0; t < gNumTiles; t++) {
        const TileDesc &d = gTileDesc[t];
        if (!d.overlay)
            continue;
        // The features are compared whole, so a tile that combines classes is passed over, and the
        // first match of each class is kept.
        int *slot = d.features == TF_WOODS ? &woods : d.features == TF_ROAD ? &road : d.features == TF_STREAM ? &stream
                  : d.features == TF_WALL ? &wall : d.features == TF_FORT ? &fort : nullptr;
        if (slot && *slot < 0)
            *slot = t;
    }
    ASSERT_EQ(insert_overlay(&c, 0, abatis), 1);
    ASSERT_EQ(insert_overlay(&c, 0, road), 1);
    ASSERT_EQ(insert_overlay(&c, 0, stream), 1);
    // The next table entry is also a road overlay, and the test relies on that: it replaces the
    // first road, and the count stays at three.
    ASSERT_EQ(insert_overlay(&c, 0, road + 1), 1) << "the same class takes the same slot";
    EXPECT_EQ(count_overlays(&c), 3);
    ASSERT_EQ(insert_overlay(&c, 0, fort), 1);
    // Sorted by class: fort 16, stream 64, road 256, abatis 524288.
    EXPECT_EQ(c.overlay_id[0], gTileDesc[fort].id);
    EXPECT_EQ(c.overlay_id[1], gTileDesc[stream].id);
    EXPECT_EQ(c.overlay_id[2], gTileDesc[road + 1].id);
    EXPECT_EQ(c.overlay_id[3], 1721);
    EXPECT_EQ(insert_overlay(&c, 0, wall), 0) << "a fifth class finds no slot";
    // Removal closes the gap: the road moves from slot 2 to 1, the abatis from 3 to 2, and the
    // last slot becomes NO_NOTHING.
    remove_overlay_class(&c, TF_STREAM);
    EXPECT_EQ(c.overlay_id[1], gTileDesc[road + 1].id);
    EXPECT_EQ(c.overlay_id[3], NO_NOTHING);
    // The wall bit is absent too, so the refused insertion left no trace in the features.
    EXPECT_EQ(c.features, TF_CLEAR | TF_FORT | TF_ROAD | TF_ABATIS);
}

}  // namespace
