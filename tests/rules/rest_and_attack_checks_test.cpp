// Rest, dig-in and resupply; the attack checks before an order is posted;
// the combat report's after totals by the report option.
#include <cstring>

#include <gtest/gtest.h>

#include <vector>

#include "board/combat_helpers.h"
#include "combat_fixture.h"
#include "data/turn_time.h"
#include "data/kaz_init.h"
#include "rules/attack_orders.h"
#include "rules/combat_drivers.h"
#include "rules/combat_report.h"
#include "rules/hex_occupancy.h"
#include "rules/move_area.h"
#include "rules/rest_dig_in.h"
#include "screens/ui_messages.h"
#include "screens/ui_windows.h"
#include "screens/unit_panels.h"
#include "screens/unit_cycle.h"
#include "shell/message_texts.h"
#include "shell/config.h"

namespace {

class RestAndChecks : public ::testing::Test {
protected:
    // The game's own message texts, from the resources linked in.
    static void SetUpTestSuite()
    {
        ResourceModule = GetModuleHandleA(nullptr);
        load_string_table();
    }
    void SetUp() override
    {
        make_combat_world(11);
        gNumTurnSlots = 2;
        gTurnTimeTable[0].time_class = 0;
        gTurnTimeTable[1].time_class = 1;
        TimeOfDaySlot = 0;
    }
    void TearDown() override
    {
        gCombatLogHook = nullptr;
        attack_executing = 0;
    }
    int box_count_with(const char *part)
    {
        int n = 0;
        for (const ShownBox &b : gShownBoxes)
            if (b.text.find(part) != std::string::npos)
                n++;
        return n;
    }
};

}  // namespace

// A unit that spent a point may not rest (entry 165); with none left, 164;
// routed or dug in, refused without a message.
TEST_F(RestAndChecks, RestAndDigInTests)
{
    int u = add_combat_unit(0, T_INFANTRY, W_RIFLE, 5, 5);
    EXPECT_EQ(check_can_rest(u), 1);
    gUnitDataTable[u].move_points = 5;
    EXPECT_EQ(check_can_rest(u), 0);
    EXPECT_EQ(box_count_with("only so much time in a day"), 1);
    gUnitDataTable[u].move_points = 0;
    EXPECT_EQ(check_can_rest(u), 0);
    EXPECT_EQ(box_count_with("lack the strength to obey"), 1);
    gShownBoxes.clear();
    gUnitDataTable[u].move_points = 6;
    gUnitDataTable[u].dug_in = 1;
    EXPECT_EQ(check_can_dig_in(u), 0);
    gUnitDataTable[u].dug_in = 0;
    gUnitDataTable[u].state = 2;
    EXPECT_EQ(check_can_dig_in(u), 0);
    EXPECT_EQ(check_can_rest(u), 0);
    EXPECT_TRUE(gShownBoxes.empty());
    // In the editor a unit digs in whatever its points.
    gUnitDataTable[u].state = 0;
    gUnitDataTable[u].move_points = 2;
    gEditMode = 1;
    EXPECT_EQ(can_dig_in(u), 1);
    gEditMode = 0;
}

