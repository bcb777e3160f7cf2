// The hex-side tools: chains from the anchor, kinds kept, families extended,
// last sides removed, towns at the end of a road.
#include "editor_fixture.h"

#include "editor/connection_tools.h"
#include "editor/terrain_tools.h"
#include "rules/hex_geometry.h"

namespace {

// Starts each test on the editor's map without an anchor, so the first click of a chain joins
// nothing. Tests that need a fixed start write gConnectAnchor themselves, as x * 100 + y: 404 is
// hex (4,4).
class Links : public EditorMap {
protected:
    void SetUp() override
    {
        EditorMap::SetUp();
        gConnectAnchor = NO_NOTHING;
    }
    // A click as the dispatcher makes it: join when next to the anchor.
    static int click(int x, int y, int (*op)(int, int, int))
    {
        // The question has a side effect: when the hex is not next to the anchor,
        // is_next_to_anchor makes it the new anchor. The first click of a chain therefore returns
        // 0 but sets the start.
        if (!is_next_to_anchor(x, y))
            return 0;
        return op(x, y, 1);
    }
    static int side(int x, int y, int d) { return pattern_digit_at(gWorld[x][y].road_pattern, d + 1); }
};

TEST_F(Links, ChainsFollowTheAnchor)
{
    EXPECT_EQ(is_next_to_anchor(4, 4), 0);
    EXPECT_EQ(gConnectAnchor, 404);
    EXPECT_EQ(is_next_to_anchor(4, 4), 0) << "a hex is not its own neighbour";
    EXPECT_EQ(gConnectAnchor, 404);
    // Fixes the road kind at 1, so that add_road fits the three-argument form click expects. It
    // captures nothing, which lets it convert to a plain function pointer.
    auto road = [](int x, int y, int r) { return add_road(x, y, 1, r); };
    ASSERT_EQ(click(4, 5, road), 1);
    EXPECT_EQ(gConnectAnchor, 405);
    ASSERT_EQ(click(4, 6, road), 1);
    // The first digit is the kind and the six after it are the sides. Digit 4 of (4,4) faces
    // (4,5), whose digit 1 faces back, so the middle hex of the chain has both: 1100100.
    EXPECT_EQ(cell(4, 4).road_pattern, 1000100);
    EXPECT_EQ(cell(4, 5).road_pattern, 1100100);
    EXPECT_EQ(cell(4, 6).road_pattern, 1100000);
    EXPECT_TRUE(cell(4, 5).features & TF_ROAD);
    EXPECT_EQ(click(7, 7, road), 0) << "far from the anchor: a new chain";
    EXPECT_EQ(gConnectAnchor, 707);
}

TEST_F(Links, AnotherRoadKindKeepsTheFirst)
{
    gConnectAnchor = 404;
    ASSERT_EQ(add_road(4, 5, 1, 1), 1);
    // The first call moved the anchor to (4,5), so this road joins (4,5) and (5,5). Only the new
    // hex takes kind 2.
    ASSERT_EQ(add_road(5, 5, 2, 1), 1) << "a major road from (4,5) on";
    EXPECT_EQ(pattern_digit_at(cell(4, 5).road_pattern, 0), 1);
    EXPECT_TRUE(cell(4, 5).features & TF_ROAD);
    EXPECT_FALSE(cell(4, 5).features & TF_MAJOR_ROAD);
    EXPECT_EQ(pattern_digit_at(cell(5, 5).road_pattern, 0), 2);
    EXPECT_NE(overlay_of(5, 5, TF_MAJOR_ROAD), nullptr);
}

TEST_F(Links, LastSideRemoved)
{
    // One row for each kind of link. The member pointer picks the pattern to check; stream and
    // river share one field, and so do rail and unfinished rail.
    struct Case {
        const char *name;
        int (*add)(int, int, int);
        int (*remove)(int, int, int);
        int cls;
        int32_t WorldHexCell::*field;
    } cases[] = {
        {"road", [](int x, int y, int r) { return add_road(x, y, 1, r); }, remove_road, TF_ROAD, &WorldHexCell::road_pattern},
        {"stream", add_stream, remove_stream, TF_STREAM, &WorldHexCell::stream_pattern},
        {"river", add_river, remove_river, TF_RIVER, &WorldHexCell::stream_pattern},
        {"wall", add_wall, remove_wall, TF_WALL, &WorldHexCell::wall_pattern},
        {"rail", add_rail, remove_rail, TF_RAIL, &WorldHexCell::rail_pattern},
        {"unfinished rail", add_unfinished_rail, remove_unfinished_rail, TF_UNFINISHED_RAIL, &WorldHexCell::rail_pattern},
    };
    for (const Case &c : cases) {
        // Called again by hand so that each kind starts on a fresh map, since kinds that share a
        // pattern field would otherwise meet.
        SetUp();
        Snapshot fresh;
        gConnectAnchor = 606;
        ASSERT_EQ(c.add(6, 7, 1), 1) << c.name;
        EXPECT_NE(overlay_of(6, 7, c.cls), nullptr) << c.name;
        EXPECT_NE(overlay_of(6, 6, c.cls), nullptr) << c.name;
        // Adding moved the anchor to (6,7), so it has to go back before the same side can be
        // removed.
        gConnectAnchor = 606;
        ASSERT_EQ(c.remove(6, 7, 1), 1) << c.name;
        for (int y = 6; y <= 7; y++) {
            EXPECT_EQ(overlay_of(6, y, c.cls), nullptr) << c.name;
            EXPECT_EQ(cell(6, y).features & c.cls, 0) << c.name;
            EXPECT_EQ(cell(6, y).tile_id, cell(6, y).variant) << c.name;
            // The link used digit 4 of (6,6) and digit 1 of (6,7). The sum is 0 only when both
            // digits are cleared.
            EXPECT_EQ(pattern_digit_at(cell(6, y).*c.field, 4) + pattern_digit_at(cell(6, y).*c.field, 1), 0);
        }
    }
}

TEST_F(Links, StreamIntoARiverExtendsTheRiver)
{
    gConnectAnchor = 404;
    ASSERT_EQ(add_river(4, 5, 1), 1);
    ASSERT_EQ(add_stream(4, 6, 1), 1);
    EXPECT_EQ(pattern_digit_at(cell(4, 5).stream_pattern, 0), 2);
    // Kind 2 is the river. The stream to (4,6) only adds digit 4 to it, and the stream overlay
    // appears on the far hex alone.
    EXPECT_EQ(cell(4, 5).stream_pattern, 2100100);
    EXPECT_EQ(overlay_of(4, 5, TF_STREAM), nullptr);
    EXPECT_NE(overlay_of(4, 6, TF_STREAM), nullptr);
    gConnectAnchor = 404;
    ASSERT_EQ(add_rail(4, 5, 1), 1);
    ASSERT_EQ(add_unfinished_rail(5, 5, 1), 1) << "the rail is extended, not a second family";
    EXPECT_EQ(pattern_digit_at(cell(4, 5).rail_pattern, 0), 1);
    EXPECT_EQ(overlay_of(4, 5, TF_UNFINISHED_RAIL), nullptr);
}

TEST_F(Links, RoadsIntoTowns)
{
    ASSERT_EQ(add_city(6, 6, 1), 1);
    int town = cell(6, 6).tile_id;
    gConnectAnchor = 606;
    ASSERT_EQ(add_road(6, 7, 1, 1), 1);
    EXPECT_NE(cell(6, 6).tile_id, town) << "the town takes the road";
    // The town's pattern has kind 3 with the side towards (6,7) set.
    EXPECT_EQ(cell(6, 6).road_pattern, 3000100);
    EXPECT_TRUE(any_pattern_matches(tile(cell(6, 6).tile_id).road_keys, cell(6, 6).road_pattern));
    const TileDesc *road = overlay_of(6, 7, TF_ROAD);
    ASSERT_NE(road, nullptr);
    // Digit 1 is the side of (6,7) that faces the town. It holds 3 here, where a plain road would
    // have 1.
    int into_town[7] = {5, 3, 0, 0, 0, 0, 0};
    EXPECT_TRUE(any_pattern_matches_digits(road->road_keys, into_town));

    int nx, ny;
    neighbour_xy(6, 6, &nx, &ny, DIR_NE);
    ASSERT_EQ(add_city(nx, ny, 1), 1);
    int a = cell(6, 6).tile_id, b = cell(nx, ny).tile_id;
    int ra = cell(6, 6).road_pattern, rb = cell(nx, ny).road_pattern;
    gConnectAnchor = 606;
    // Between two adjacent towns the call returns 1 but changes neither tile nor pattern, so the
    // result does not tell whether a road was removed.
    ASSERT_EQ(remove_road(nx, ny, 1), 1);
    EXPECT_EQ(cell(6, 6).tile_id, a);
    EXPECT_EQ(cell(nx, ny).tile_id, b);
    EXPECT_EQ(cell(6, 6).road_pattern, ra);
    EXPECT_EQ(cell(nx, ny).road_pattern, rb);
}

TEST_F(Links, WoodsStayOnTopOfANewRoad)
{
    ASSERT_EQ(add_woods(4, 5, 1), 1);
    ASSERT_EQ(base_class(4, 5), TF_WOODS);
    gConnectAnchor = 404;
    ASSERT_EQ(add_road(4, 5, 1, 1), 1);
    // The road needs clear ground, so the woods move from the base tile to an overlay. Removing
    // the last road side reverses this and leaves no overlay behind.
    EXPECT_EQ(base_class(4, 5), TF_CLEAR);
    EXPECT_NE(overlay_of(4, 5, TF_WOODS), nullptr);
    EXPECT_NE(overlay_of(4, 5, TF_ROAD), nullptr);
    EXPECT_EQ(cell(4, 5).features, TF_CLEAR | TF_ROAD | TF_WOODS);
    gConnectAnchor = 404;
    ASSERT_EQ(remove_road(4, 5, 1), 1);
    EXPECT_EQ(base_class(4, 5), TF_WOODS) << "no road left: woods on the ground again";
    EXPECT_EQ(count_overlays(&cell(4, 5)), 0);
}

}  // namespace
