// The area tools on a small map: the hex and its neighbours change as the
// tool says, and a refused step leaves the whole map as it was.
#include "editor_fixture.h"

#include "editor/connection_tools.h"
#include "editor/terrain_tools.h"
#include "editor/tile_choosers.h"
#include "rules/hex_geometry.h"
#include "shell/errors.h"

namespace {

// Runs a tool on the fixture's map, reads back the cells it should have touched, then often runs
// the opposite tool to see the ground return. A tool returns 1 when it changed the map and 0 when
// it refused; refusals are backed up by a Snapshot taken just before the call. Patterns are seven
// decimal digits: the first stands for the hex itself, the other six for its corners (heights,
// water) or its sides (roads, forts).
class Tools : public EditorMap {
protected:
    static int hex(int x, int y) { return arr_to_hexnum(x, y); }
    // Takes the direction before the two outputs, while neighbour_xy takes it last.
    static void nb(int x, int y, int d, int *nx, int *ny) { neighbour_xy(x, y, nx, ny, d); }
    // The three hexes at corner k (1-6) of (x, y).
    static void corner(int x, int y, int k, int *out)
    {
        // Corner k lies between sides k - 1 and k, counted from 0 at north, so corner 1 has the N
        // and NE neighbours. Corner 6 lies between sides 5 and 0, so the second side has to wrap.
        int ax, ay, bx, by;
        nb(x, y, (k - 1) % 6, &ax, &ay);
        nb(x, y, k % 6, &bx, &by);
        out[0] = hex(x, y);
        out[1] = hex(ax, ay);
        out[2] = hex(bx, by);
    }
};

TEST_F(Tools, HeightDigitsNormalise)
{
    // Each expected row is the input less its smallest digit, so only differences in height are
    // kept and the lowest point is 0. In the last row the smallest is -1, so one is added
    // throughout: 0, -1, 1 become 1, 0, 2.
    struct Case { int in[7]; int out[7]; } cases[] = {
        {{1, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0}},
        {{2, 2, 2, 2, 2, 2, 2}, {0, 0, 0, 0, 0, 0, 0}},
        {{-1, 0, 0, 0, 0, 0, 0}, {0, 1, 1, 1, 1, 1, 1}},
        {{1, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0}},
        {{2, 1, 1, 1, 1, 1, 1}, {1, 0, 0, 0, 0, 0, 0}},
        {{0, -1, 1, 1, 1, 1, 1}, {1, 0, 2, 2, 2, 2, 2}},   // raised, then not all above 0
    };
    for (auto &c : cases) {
        // Works in place, so c.in holds the result afterwards and the loop variable can't be
        // const.
        normalise_height_digits(c.in);
        for (int i = 0; i < 7; i++)
            EXPECT_EQ(c.in[i], c.out[i]) << i;
    }
}

TEST_F(Tools, RaiseAndLowerCentre)
{
    int h = hex(4, 4);
    // The last argument gives the direction: 0 raises, 1 lowers. The cell's height moves along
    // with its centre digit, here from 5 to 6 and back to 5.
    ASSERT_EQ(raise_lower_centre(&h, 1, 0), 1);
    EXPECT_EQ(cell(4, 4).elevation_pattern, 1000000);
    EXPECT_EQ(cell(4, 4).height, 6);
    // The pattern alone is not enough: the tile must also have been swapped for one drawn with
    // that slope.
    EXPECT_EQ(tile(cell(4, 4).tile_id).elevation_key, 1000000);
    ASSERT_EQ(raise_lower_centre(&h, 1, 1), 1);
    EXPECT_EQ(cell(4, 4).elevation_pattern, 0);
    EXPECT_EQ(cell(4, 4).height, 5);
    EXPECT_EQ(cell(4, 4).tile_id, cell(4, 4).variant) << "back to its own open ground";

    // Lowering below height 0 is refused and changes nothing.
    for (int i = 0; i < 5; i++)
        cell(4, 4).height = 0;
    // Taken after the height is forced to 0, so that only the refused call is measured.
    Snapshot before;
    EXPECT_EQ(raise_lower_centre(&h, 1, 1), 0);
    EXPECT_TRUE(before.same());
}

TEST_F(Tools, CornerClicksRaiseAllThreeHexes)
{
    int three[3];
    corner(4, 4, 1, three);
    ASSERT_EQ(raise_lower_vertex(three, 3, 0), 1);
    EXPECT_EQ(cell(4, 4).elevation_pattern, 100000) << "corner 1 of the centre";
    for (int i = 1; i < 3; i++) {
        // The neighbours know the shared point by other corner numbers, so the test counts raised
        // corners instead of expecting a fixed digit.
        const WorldHexCell &c = gWorld[three[i] / 100][three[i] % 100];
        int d[7];
        unpack_pattern_digits(d, 7, c.elevation_pattern);
        int ones = 0;
        for (int k = 1; k < 7; k++)
            ones += d[k];
        EXPECT_EQ(d[0], 0);
        EXPECT_EQ(ones, 1) << "one corner of neighbour " << three[i];
    }
    // All six corners and the centre raised: the hex is flat again.
    int h = hex(4, 4);
    // Corner 1 is already up from the first click; clicking it again would raise it a second step.
    for (int k = 2; k <= 6; k++) {
        corner(4, 4, k, three);
        raise_lower_vertex(three, 3, 0);
    }
    // The centre digit is still 0, so the digits 0111111 read as the number 111111. Raising the
    // centre makes all seven 1, which normalises to 0.
    EXPECT_EQ(cell(4, 4).elevation_pattern, 111111);
    ASSERT_EQ(raise_lower_centre(&h, 1, 0), 1);
    EXPECT_EQ(cell(4, 4).elevation_pattern, 0);
}

TEST_F(Tools, PlateauRaisesCentreAndThreeCorners)
{
    ASSERT_EQ(make_plateau(4, 4), 1);
    EXPECT_EQ(cell(4, 4).elevation_pattern, 1100011) << "centre, corners N/NE, SW/NW, NW/N";
    EXPECT_EQ(cell(4, 4).height, 6);
    int nx, ny;
    // The north neighbour shares corners 6 and 1, both raised by the plateau. The south neighbour
    // shares corners 3 and 4, which stay down, so it must remain flat.
    nb(4, 4, DIR_N, &nx, &ny);
    EXPECT_NE(cell(nx, ny).elevation_pattern, 0);
    nb(4, 4, DIR_S, &nx, &ny);
    EXPECT_EQ(cell(nx, ny).elevation_pattern, 0);
}

// On the map's edge the corners toward hexes off the map are raised in the
// hexes that are on it; nothing is reported.
TEST_F(Tools, PlateauOnTheMapEdge)
{
    // Static because the hook is a plain function pointer: a lambda that captured a local counter
    // would not convert to it.
    static int boxes;
    boxes = 0;
    gMessageBoxHook = [](const char *, const char *, unsigned) { boxes++; return IDIGNORE; };
    struct Case { int x, y; } cases[] = {{4, 0}, {0, 4}, {0, 0}, {11, 11}};
    for (const Case &c : cases) {
        // Each case gets a map made anew, so a height of 6 means one step up from flat ground and
        // no earlier plateau takes part.
        init_world_cells();
        rebuild_world(nullptr, nullptr, gTileDesc);
        ASSERT_EQ(make_plateau(c.x, c.y), 1);
        EXPECT_EQ(boxes, 0) << c.x << "," << c.y << ": no assertion box";
        // The pattern is the same as in the middle of the map, including the corners that point at
        // hexes off it.
        EXPECT_EQ(cell(c.x, c.y).elevation_pattern, 1100011) << c.x << "," << c.y;
        EXPECT_EQ(cell(c.x, c.y).height, 6);
    }
    // The hook and the flag are globals that outlive this test, so both are put back for the tests
    // that follow.
    gMessageBoxHook = nullptr;
    ShuttingDown = 0;
}

TEST_F(Tools, WoodsBaseOnOpenGroundOverlayBesideARoad)
{
    ASSERT_EQ(add_woods(3, 3, 1), 1);
    // On open ground the woods replace the base tile and use no overlay, which is why removal has
    // to bring back the cell's variant tile.
    EXPECT_EQ(base_class(3, 3), TF_WOODS);
    EXPECT_EQ(count_overlays(&cell(3, 3)), 0);
    EXPECT_TRUE(cell(3, 3).features & TF_WOODS);
    ASSERT_EQ(remove_woods(3, 3, 1), 1);
    EXPECT_EQ(cell(3, 3).tile_id, cell(3, 3).variant);
    EXPECT_FALSE(cell(3, 3).features & TF_WOODS);

    // A connection tool links the anchor to the hex it is given. The anchor is set to the hex just
    // north, so the road enters (5, 5) from there.
    gConnectAnchor = hex(5, 4);
    ASSERT_EQ(add_road(5, 5, 1, 1), 1);
    ASSERT_EQ(add_woods(5, 5, 1), 1);
    // With a road in the hex the base stays clear and the woods become an overlay, so that they
    // can be removed without touching the road.
    EXPECT_EQ(base_class(5, 5), TF_CLEAR);
    EXPECT_NE(overlay_of(5, 5, TF_WOODS), nullptr);
    EXPECT_NE(overlay_of(5, 5, TF_ROAD), nullptr);
    ASSERT_EQ(remove_woods(5, 5, 1), 1);
    EXPECT_EQ(overlay_of(5, 5, TF_WOODS), nullptr);
    EXPECT_NE(overlay_of(5, 5, TF_ROAD), nullptr);
}

TEST_F(Tools, WaterMakesCoastAndFullCornersMakeWater)
{
    ASSERT_EQ(add_water(5, 5, TOOL_WATER, 1), 1);
    EXPECT_EQ(base_class(5, 5), TF_WATER);
    // The first digit says the hex itself is water, the other six that all its corners are.
    EXPECT_EQ(cell(5, 5).water_pattern, 1111111);
    for (int d = 0; d < 6; d++) {
        int nx, ny;
        nb(5, 5, d, &nx, &ny);
        EXPECT_NE(overlay_of(nx, ny, TF_COAST), nullptr) << d;
        EXPECT_TRUE(cell(nx, ny).features & TF_COAST);
        int digits[7];
        unpack_pattern_digits(digits, 7, cell(nx, ny).water_pattern);
        int set = 0;
        for (int k = 1; k < 7; k++)
            set += digits[k];
        EXPECT_EQ(set, 2) << "two shared corners";
    }
    // Water all round a hex leaves it six watery corners: a water hex.
    int nx, ny;
    nb(5, 5, DIR_S, &nx, &ny);
    int sx, sy;
    nb(nx, ny, DIR_S, &sx, &sy);
    for (int d = 0; d < 6; d++) {
        int wx, wy;
        nb(nx, ny, d, &wx, &wy);
        // The hex to the south has (5, 5) as its own northern neighbour, which is water already,
        // so only the other five are filled.
        if (wx != 5 || wy != 5)
            ASSERT_EQ(add_water(wx, wy, TOOL_WATER, 1), 1) << d;
    }
    EXPECT_EQ(base_class(nx, ny), TF_WATER);
    EXPECT_EQ(cell(nx, ny).water_pattern, 1111111);

    // Taking the water away again leaves the ground as it was.
    SetUp();
    Snapshot fresh;
    ASSERT_EQ(add_water(5, 5, TOOL_WATER, 1), 1);
    ASSERT_EQ(remove_water(5, 5, TOOL_WATER, 1), 1);
    // Direction -1 stands for the hex itself; the other six are the neighbours, which must lose
    // the coast they gained.
    for (int d = -1; d < 6; d++) {
        int wx = 5, wy = 5;
        if (d >= 0)
            nb(5, 5, d, &wx, &wy);
        EXPECT_EQ(cell(wx, wy).tile_id, cell(wx, wy).variant);
        EXPECT_EQ(count_overlays(&cell(wx, wy)), 0);
        EXPECT_EQ(cell(wx, wy).water_pattern, 0);
    }
}

TEST_F(Tools, CoastToolOnAWaterHexLeavesAllCornersAsCoast)
{
    ASSERT_EQ(add_water(5, 5, TOOL_WATER, 1), 1);
    ASSERT_EQ(remove_water(5, 5, TOOL_COAST, 1), 1);
    // The first digit dropped to 0 while the corners stayed, and 0111111 prints as 111111.
    EXPECT_EQ(cell(5, 5).water_pattern, 111111) << "no water in the hex, water at all corners";
    EXPECT_EQ(base_class(5, 5), TF_CLEAR);
    EXPECT_NE(overlay_of(5, 5, TF_COAST), nullptr);
    EXPECT_FALSE(cell(5, 5).features & TF_WATER);
}

TEST_F(Tools, CoastVertex)
{
    int three[3];
    // Corner 3 lies between the SE and S sides, so the three hexes are (4, 4) and those two
    // neighbours.
    corner(4, 4, 3, three);
    ASSERT_EQ(add_coast_vertex(three, 3, 1), 1);
    for (int h : three)
        EXPECT_NE(overlay_of(h / 100, h % 100, TF_COAST), nullptr) << h;
    ASSERT_EQ(remove_coast_vertex(three, 3, 1), 1);
    for (int h : three) {
        EXPECT_EQ(overlay_of(h / 100, h % 100, TF_COAST), nullptr) << h;
        EXPECT_EQ(gWorld[h / 100][h % 100].water_pattern, 0);
    }
}

TEST_F(Tools, CityRefusedOnHeightsAndJoinsNeighbours)
{
    int h = hex(4, 4);
    ASSERT_EQ(raise_lower_centre(&h, 1, 0), 1);
    Snapshot before;
    EXPECT_EQ(add_city(4, 4, 1), 0);
    EXPECT_TRUE(before.same());

    ASSERT_EQ(add_city(6, 6, 1), 1);
    EXPECT_EQ(base_class(6, 6), TF_CITY);
    // A town marks the hex's own digit with 3; the side digits stay 0 until something joins it.
    EXPECT_EQ(cell(6, 6).road_pattern, 3000000);
    int nx, ny;
    nb(6, 6, DIR_SE, &nx, &ny);
    ASSERT_EQ(add_city(nx, ny, 1), 1);
    // Side d is kept in digit d + 1, because digit 0 belongs to the hex itself. A link is written
    // in both hexes, in the second one under the opposite side.
    EXPECT_EQ(pattern_digit_at(cell(6, 6).road_pattern, DIR_SE + 1), 1) << "the first town sees the second";
    EXPECT_EQ(pattern_digit_at(cell(nx, ny).road_pattern, opposite_side_digit(DIR_SE + 1)), 1);
    // The new link changes the pattern, so the first town's tile must still have a road key that
    // fits it.
    EXPECT_TRUE(any_pattern_matches(tile(cell(6, 6).tile_id).road_keys, cell(6, 6).road_pattern));
    ASSERT_EQ(remove_city(nx, ny, 1), 1);
    EXPECT_EQ(cell(nx, ny).tile_id, cell(nx, ny).variant);
    EXPECT_EQ(pattern_digit_at(cell(6, 6).road_pattern, DIR_SE + 1), 0);
    EXPECT_EQ(base_class(6, 6), TF_CITY);
}

TEST_F(Tools, SwampRefusalsAndRoundTrip)
{
    int h = hex(4, 4);
    raise_lower_centre(&h, 1, 0);
    // Taken after the hex is raised, since raising it is a change of its own.
    Snapshot before;
    EXPECT_EQ(add_swamp(4, 4, 1), 0) << "no swamp on a height";
    EXPECT_EQ(remove_swamp(3, 3, 1), 0) << "no swamp to remove";
    EXPECT_TRUE(before.same());

    ASSERT_EQ(add_swamp(3, 3, 1), 1);
    EXPECT_EQ(base_class(3, 3), TF_SWAMP);
    ASSERT_EQ(add_woods(3, 3, 1), 1);
    EXPECT_NE(overlay_of(3, 3, TF_SWAMPY_WOODS), nullptr) << "woods on a swamp are swampy woods";
    // Removing the swamp first leaves woods that must turn from a swampy overlay back into a base
    // tile of their own.
    ASSERT_EQ(remove_swamp(3, 3, 1), 1);
    EXPECT_EQ(base_class(3, 3), TF_WOODS) << "the woods stay, the swamp goes";
    ASSERT_EQ(remove_woods(3, 3, 1), 1);
    EXPECT_EQ(cell(3, 3).tile_id, cell(3, 3).variant);
}

TEST_F(Tools, FortsJoinAndBecomeRuins)
{
    ASSERT_EQ(add_fort(4, 4, 1), 1);
    int nx, ny;
    nb(4, 4, DIR_NE, &nx, &ny);
    ASSERT_EQ(add_fort(nx, ny, 1), 1);
    // NE is side 1, so the link sits in digit 2: 1 for the fort, 0 for north, 1 for north-east,
    // then zeros.
    EXPECT_EQ(cell(4, 4).fort_pattern, 1010000);
    EXPECT_EQ(overlay_of(4, 4, TF_FORT)->fort_key, 1010000);
    EXPECT_EQ(pattern_digit_at(cell(nx, ny).fort_pattern, opposite_side_digit(DIR_NE + 1)), 1);

    wreck_fortifications_in_hex(hex(4, 4));
    EXPECT_EQ(overlay_of(4, 4, TF_FORT), nullptr);
    ASSERT_NE(overlay_of(4, 4, TF_RUINS), nullptr);
    // Only the first digit changes, from 1 for a fort to 2 for ruins.
    EXPECT_EQ(cell(4, 4).fort_pattern, 2010000) << "the ruins keep the link";
    EXPECT_TRUE(cell(4, 4).features & TF_RUINS);
    EXPECT_EQ(overlay_of(nx, ny, TF_FORT)->fort_key, cell(nx, ny).fort_pattern);

    ASSERT_EQ(remove_ruins(4, 4, 1), 1);
    EXPECT_EQ(count_overlays(&cell(4, 4)), 0);
    EXPECT_EQ(pattern_digit_at(cell(nx, ny).fort_pattern, opposite_side_digit(DIR_NE + 1)), 0);
    // Removing the ruins does cut the link, so the neighbour's overlay must be chosen again as a
    // fort standing alone.
    EXPECT_EQ(overlay_of(nx, ny, TF_FORT)->fort_key, 1000000);
}

TEST_F(Tools, WreckKeepsAFortWhoseRuinsTileIsMissing)
{
    std::vector<TileDesc> no_ruins;
    for (int t = 0; t < gNumTiles; t++)
        if (gTileDesc[t].features != TF_RUINS)
            no_ruins.push_back(gTileDesc[t]);
    // The pointer and the count change together, and the world is rebuilt on the shorter table
    // before anything is placed.
    gTileDesc = no_ruins.data();
    gNumTiles = (int)no_ruins.size();
    rebuild_world(nullptr, nullptr, gTileDesc);
    ASSERT_EQ(add_fort(4, 4, 1), 1);
    ASSERT_EQ(add_abatis(4, 4, 1), 1);
    wreck_fortifications_in_hex(hex(4, 4));
    EXPECT_NE(overlay_of(4, 4, TF_FORT), nullptr) << "the fort stands";
    EXPECT_EQ(overlay_of(4, 4, TF_ABATIS), nullptr) << "the abatis go";
    EXPECT_TRUE(cell(4, 4).features & TF_FORT);
}

TEST_F(Tools, AbatisPontoonAndKnoll)
{
    Snapshot before;
    EXPECT_EQ(remove_abatis(3, 3, 1), 0);
    EXPECT_EQ(add_pontoon_bridge(3, 3, 1), 0) << "a pontoon needs water to cross";
    EXPECT_EQ(remove_pontoon_bridge(3, 3, 1), 0);
    EXPECT_EQ(remove_rocky_knoll(3, 3, 1), 0);
    EXPECT_TRUE(before.same());

    ASSERT_EQ(add_abatis(3, 3, 1), 1);
    EXPECT_TRUE(cell(3, 3).features & TF_ABATIS);
    ASSERT_EQ(remove_abatis(3, 3, 1), 1);
    EXPECT_EQ(count_overlays(&cell(3, 3)), 0);

    gConnectAnchor = hex(5, 4);
    ASSERT_EQ(add_stream(5, 5, 1), 1);
    int sx, sy;
    nb(5, 5, DIR_S, &sx, &sy);
    // No anchor is set here: the link before moved it to (5, 5), so the stream runs on southward.
    ASSERT_EQ(add_stream(sx, sy, 1), 1);
    ASSERT_EQ(add_pontoon_bridge(5, 5, 1), 1);
    EXPECT_NE(overlay_of(5, 5, TF_PONTOON), nullptr);
    EXPECT_NE(overlay_of(5, 5, TF_STREAM), nullptr);
    ASSERT_EQ(remove_pontoon_bridge(5, 5, 1), 1);
    EXPECT_EQ(overlay_of(5, 5, TF_PONTOON), nullptr);
    EXPECT_NE(overlay_of(5, 5, TF_STREAM), nullptr);

    ASSERT_EQ(add_rocky_knoll(8, 6, 1), 1);
    // The overlay's reserved field tells which piece of a knoll the tile shows.
    EXPECT_EQ(overlay_of(8, 6, TF_ROCKY_KNOLL)->reserved, KNOLL_SINGLE);
    int nx, ny;
    nb(8, 6, DIR_N, &nx, &ny);
    ASSERT_EQ(add_rocky_knoll(nx, ny, 1), 1);
    // Using the tool again on a single knoll makes it the top of a larger one and puts rim pieces
    // round it.
    ASSERT_EQ(add_rocky_knoll(8, 6, 1), 1);
    EXPECT_EQ(overlay_of(8, 6, TF_ROCKY_KNOLL)->reserved, KNOLL_TOP);
    EXPECT_EQ(overlay_of(nx, ny, TF_ROCKY_KNOLL)->reserved, KNOLL_SINGLE) << "a knoll neighbour keeps its own";
    // Starts at 1 because direction 0, north, holds the knoll that keeps its own piece.
    for (int d = 1; d < 6; d++) {
        int rx, ry;
        nb(8, 6, d, &rx, &ry);
        ASSERT_NE(overlay_of(rx, ry, TF_ROCKY_KNOLL), nullptr) << d;
        EXPECT_EQ(overlay_of(rx, ry, TF_ROCKY_KNOLL)->reserved, kKnollRim[d]);
    }
}

TEST_F(Tools, AFullHexRefusesAFifthClassAndStaysUnchanged)
{
    gConnectAnchor = hex(5, 4);
    ASSERT_EQ(add_road(5, 5, 1, 1), 1);
    // The road moved the anchor to (5, 5), so it is set back for the stream to come in from the
    // north as well.
    gConnectAnchor = hex(5, 4);
    ASSERT_EQ(add_stream(5, 5, 1), 1);
    ASSERT_EQ(add_fort(5, 5, 1), 1);
    ASSERT_EQ(add_abatis(5, 5, 1), 1);
    ASSERT_EQ(count_overlays(&cell(5, 5)), 4);
    Snapshot before;
    EXPECT_EQ(add_rocky_knoll(5, 5, 1), 0);
    // Woods would need an overlay here because of the road, and a cell has only four overlay
    // places.
    EXPECT_EQ(add_woods(5, 5, 1), 0);
    gConnectAnchor = hex(5, 4);
    EXPECT_EQ(add_wall(5, 5, 1), 0);
    EXPECT_EQ(gConnectAnchor, hex(5, 4)) << "a failed link keeps the anchor";
    EXPECT_TRUE(before.same());
}

}  // namespace