// Resupply: over-supply below full gives and costs full supply; two enemy
// hexes around cap it at half; three give none and cost nothing; an
// over-supplied unit costs nothing.
TEST_F(RestAndChecks, Resupply)
{
    int u = add_combat_unit(0, T_INFANTRY, W_RIFLE, 5, 5);
    gUnitDataTable[u].supply = 4;
    int strength = unit_effective_strength(u);
    EXPECT_EQ(resupply_cost(u, RESUPPLY_OVER), 2 * strength * (10 - 4) / 10);
    int before = gBattleInfo.supply[0];
    int history = gUnitDataTable[u].morale_history;
    int cost = resupply_unit(u, RESUPPLY_OVER);
    EXPECT_EQ(gUnitDataTable[u].supply, 10);
    EXPECT_EQ(gBattleInfo.supply[0], before - cost);
    EXPECT_NE(gUnitDataTable[u].morale_history, history);
    gUnitDataTable[u].supply = 12;
    EXPECT_EQ(resupply_cost(u, RESUPPLY_OVER), 0);
    gUnitDataTable[u].supply = 2;
    add_combat_unit(1, T_INFANTRY, W_RIFLE, 5, 4);
    add_combat_unit(1, T_INFANTRY, W_RIFLE, 5, 6);
    apply_resupply(u, RESUPPLY_FULL);
    EXPECT_EQ(gUnitDataTable[u].supply, 5);
    int nx, ny;
    neighbour_xy(5, 5, &nx, &ny, DIR_NE);
    add_combat_unit(1, T_INFANTRY, W_RIFLE, nx, ny);
    gUnitDataTable[u].supply = 2;
    EXPECT_EQ(resupply_cost(u, RESUPPLY_FULL), 0);
    apply_resupply(u, RESUPPLY_FULL);
    EXPECT_EQ(gUnitDataTable[u].supply, 2);
}

// The R order rests an unmoved unit: its points are spent and the rest
// event is recorded; a moved unit is left alone.
TEST_F(RestAndChecks, RestOrder)
{
    int u = add_combat_unit(0, T_INFANTRY, W_RIFLE, 5, 5);
    int moved = add_combat_unit(0, T_INFANTRY, W_RIFLE, 8, 8);
    gUnitDataTable[moved].move_points = 3;
    post_order(build_rest_order(u, RESUPPLY_NONE, 1, 1));
    post_order(build_rest_order(moved, RESUPPLY_NONE, 1, 1));
    flush_orders();
    EXPECT_EQ(gUnitDataTable[u].move_points, 0);
    EXPECT_EQ(gUnitDataTable[moved].move_points, 3);
}

// Engineers on a stream build a pontoon bridge and leave play.
TEST_F(RestAndChecks, EngineersBridgeAStream)
{
    set_unit_type(T_WAGON, 2, 6, 0, 0, 0, 2);
    int other = add_combat_unit(0, T_INFANTRY, W_RIFLE, 9, 9);
    int e = add_combat_unit(0, T_WAGON, W_RIFLE, 5, 5);
    // The works choose real tiles: open ground, a stream and a pontoon, and
    // feature words for the stream hex with and without its bridge.
    std::vector<TileDesc> tiles(3);
    for (TileDesc &t : tiles) {
        t.elevation_key = t.water_key = t.wall_key = t.fort_key = 9999999;
        for (int k = 0; k < 4; k++)
            t.road_keys[k] = t.stream_keys[k] = t.rail_keys[k] = 9999999;
    }
    tiles[0].id = 1, tiles[0].features = F_CLEAR;
    tiles[1].id = 601, tiles[1].features = FEATURE_STREAM, tiles[1].overlay = 1;
    tiles[2].id = 1741, tiles[2].features = FEATURE_PONTOON_BRIDGE, tiles[2].overlay = 1;
    TransFxRecord fx[] = {{F_CLEAR, 1, 1, 0}, {F_RIVER, 5, 5, 0}, {FEATURE_STREAM, 5, 5, 0},
                          {F_CLEAR | FEATURE_STREAM, 0, 1, 0}, {F_ROAD, 8, 8, 0},
                          {FEATURE_PONTOON_BRIDGE, 1, 1, 0},
                          {F_CLEAR | FEATURE_STREAM | FEATURE_PONTOON_BRIDGE, 0, 1, 0}, {F_WOODS, 2, 2, 1}};
    gTransFX = fx;
    gNumTransFX = 8;
    gTileDesc = tiles.data();
    gNumTiles = 3;
    gWorld[5][5].tile_id = 1;
    gWorld[5][5].stream_pattern = 1100100;
    gWorld[5][5].overlay_id[0] = 601;
    gWorld[5][5].overlay_index[0] = 1;
    for (int k = 1; k < 4; k++)
        gWorld[5][5].overlay_id[k] = NO_NOTHING;
    gWorld[5][5].features |= FEATURE_STREAM;
    // One corps with one brigade holding both units, so that they are in
    // the side's cycle list.
    static OrgRecord orgs[2];
    memset(orgs, 0, sizeof orgs);
    orgs[0].org_id = 1;
    orgs[0].org_level = ORG_CORPS;
    orgs[1].org_id = 2;
    orgs[1].org_level = BRIGADE;
    orgs[1].corps_id = 1;
    gOrgTable = orgs;
    gNumOrgs = 2;
    gUnitDataTable[other].org_addr = gUnitDataTable[e].org_addr = 1;
    gUnitDataTable[other].org_id = gUnitDataTable[e].org_id = 2;
    CurrentPlayer = 0;
    build_unit_cycle_list(0);
    EXPECT_EQ(engineering_work_kind(e), 0);
    EXPECT_NE(check_can_dig_in(e), 0);
    post_order(build_dig_in_order(e, RESUPPLY_NONE, 1, 1));
    flush_orders();
    EXPECT_EQ(gNumUnits, 1);
    EXPECT_NE(gWorld[5][5].features & FEATURE_PONTOON_BRIDGE, 0);
    EXPECT_EQ(CurrentUnit, other);
    // A second party takes the bridge up again: a work that leaves the
    // engineers in play, shown for 300 ms.
    int e2 = add_combat_unit(0, T_WAGON, W_RIFLE, 5, 5);
    gUnitDataTable[e2].org_addr = 1;
    gUnitDataTable[e2].org_id = 2;
    ASSERT_EQ(engineering_work_kind(e2), 1);
    DWORD before = gFixtureTicks;
    engineers_fortify_hex(e2);
    EXPECT_EQ(gWorld[5][5].features & FEATURE_PONTOON_BRIDGE, 0);
    EXPECT_GE(gFixtureTicks - before, 300u);
    EXPECT_EQ(gUnitDataTable[e2].move_points, 0);
    gTileDesc = nullptr;
    gNumTiles = 0;
    gTransFX = gFixtureTransFx;
    gNumTransFX = 4;
}

