// The map click with each palette tool, and a map made with the tools that
// the game can read back and play on.
#include "editor_fixture.h"

#include <cstdio>
#include <string>

#include "data/data_paths.h"
#include "data/kaz_init.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "editor/connection_tools.h"
#include "editor/editor_context.h"
#include "screens/map_clicks.h"
#include "screens/map_drawing.h"
#include "screens/map_view.h"
#include "editor/terrain_tools.h"
#include "editor/tool_palette.h"
#include "rules/hex_geometry.h"
#include "shell/errors.h"
#include "shell/game_state.h"

namespace {

// Drives editor_tool_click the way the map window would, with the chosen tool, the hexes under the
// pointer and the last hex worked on all held in globals. Those globals carry over from click to
// click, which gives the connection tools their chains and the plateau tool its guard against
// repeats, so SetUp clears them before each test. Button 0 is the left one and usually adds;
// button 1 is the right one and usually removes.
class Clicks : public EditorMap {
protected:
    void SetUp() override
    {
        EditorMap::SetUp();
        gLastToolHex = NO_NOTHING;
        gConnectAnchor = NO_NOTHING;
        // One qualifying hex means the click is inside a hex; two would mean it is on the side
        // between them.
        gNumQual = 1;
    }
    static int click(int tool, int x, int y, int button)
    {
        gEditorTool = tool;
        // Kept in step with x and y, since a tool may read the hex from this list instead of from
        // its arguments.
        gQualHexes[0] = arr_to_hexnum(x, y);
        return editor_tool_click(0, 0, x, y, button);
    }
};

TEST_F(Clicks, ToolTableMapsButtonsBothWays)
{
    bool seen[NUM_EDITOR_TOOLS] = {};
    for (int t = 0; t < NUM_EDITOR_TOOLS; t++) {
        int b = kEditorTools[t].button;
        // The range covers the palette's tool buttons, and 1194 lies just past it.
        EXPECT_GE(b, 1148);
        EXPECT_LE(b, 1193);
        EXPECT_EQ(tool_of_button(b), t);
        EXPECT_FALSE(seen[t]);
        seen[t] = true;
    }
    EXPECT_EQ(tool_of_button(1194), -1) << "the redraw button chooses no tool";
    // The table is not in button order: tool 9 has button 1158 and tool 10 has 1157, so a tool
    // can't be worked out from its button by subtraction.
    EXPECT_EQ(kEditorTools[15].button, 1188);
    EXPECT_EQ(kEditorTools[9].button, 1158);
    EXPECT_EQ(kEditorTools[10].button, 1157);
}

TEST_F(Clicks, HeightToolNeedsOneHexOrACorner)
{
    gNumQual = 2;
    Snapshot before;
    // Set directly instead of through click(), because the refusal must come from the count of two
    // hexes.
    gEditorTool = 0;
    EXPECT_EQ(editor_tool_click(0, 0, 4, 4, 0), 0) << "between two hexes";
    gEditorTool = TOOL_COAST;
    EXPECT_EQ(editor_tool_click(0, 0, 4, 4, 0), 0);
    EXPECT_TRUE(before.same());
    gNumQual = 1;
    ASSERT_EQ(click(0, 4, 4, 0), 1);
    EXPECT_EQ(cell(4, 4).elevation_pattern, 1000000);
    // The same hex is taken twice in a row here: the height tool has no guard against repeats,
    // unlike the plateau tool.
    ASSERT_EQ(click(0, 4, 4, 1), 1);
    EXPECT_EQ(cell(4, 4).elevation_pattern, 0);
}

TEST_F(Clicks, PlateauOnceAndLowersWithTheRightButton)
{
    ASSERT_EQ(click(18, 4, 4, 0), 1);
    EXPECT_EQ(cell(4, 4).elevation_pattern, 1100011);
    EXPECT_EQ(click(18, 4, 4, 0), 0) << "the same hex twice";
    EXPECT_EQ(cell(4, 4).elevation_pattern, 1100011);
    ASSERT_EQ(click(18, 6, 6, 1), 1) << "a flat hex lowered: its corners stand above it";
    // The centre goes to -1 and normalising adds one all round, which leaves the centre at 0 and
    // six corners at 1, while the height falls from 5 to 4.
    EXPECT_EQ(cell(6, 6).elevation_pattern, 111111);
    EXPECT_EQ(cell(6, 6).height, 4);
    // Forgets the last hex, so the guard against repeats can't turn down the next click.
    gLastToolHex = NO_NOTHING;
    ASSERT_EQ(click(18, 4, 4, 1), 1);
    // Only the first digit of 1100011 goes down, so the three raised corners remain.
    EXPECT_EQ(cell(4, 4).elevation_pattern, 100011) << "the centre lowered as with the H tool";
    EXPECT_EQ(gEditorTool, 18) << "the plateau tool stays chosen";
}

TEST_F(Clicks, ConnectionToolsJoinConsecutiveClicks)
{
    // Anchoring returns 0 because the map itself has not changed yet.
    EXPECT_EQ(click(7, 4, 4, 0), 0) << "the first click anchors";
    EXPECT_EQ(gConnectAnchor, 404);
    ASSERT_EQ(click(7, 4, 5, 0), 1);
    // The anchor moved to (4, 5) with the last link and is shared by the connection tools, so
    // changing tools does not break the chain.
    ASSERT_EQ(click(15, 4, 6, 0), 1) << "the chain goes on with a major road";
    EXPECT_NE(overlay_of(4, 6, TF_MAJOR_ROAD), nullptr);
    EXPECT_EQ(pattern_digit_at(cell(4, 5).road_pattern, 0), 1);
    // The chain has gone on to (4, 6), so the anchor is set back to part the first pair.
    gConnectAnchor = 404;
    ASSERT_EQ(click(7, 4, 5, 1), 1) << "right button parts them";
    EXPECT_EQ(pattern_digit_at(cell(4, 4).road_pattern, DIR_S + 1), 0);
}

TEST_F(Clicks, SupplySourceOnlyOnTheRim)
{
    Snapshot before;
    EXPECT_EQ(click(23, 5, 5, 1), 0) << "an inner hex";
    EXPECT_TRUE(before.same());
    // Made by hand into a rim hex with a source and a value of 3, so the click has both to clear.
    cell(0, 5).map_edge = 1;
    cell(0, 5).vp_value[0] = 3;
    cell(0, 5).supply_source[0] = 1;
    EXPECT_EQ(click(23, 0, 5, 1), 1);
    EXPECT_EQ(cell(0, 5).supply_source[0], 0);
    EXPECT_EQ(cell(0, 5).vp_value[0], 0);
    // Column 0, row 5 gives hex number 0 * 100 + 5.
    EXPECT_EQ(gToolHex, 5);
}

// The border ring round the map (column or row -1) is no hex: the top row
// would otherwise wrap to hex (c-1, 99) and the label and modifier tools act
// on it.
TEST_F(Clicks, BorderRingClicksChangeNothing)
{
    struct Case {
        int tool, button;
    } cases[] = {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {17, 1}, {12, 0}, {14, 0}, {23, 1}};
    // For (4, -1) the hex number would be 4 * 100 - 1 = 399, which reads as column 3, row 99.
    const int spots[][2] = {{3, -1}, {4, -1}, {-1, 3}, {-1, -1}};
    for (const Case &c : cases)
        for (const auto &at : spots) {
            Snapshot before;
            // Reset for each click, so that a hex remembered from an earlier one can't hide a
            // failure.
            gToolHex = NO_NOTHING;
            EXPECT_EQ(click(c.tool, at[0], at[1], c.button), 0) << c.tool << " at " << at[0] << "," << at[1];
            EXPECT_EQ(gToolHex, NO_NOTHING) << c.tool << " at " << at[0] << "," << at[1];
            EXPECT_TRUE(before.same()) << c.tool;
        }
}

TEST_F(Clicks, AnEditedMapIsReadBackAndEveryHexHasItsEffects)
{
    ASSERT_EQ(click(1, 2, 2, 0), 1);      // woods
    ASSERT_EQ(click(2, 6, 6, 0), 1);      // town
    ASSERT_EQ(click(5, 9, 3, 0), 1);      // water
    ASSERT_EQ(click(12, 2, 8, 0), 1);     // swamp
    ASSERT_EQ(click(14, 8, 8, 0), 1);     // fort
    ASSERT_EQ(click(22, 3, 5, 0), 1);     // knoll
    // Only sets the anchor just south of the town; the next two clicks lay the road to (6, 8) and
    // (6, 9).
    click(7, 6, 7, 0);
    ASSERT_EQ(click(7, 6, 8, 0), 1);      // road out of town
    ASSERT_EQ(click(7, 6, 9, 0), 1);
    // Starts a new chain at (1, 1), far from the road's last hex.
    click(8, 1, 1, 0);
    ASSERT_EQ(click(8, 1, 2, 0), 1);      // stream
    ASSERT_EQ(click(8, 1, 3, 0), 1);
    ASSERT_EQ(click(21, 1, 2, 0), 1);     // pontoon on the stream
    ASSERT_EQ(click(0, 4, 9, 0), 1);      // a height
    for (int x = 0; x < gMapDesc.xsize; x++)
        for (int y = 0; y < gMapDesc.ysize; y++) {
            int list[20], n = 0;
            split_feature_bits(cell(x, y).features, list, &n);
            // Each hex must have at least one feature, and each feature an entry in the effects
            // table, or the game could not apply terrain rules there.
            ASSERT_GT(n, 0);
            for (int i = 0; i < n; i++)
                ASSERT_NE(transfx_effect_id(list[i]), NO_NOTHING) << x << "," << y;
        }

    SaveGamePath[0] = 0;
    ASSERT_EQ(write_map_hexes("edited.mhx"), 0);
    // Copies the whole array before init_world_cells wipes it, since the file is read back into
    // the same cells.
    std::vector<WorldHexCell> made(&gWorld[0][0], &gWorld[0][0] + WORLD_COLS * WORLD_ROWS);
    init_world_cells();
    ASSERT_GE(read_map_hexes("edited.mhx"), 0);
    rebuild_world(nullptr, nullptr, gTileDesc);
    for (int x = 0; x < gMapDesc.xsize; x++)
        for (int y = 0; y < gMapDesc.ysize; y++) {
            // The copy is flat, column after column, so a column's stride is WORLD_ROWS and not
            // the map's own ysize.
            const WorldHexCell &a = made[x * WORLD_ROWS + y], &b = cell(x, y);
            ASSERT_EQ(a.tile_id, b.tile_id) << x << "," << y;
            ASSERT_EQ(a.features, b.features) << x << "," << y;
            for (int k = 0; k < 4; k++)
                ASSERT_EQ(a.overlay_id[k], b.overlay_id[k]);
            ASSERT_EQ(a.road_pattern, b.road_pattern);
            ASSERT_EQ(a.water_pattern, b.water_pattern);
            ASSERT_EQ(a.stream_pattern, b.stream_pattern);
            ASSERT_EQ(a.fort_pattern, b.fort_pattern);
            ASSERT_EQ(a.elevation_pattern, b.elevation_pattern);
        }
}

// The unit tool: the right button picks the unit of the hex (of the turn
// the editor shows), the left moves the chosen unit where it may stand.
TEST_F(Clicks, UnitToolSelectsAndMovesWithinTheStackingRules)
{
    static UnitTypeRecord types[1] = {};
    types[0].id = 1, types[0].unit_class = 1, types[0].stacking_class = 1;
    // The type table is swapped for a single entry and put back at the end.
    UnitTypeRecord *saved_types = gUnitTypeTable;
    int saved_count = gNumUnitTypes;
    gUnitTypeTable = types, gNumUnitTypes = 1;
    // Static for the same reason as any state a hook without captures uses.
    static std::string boxes;
    boxes.clear();
    gMessageBoxHook = [](const char *text, const char *caption, unsigned style) {
        boxes += std::string(caption) + ": " + text + "\n";
        // The low four bits of the style hold the button set. An abort, retry, ignore box is
        // answered with Ignore so that the test runs on.
        return (style & 0xF) == MB_ABORTRETRYIGNORE ? IDIGNORE : IDOK;
    };
    alloc_unit_table(4);
    ASSERT_EQ(read_terrain_effects(VORTREL_GAME_DIR "/tables/terrfx.txt"), 0);
    gNumUnits = 0;
    // Before any unit exists the tool says why it does nothing.
    EXPECT_EQ(click(16, 3, 3, 0), 0);
    EXPECT_NE(boxes.find("no units to move yet"), std::string::npos) << boxes;
    boxes.clear();
    // Appends at gNumUnits, so ids 1000 to 1002 get indexes 0 to 2. The calls below work with the
    // indexes.
    auto put = [](int id, int side, int x, int y, int turn) {
        UnitDataRecord u = {};
        u.unit_id = id, u.side = side, u.unittype_id = 1, u.arrival_turn = turn;
        u.arrx = x, u.arry = y, u.hexnum = x * 100 + y;
        gUnitDataTable[gNumUnits++] = u;
    };
    put(1000, 0, 3, 3, 0);
    put(1001, 0, 5, 5, 0);
    put(1002, 0, 5, 5, 2);   // arrives on turn 2 in the same hex
    // The cells must count the new units before the tool can find them or judge stacking.
    rebuild_world(gUnitDataTable, gMapLabels, gTileDesc);
    EditorTurn = 0;
    CurrentUnit = 0;
    EXPECT_EQ(find_editor_unit(5, 5, 0), 1) << "layer 0: the first unit that is not the current one";
    EXPECT_EQ(find_editor_unit(5, 5, 2), 2) << "layer 2: the unit arriving then";
    EXPECT_EQ(find_editor_unit(7, 7, 2), 0) << "nothing there: the current unit";
    EXPECT_EQ(click(16, 5, 5, 1), 1);
    EXPECT_EQ(CurrentUnit, 1);
    EXPECT_EQ(CurrentUnitHex, 505);

    CurrentUnit = 0;
    // The left button moves unit 0. The refusal must leave it on 303, while the empty hex (4, 4)
    // accepts it.
    EXPECT_EQ(click(16, 5, 5, 0), 0) << "a unit of the same stacking class stands there";
    EXPECT_EQ(gUnitDataTable[0].hexnum, 303);
    EXPECT_EQ(click(16, 4, 4, 0), 1);
    EXPECT_EQ(gUnitDataTable[0].hexnum, 404);
    EXPECT_EQ(cell(4, 4).num_units, 1) << "the hexes are rebuilt";
    EXPECT_EQ(cell(3, 3).num_units, 0);
    EXPECT_EQ(click(16, 1, 0, 0), 0) << "row 0 of an odd column is no hex";
    // The moves refused above are silent; no box may have appeared since the one about having no
    // units.
    EXPECT_EQ(boxes, "");
    gMessageBoxHook = nullptr;
    // The units go first, because their type ids refer to the table about to be replaced.
    gNumUnits = 0;
    gUnitTypeTable = saved_types, gNumUnitTypes = saved_count;
}

}  // namespace