// At night every attack is refused with 13 before any other test; a
// limbered gun is refused with 10 and no message.
TEST_F(RestAndChecks, AttackChecksNightAndFormation)
{
    int gun = add_combat_unit(0, T_ARTILLERY, W_GUN, 3, 3);
    int foot = add_combat_unit(0, T_INFANTRY, W_MUSKET, 8, 8);
    add_combat_unit(1, T_INFANTRY, W_RIFLE, 3, 6);
    int target = add_combat_unit(1, T_INFANTRY, W_RIFLE, 8, 9);
    int hex = 306;
    TimeOfDaySlot = 1;
    EXPECT_EQ(check_ranged_attack(gun, &hex), 13);
    static int path[MOVE_PATH_ROOM];
    int steps = 0, cost = 0;
    charge_flag = 1;
    EXPECT_EQ(check_melee_attack(foot, gUnitDataTable[target].hexnum, &steps, path, &cost), 13);
    EXPECT_EQ(charge_flag, 0);
    TimeOfDaySlot = 0;
    gUnitDataTable[gun].formation = 0;
    gShownBoxes.clear();
    EXPECT_EQ(check_ranged_attack(gun, &hex), 10);
    show_attack_refusal(10);
    EXPECT_TRUE(gShownBoxes.empty());
    // Out of range.
    gUnitDataTable[gun].formation = 1;
    hex = 1515;
    EXPECT_EQ(check_ranged_attack(gun, &hex), 11);
}

// A charge needs two supply points: with one it is refused with 6 and the
// toggle cleared; an assault with one point goes ahead.
TEST_F(RestAndChecks, ChargeNeedsTwoSupply)
{
    int foot = add_combat_unit(0, T_INFANTRY, W_MUSKET, 8, 8);
    int target = add_combat_unit(1, T_INFANTRY, W_RIFLE, 8, 9);
    // A fresh brigade against a handful of men: the morale checks let it
    // attack and charge, so only the supply can refuse.
    UnitDataRecord &f = gUnitDataTable[foot];
    f.morale = f.organization = f.health = 100;
    f.men = 2000;
    gUnitDataTable[target].men = 50;
    f.supply = 1;
    static int path[MOVE_PATH_ROOM];
    int steps = 0, cost = 0;
    charge_flag = 1;
    int r = check_melee_attack(foot, gUnitDataTable[target].hexnum, &steps, path, &cost);
    EXPECT_EQ(r, 6);
    EXPECT_EQ(charge_flag, 0);
    f.supply = 2;
    charge_flag = 1;
    EXPECT_EQ(check_melee_attack(foot, gUnitDataTable[target].hexnum, &steps, path, &cost), 0);
    EXPECT_EQ(charge_flag, 1);
    f.supply = 1;
    charge_flag = 0;
    r = check_melee_attack(foot, gUnitDataTable[target].hexnum, &steps, path, &cost);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(path[steps - 1], gUnitDataTable[target].hexnum);
}

// The outward approach search ends on a ring of friendly single-unit hexes.
TEST_F(RestAndChecks, ApproachSearchIsBounded)
{
    int u = add_combat_unit(0, T_INFANTRY, W_RIFLE, 10, 10);
    for (int x = 0; x < 20; x++)
        for (int y = 0; y < 20; y++)
            if (gWorld[x][y].num_units == 0 && is_valid_hex(x, y)) {
                add_combat_unit(0, T_INFANTRY, W_RIFLE, x, y);
                add_combat_unit(0, T_CAVALRY, W_RIFLE, x, y);
            }
    EXPECT_EQ(find_approach_hex(u, 1010, 1009, 0), -1);
}

// The report's after totals: none with the option at 0, filled with 1.
TEST_F(RestAndChecks, ReportTotalsByOption)
{
    for (int option = 0; option <= 1; option++) {
        make_combat_world(5);
        GameOptions.after_combat_report = (uint8_t)option;
        int a = add_combat_unit(0, T_INFANTRY, W_RIFLE, 5, 5);
        int d = add_combat_unit(1, T_INFANTRY, W_RIFLE, 5, 6);
        attack_executing = 1;
        do_the_combat_adjacent_fire(a, 505, 506);
        attack_executing = 0;
        EXPECT_GT(combat_report[CREP_ATT_BEFORE], 0);
        EXPECT_GT(combat_report[CREP_DEF_BEFORE], 0);
        if (option == 0) {
            EXPECT_EQ(combat_report[CREP_ATT_AFTER], 0);
            EXPECT_EQ(combat_report[CREP_DEF_AFTER], 0);
        } else {
            EXPECT_GT(combat_report[CREP_ATT_AFTER], 0);
            EXPECT_EQ(combat_report[CREP_DEF_AFTER], combat_strength_of(d));
        }
    }
}

// The two-unit questions take the boxes' own answers: "Both Units" (2347)
// fires at both, "Just Artillery" (2345) at one; the sharpshooters'
// "Just Artillery" (2345) harasses one, "Just Combat" (2346) both.
TEST_F(RestAndChecks, TwoUnitQuestionsTakeTheBoxAnswers)
{
    struct Case {
        bool ranged;
        int answer;
        int fire_at_both;
    } cases[] = {{true, 2347, 1}, {true, 2345, 0}, {false, 2345, 0}, {false, 2346, 1}};
    for (const Case &c : cases) {
        make_combat_world(11);
        int hex;
        int a;
        if (c.ranged) {
            a = add_combat_unit(0, T_ARTILLERY, W_GUN, 3, 3);
            hex = 306;
        } else {
            a = add_combat_unit(0, T_CAVALRY, W_RIFLE, 3, 5);
            hex = 306;
        }
        add_combat_unit(1, T_INFANTRY, W_RIFLE, 3, 6);
        add_combat_unit(1, T_CAVALRY, W_RIFLE, 3, 6);
        CurrentPlayer = 0;
        CurrentUnit = a;
        g_fire_at_both = 1 - c.fire_at_both;
        gShownBoxes.clear();
        gBoxAnswers.clear();
        gBoxAnswers.push_back(c.answer);
        if (c.ranged) {
            EXPECT_EQ(check_ranged_attack(a, &hex), 0);
        } else {
            static int path[MOVE_PATH_ROOM];
            int steps = 0, cost = 0;
            check_melee_attack(a, hex, &steps, path, &cost);
        }
        EXPECT_EQ(box_count_with(c.ranged ? "fish in a barrel" : "sharpshooters harass"), 1) << c.answer;
        EXPECT_EQ(g_fire_at_both, c.fire_at_both) << c.ranged << " " << c.answer;
    }
}

// The refusals of rest, dig-in and attack show their message-table entries.
TEST_F(RestAndChecks, RefusalsShowTheirTableEntries)
{
    const int entries[] = {162, 163, 164, 165, 38, 39, 40, 41, 43, 187};
    char *saved[10];
    static char marks[10][32];
    for (int i = 0; i < 10; i++) {
        saved[i] = MessageText[entries[i]];
        snprintf(marks[i], sizeof marks[i], "table entry %d", entries[i]);
        MessageText[entries[i]] = marks[i];
    }
    int u = add_combat_unit(0, T_INFANTRY, W_RIFLE, 5, 5);
    gUnitDataTable[u].move_points = 5;
    check_can_rest(u);
    gUnitDataTable[u].move_points = 0;
    check_can_rest(u);
    gUnitDataTable[u].move_points = 6;
    // Woods that cannot be dug in.
    for (int c = 0; c < NUM_TERRAIN_UNIT_CLASSES; c++)
        for (int f = 0; f < NUM_FORMATIONS; f++)
            gTerrFX[2][c][f].dig_in_allowed = 0;
    gWorld[5][5].features = F_WOODS;
    check_can_dig_in(u);
    gWorld[5][5].features = F_CLEAR;
    set_unit_type(T_WAGON, 2, 6, 0, 0, 0, 2);
    int e = add_combat_unit(0, T_WAGON, W_RIFLE, 8, 8);
    gWorld[8][8].features = F_WOODS;
    check_engineers_can_fortify(e);
    for (int reason : {1, 2, 3, 6, 7, 13})
        show_attack_refusal(reason);
    for (int i = 0; i < 10; i++) {
        EXPECT_EQ(box_count_with(marks[i]), 1) << entries[i];
        MessageText[entries[i]] = saved[i];
    }
}

namespace {
int gBarRefreshes;
LRESULT CALLBACK bar_proc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == UM_REFRESH_PANEL)
        gBarRefreshes++;
    return DefWindowProcA(w, m, wp, lp);
}
}  // namespace

// A rest and a dig-in tell button bar 1 to refresh its panel.
TEST_F(RestAndChecks, RestAndDigInRefreshButtonBar1)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = bar_proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "RestBarProbe";
    RegisterClassA(&wc);
    HWND bar = CreateWindowA("RestBarProbe", "", 0, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(bar, nullptr);
    HWND saved = hwndButtonBar1;
    hwndButtonBar1 = bar;
    int u = add_combat_unit(0, T_INFANTRY, W_RIFLE, 5, 5);
    gBarRefreshes = 0;
    apply_rest(u, RESUPPLY_NONE);
    EXPECT_EQ(gBarRefreshes, 1);
    // The dig-in's own refresh comes on top of the selection's.
    gBarRefreshes = 0;
    select_and_show_unit(-1, u);
    int by_selection = gBarRefreshes;
    gBarRefreshes = 0;
    gUnitDataTable[u].move_points = 6;
    apply_dig_in(u, RESUPPLY_NONE);
    EXPECT_EQ(gBarRefreshes, by_selection + 1);
    hwndButtonBar1 = saved;
    DestroyWindow(bar);
}
