// The battle screen on the small sample battle: map clicks as a table of
// cases, the unit cycle list, the panel toggles, hints, the caption and the
// combat report's rows, and the rules the unit panels show.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "TOLV/main_window.h"
#include "TOLV/program.h"
#include "ai/ai_execute.h"
#include "ai/ai_orders.h"
#include "board/board_outside.h"
#include "board/board_tables.h"
#include "board/combat_helpers.h"
#include "data/battle_info.h"
#include "data/campaign_files.h"
#include "data/kaz_init.h"
#include "data/scenario_loading.h"
#include "data/terrain_tables.h"
#include "data/text_tables.h"
#include "data/turn_time.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "editor/order_of_battle.h"
#include "editor/editor_context.h"
#include "editor/placing_state.h"
#include "editor/terrain_patterns.h"
#include "editor/terrain_works.h"
#include "modem/modem_game.h"
#include "rules/commanders.h"
#include "res/resource.h"
#include "rules/formula_lookups.h"
#include "rules/hex_geometry.h"
#include "rules/move_area.h"
#include "rules/order_bus.h"
#include "rules/spotting.h"
#include "screens/battle_pictures.h"
#include "screens/button_bars.h"
#include "screens/combat_report.h"
#include "screens/map_clicks.h"
#include "screens/map_drawing.h"
#include "screens/map_view.h"
#include "screens/overview_windows.h"
#include "screens/message_bar.h"
#include "screens/scenario_description.h"
#include "screens/screen_windows.h"
#include "screens/turn_display.h"
#include "screens/ui_messages.h"
#include "screens/unit_cycle.h"
#include "editor/leader_portraits.h"
#include "screens/unit_info_drawing.h"
#include "screens/unit_panels.h"
#include "screens/view_origin.h"
#include "shell/box_script.h"
#include "shell/config.h"
#include "shell/fonts.h"
#include "shell/game_state.h"
#include "shell/hex_terrain_graphics.h"
#include "shell/message_texts.h"
#include "shell/pcx.h"
#include "shell/phases.h"
#include "shell/palette.h"
#include "shell/pictures.h"
#include "support/window_picture.h"
#include "shell/screen_buffers.h"
#include "shell/palette.h"
#include "shell/surfaces.h"
#include "shell/tile_geometry.h"
#include "shell/unit_sprites.h"

namespace {

uint32_t fixed_clock() { return 4711; }

// The first turn slot of a time class (0 day, 1 night), or -1.
int first_turn_slot_of_class(int time_class)
{
    for (int i = 0; i < gNumTurnSlots; i++)
        if (gTurnTimeTable[i].time_class == time_class)
            return i;
    return -1;
}

void move_unit_record(int unit, int hex)
{
    UnitDataRecord &u = gUnitDataTable[unit];
    WorldHexCell &from = gWorld[u.hexnum / 100][u.hexnum % 100];
    for (int k = 0; k < from.num_units; k++)
        if (from.units[k] == unit) {
            for (int j = k; j + 1 < from.num_units; j++)
                from.units[j] = from.units[j + 1];
            from.num_units--;
            break;
        }
    WorldHexCell &to = gWorld[hex / 100][hex % 100];
    to.units[to.num_units++] = unit;
    u.hexnum = hex;
    u.arrx = hex / 100;
    u.arry = hex % 100;
}

class BattleScreen : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        install_box_script();
        FILE *f = fopen("tarnwick.ini", "wt");
        ASSERT_NE(f, nullptr);
        fputs("[main]\nTablePath=D:\\game\\tables\\\nScenarioPath=D:\\game\\scenario\\\n"
              "CampaignPath=D:\\game\\campaign\\\nSaveGamePath=D:\\game\\savegame\\\n",
              f);
        fclose(f);
        strcpy(GamePath, "D:\\game\\");
        CopyFileA(VORTREL_GAME_DIR "/aiprefs.txt", "aiprefs.txt", FALSE);
        kaz_init();
    }

    int own = -1;      // a unit of the side to move that can move
    int own_hex = -1;
    int empty_hex = -1;   // an empty neighbour it may move into
    int enemy = -1;

    void SetUp() override
    {
        install_box_script();
        gOrderClockHook = fixed_clock;
        gLoadEndPhaseHook = nullptr;
        gEditMode = 0;
        GameType = 6;
        HumanSide = 0;
        CurrentPhase = PHASE_BATTLE_FIRST_HALF;
        load_scenario("ashford.nsc");
        // The opening phase's banner is the only box of a clean load.
        for (const ShownBox &b : gShownBoxes)
            if (b.text.find("Prepare to issue orders.") == std::string::npos)
                ADD_FAILURE() << b.caption << ": " << b.text;
        ASSERT_GT(gNumUnits, 0);
        install_box_script();
        AutoPlay = 0;
        modem_game = 0;
        HumanSide = CurrentPlayer;
        CurrentPhase = CurrentPlayer ? 929 : 928;
        GameOptions.FOW = 1;
        GameOptions.LOS = 0;
        GameOptions.auto_select = 0;
        gRemoteClick = 0;
        gPlacingActive = 0;
        reset_order_ring();
        drop_undo_chance();
        dispatch_busy = 0;
        for (int u = 0; u < gNumUnits && own < 0; u++) {
            const UnitDataRecord &r = gUnitDataTable[u];
            if (r.side != CurrentPlayer || r.arrival_turn != 0 || r.state != 0 || r.move_points < 4)
                continue;
            for (int d = 0; d < 6; d++) {
                int nx, ny;
                if (!neighbour_xy(r.hexnum / 100, r.hexnum % 100, &nx, &ny, d) || !is_valid_hex(nx, ny))
                    continue;
                if (gWorld[nx][ny].num_units != 0)
                    continue;
                int moved = 0;
                if (check_move_to_hex(u, nx * 100 + ny, 0, 0, 0, &moved, 0)) {
                    own = u;
                    own_hex = r.hexnum;
                    empty_hex = nx * 100 + ny;
                    break;
                }
            }
        }
        ASSERT_GE(own, 0) << "no movable unit with an empty neighbour";
        for (int u = 0; u < gNumUnits; u++)
            if (gUnitDataTable[u].side != CurrentPlayer && gUnitDataTable[u].arrival_turn == 0) {
                enemy = u;
                break;
            }
        ASSERT_GE(enemy, 0);
        CurrentUnit = -1;
        EnemyUnit = -1;
        CurrentUnitHex = EnemyUnitHex = -1;
    }

    void TearDown() override
    {
        gRemoteClick = 0;
        gOrderClockHook = nullptr;
    }

    static void remote_left(int hex)
    {
        gRemoteClick = 1;
        gRemoteClickHex = hex;
        map_left_click(0);
        gRemoteClick = 0;
    }

    static void remote_right(int hex)
    {
        gRemoteClick = 1;
        gRemoteClickHex = hex;
        map_right_click(0);
        gRemoteClick = 0;
    }
};

TEST_F(BattleScreen, ClicksSelectMoveUndoAttackAndRefuse)
{
    // Right click on an own unit selects it.
    remote_right(own_hex);
    ASSERT_EQ(own, CurrentUnit);
    EXPECT_EQ(own_hex, CurrentUnitHex);
    EXPECT_EQ(0, order_ring_count());

    // A click on the current unit's own hex neither moves nor attacks.
    remote_left(own_hex);
    EXPECT_EQ(0, order_ring_count());
    EXPECT_EQ(0, undo_available);

    // A left click on an empty hex posts a tentative move; undo takes it back.
    remote_left(empty_hex);
    ASSERT_EQ(1, order_ring_count());
    EXPECT_EQ(1, undo_available);
    EXPECT_EQ('M', pending_order.letter);
    EXPECT_EQ(ECHO_TENTATIVE, pending_order.echo);
    EXPECT_EQ(empty_hex, pending_order.payload[1]);
    dispatch_orders();
    EXPECT_EQ(empty_hex, gUnitDataTable[own].hexnum);
    undo_last_order();
    dispatch_orders();
    EXPECT_EQ(own_hex, gUnitDataTable[own].hexnum);

    // Refused: a unit without movement points posts nothing.
    reset_order_ring();
    drop_undo_chance();
    CurrentUnitHex = own_hex;
    int points = gUnitDataTable[own].move_points;
    gUnitDataTable[own].move_points = 0;
    remote_left(empty_hex);
    EXPECT_EQ(0, order_ring_count());
    gUnitDataTable[own].move_points = points;

    // A seen enemy in the neighbouring hex is attacked.
    move_unit_record(enemy, empty_hex);
    gUnitDataTable[enemy].spotted = 1;
    remote_left(empty_hex);
    ASSERT_GE(order_ring_count(), 1);
    OrderRecord last = {};
    while (!order_ring_empty())
        order_ring_get(&last);
    EXPECT_EQ('A', last.letter);
    EXPECT_EQ(weapon_range_of(own) >= 2 ? 0 : (weapon_range_of(own) == 1 ? 1 : 2), last.payload[2]);

    // Right click on the seen enemy makes it the enemy unit.
    remote_right(empty_hex);
    EXPECT_EQ(enemy, EnemyUnit);
    EXPECT_EQ(empty_hex, EnemyUnitHex);
    // A hidden enemy is never picked.
    gUnitDataTable[enemy].spotted = 0;
    EnemyUnit = -1;
    remote_right(empty_hex);
    EXPECT_EQ(-1, EnemyUnit);

    // A peer's click outside the map is refused without a look at the grid.
    reset_order_ring();
    remote_left(99 * 100 + 99);
    remote_left(-5);
    remote_right(123456);
    EXPECT_EQ(0, order_ring_count());
    EXPECT_EQ(own, CurrentUnit);
}

TEST_F(BattleScreen, RightClicksOnAStackTakeItsUnitsInTurnAndASingleUnitFlipsItsRange)
{
    int second = -1;
    for (int u = 0; u < gNumUnits && second < 0; u++)
        if (u != own && gUnitDataTable[u].side == CurrentPlayer && gUnitDataTable[u].arrival_turn == 0)
            second = u;
    ASSERT_GE(second, 0);
    remote_right(own_hex);
    ASSERT_EQ(own, CurrentUnit);
    gShowFireRange = 0;
    remote_right(own_hex);   // alone in its hex: the range view flips
    EXPECT_EQ(1, gShowFireRange);
    EXPECT_EQ(own, CurrentUnit);
    move_unit_record(second, own_hex);
    remote_right(own_hex);
    EXPECT_EQ(second, CurrentUnit);
    remote_right(own_hex);
    EXPECT_EQ(own, CurrentUnit);
    // Another hex with a seen unit clears the range view; an empty one does not.
    gShowFireRange = 1;
    remote_right(empty_hex);
    EXPECT_EQ(1, gShowFireRange);
    gUnitDataTable[enemy].spotted = 1;
    remote_right(gUnitDataTable[enemy].hexnum);
    EXPECT_EQ(0, gShowFireRange);
    EXPECT_EQ(enemy, EnemyUnit);
}

TEST_F(BattleScreen, ARightClickAtTheHexPointOfTheMapSelects)
{
    init_view_defaults();
    gMapViewX = gMapViewY = 3;
    gMapViewW = 634;
    gMapViewH = 362;
    set_default_tile_geometry(1);
    clamp_map_scroll();
    for (int zoom = 0; zoom < 2; zoom++) {
        gHalfZoom = zoom;
        CurrentUnit = -1;
        CurrentUnitHex = -1;
        set_view_center(own_hex);
        int x, y;
        if (zoom) {
            hex_to_screen_zoomed(own_hex / 100, own_hex % 100, &x, &y);
            gClickX = x + 3 + 17;
            gClickY = y + 5 + 11;
        } else {
            hex_to_screen_pos(own_hex / 100, own_hex % 100, &x, &y);
            gClickX = x + 40;
            gClickY = y + 35;
        }
        map_right_click(0);
        EXPECT_EQ(own, CurrentUnit) << "zoom " << zoom;
    }
    gHalfZoom = 0;
}

TEST_F(BattleScreen, TheCycleListGoesByClassAndSkipsDoneUnits)
{
    int side = CurrentPlayer;
    build_unit_cycle_list(side);
    ASSERT_GT(gUnitCycleCount, 1);
    int on_map = 0;
    for (int u = 0; u < gNumUnits; u++)
        if (gUnitDataTable[u].side == side && gUnitDataTable[u].arrival_turn <= 0)
            on_map++;
    EXPECT_LE(gUnitCycleCount, on_map);
    static const int kRank[13] = {99, 8, 4, 5, 0, 7, 6, 3, 3, 3, 3, 1, 2};
    for (int i = 0; i < gUnitCycleCount; i++) {
        const UnitCycleEntry &e = gUnitCycleList[i];
        EXPECT_EQ(side, gUnitDataTable[e.unit].side);
        EXPECT_EQ(gUnitDataTable[e.unit].org_id, e.org_id);
        EXPECT_EQ(0, e.done);
        if (i > 0) {
            // Within one group the classes run in the cycle's order.
            const UnitCycleEntry &p = gUnitCycleList[i - 1];
            const OrgRecord &a = gOrgTable[gUnitDataTable[p.unit].org_addr];
            const OrgRecord &b = gOrgTable[gUnitDataTable[e.unit].org_addr];
            bool same_group = gBattleInfo.level == 2 ? a.corps_id == b.corps_id : a.division_id == b.division_id;
            int ca = unit_class_of(p.unit), cb = unit_class_of(e.unit);
            if (same_group && ca >= 1 && ca <= 12 && cb >= 1 && cb <= 12) {
                EXPECT_LE(kRank[ca], kRank[cb]) << i;
            }
        }
    }
    int first = gUnitCycleList[0].unit, second = gUnitCycleList[1].unit;
    CurrentUnit = first;
    EXPECT_EQ(second, next_unit_in_cycle());
    mark_unit_done(second);
    int third = gUnitCycleCount > 2 ? gUnitCycleList[2].unit : first;
    EXPECT_EQ(third, next_unit_in_cycle());
    for (int i = 1; i < gUnitCycleCount; i++)
        mark_unit_done(gUnitCycleList[i].unit);
    EXPECT_EQ(first, next_unit_in_cycle());
    EXPECT_EQ(first, previous_unit_in_cycle());
    // A unit outside the list: no next unit.
    CurrentUnit = enemy;
    EXPECT_EQ(-1, next_unit_in_cycle());
    // The computer's turn leaves the current unit, and marks nothing.
    AutoPlay = 1;
    CurrentUnit = first;
    build_unit_cycle_list(side);
    mark_unit_done(second);
    EXPECT_EQ(first, next_unit_in_cycle());
    AutoPlay = 0;
    EXPECT_EQ(second, next_unit_in_cycle());
    // Selecting the next unit with none left and no end flag ends nothing.
    build_unit_cycle_list(side);
    CurrentUnit = enemy;
    EXPECT_EQ(1, select_next_unit(side, -1, 0, 0));
    EXPECT_EQ(-1, CurrentUnit);
    EXPECT_EQ(-1, CurrentUnitHex);
    EXPECT_EQ(side ? 929 : 928, CurrentPhase);
}

TEST_F(BattleScreen, PanelTogglesAndTheEnemySelection)
{
    CurrentUnit = own;
    EnemyUnit = -1;
    std::memset(gPanelToggles, 0, sizeof gPanelToggles);
    update_unit1_toggles();
    update_unit2_toggles();
    int mine = CurrentPlayer == 0 ? 0 : 4, theirs = 4 - mine;
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(1, gPanelToggles[mine + k][2]) << k;
        EXPECT_EQ(0, gPanelToggles[theirs + k][2]) << k;
    }
    auto proc = CurrentPlayer == 0 ? unit1_wnd_proc : unit2_wnd_proc;
    proc(nullptr, UM_PANEL_COMMAND, 65535, 0);
    for (int k = 0; k < 3; k++)
        EXPECT_EQ(2, gPanelToggles[mine + k][2]) << k;
    EXPECT_EQ(1, gPanelToggles[mine + 3][2]);
    EXPECT_EQ(1, is_unit_data_toggled(CurrentPlayer));
    proc(nullptr, UM_PANEL_COMMAND, CurrentPlayer == 0 ? 848 : 849, 0);
    EXPECT_EQ(0, is_unit_data_toggled(CurrentPlayer));
    // A disabled box stays disabled when toggled.
    auto other = CurrentPlayer == 0 ? unit2_wnd_proc : unit1_wnd_proc;
    other(nullptr, UM_PANEL_COMMAND, 65535, 0);
    EXPECT_EQ(0, gPanelToggles[theirs][2]);
    // An enemy unit that turns out to be of the side to move is dropped.
    EnemyUnit = own;
    EnemyUnitHex = own_hex;
    refresh_unit_panel(-1);
    EXPECT_EQ(-1, EnemyUnit);
    EXPECT_EQ(-1, EnemyUnitHex);
}

TEST_F(BattleScreen, HintsAndTheirFilters)
{
    EXPECT_STREQ("Need a message", hint_text_for(5555));
    EXPECT_EQ(nullptr, hint_text_for(-1));
    EXPECT_NE(nullptr, hint_text_for(1009));
    CurrentUnit = own;
    UnitDataRecord &u = gUnitDataTable[own];
    int state = u.state, points = u.move_points;
    u.state = 2;
    const UnitTypeRecord &t = gUnitTypeTable[u.unittype_addr];
    u.move_points = t.move_allowance;
    EXPECT_EQ(1, get_charge_or_rally_state());
    EXPECT_EQ(3251, filter_hint_id(1002));
    u.move_points = t.move_allowance - 1;
    EXPECT_EQ(-1, filter_hint_id(1020));
    u.state = state;
    u.move_points = points;
    CurrentPhase = 992;
    EXPECT_EQ(3106, filter_hint_id(3105));
    CurrentPhase = 994;
    EXPECT_EQ(3105, filter_hint_id(3106));
    // The description's scroll hints follow the way it can scroll.
    struct Scroll {
        int first, total, shown, up, down;
    } scrolls[] = {
        {0, 10, 20, 0, 0},   // all of it fits: neither
        {0, 30, 20, 0, 1},   // at the top: down only
        {5, 30, 20, 1, 1},
        {10, 30, 20, 1, 0},  // at the end: up only
    };
    for (const Scroll &c : scrolls) {
        gDescFirstLine = c.first;
        gDescTotalLines = c.total;
        gDescLinesShown = c.shown;
        EXPECT_EQ(c.up ? 3100 : -1, filter_hint_id(3100)) << c.first << " of " << c.total;
        EXPECT_EQ(c.down ? 3101 : -1, filter_hint_id(3101)) << c.first << " of " << c.total;
    }
    gDescFirstLine = gDescTotalLines = gDescLinesShown = 0;
}

TEST_F(BattleScreen, TheCaptionOfTheTopLevelWindow)
{
    char text[256];
    GameType = 6;   // two players at one machine
    TurnTimeLimit = 0;
    build_turn_caption(text, sizeof text);
    EXPECT_EQ(0, std::strncmp(text, "ZEL 2   July 4, 1863   ", 23)) << text;
    TurnTimeLimit = 5;
    TurnStartTime = std::time(nullptr) - 185;
    build_turn_caption(text, sizeof text);
    std::string s = text;
    EXPECT_EQ(" 1:55", s.substr(s.size() - 5)) << text;
    TurnStartTime = std::time(nullptr) - 270;
    build_turn_caption(text, sizeof text);
    s = text;
    EXPECT_EQ("  :30", s.substr(s.size() - 5)) << text;
    TurnTimeLimit = 0;
    AutoPlay = 1;
    GameType = 0;
    build_turn_caption(text, sizeof text);
    EXPECT_STREQ("Tarnwick II", text);
    AutoPlay = 0;
    CurrentPhase = 982;
    build_turn_caption(text, sizeof text);
    EXPECT_STREQ("Tarnwick II", text);
    // The weapon purchase names the campaign and the side's army supply.
    CurrentPhase = 986;
    HumanSide = 1;
    gBattleInfo.supply[1] = 420;
    CampaignGame = 1;
    std::snprintf(gCampaign.fullname, sizeof gCampaign.fullname, "%s", "The Valley Campaign");
    build_turn_caption(text, sizeof text);
    EXPECT_STREQ("Tarnwick II     The Valley Campaign    Army Supply = 420", text);
    CampaignGame = 0;
    build_turn_caption(text, sizeof text);
    EXPECT_STREQ("Tarnwick II         Army Supply = 420", text);
    // The board model's caption shows its own supply pool.
    CurrentPhase = CurrentPlayer ? 929 : 928;
    GameType = 6;
    HexWorldMode = 0;
    gSupplyPointsBoard[CurrentPlayer == 1 ? 1 : 0] = 777;
    build_turn_caption(text, sizeof text);
    HexWorldMode = 1;
    EXPECT_NE(nullptr, std::strstr(text, "Supply = 777,")) << text;
}

TEST(CombatReport, RowsAndTheFirePowerScale)
{
    int r[17] = {-1, -1, -1, 120, 80, 100, 95, 340, 510, 3, -3, 0, 0, 0, 0, 0, 0};
    CombatReportRow rows[6];
    ASSERT_EQ(4, combat_report_rows(r, 1, rows));
    EXPECT_STREQ("Firepower", rows[0].label);
    EXPECT_EQ(-20, rows[0].attacker);
    EXPECT_EQ(15, rows[0].defender);
    EXPECT_EQ(340, rows[1].attacker);
    EXPECT_EQ(80, rows[3].y);
    r[16] = 1;
    r[13] = 1;
    ASSERT_EQ(6, combat_report_rows(r, 1, rows));
    EXPECT_STREQ("Leaders Wounded", rows[4].label);
    EXPECT_EQ(95, rows[4].y);
    EXPECT_STREQ("Leaders Killed", rows[5].label);
    EXPECT_EQ(110, rows[5].y);
    EXPECT_EQ(4, combat_report_rows(r, 0, rows));
}

TEST(UnitInformation, StarsMarksClassesAndBars)
{
    int full, half;
    leader_stars(300, &full, &half);
    EXPECT_EQ(1, full);
    EXPECT_EQ(1, half);
    leader_stars(299, &full, &half);
    EXPECT_EQ(1, full);
    EXPECT_EQ(0, half);
    leader_stars(5000, &full, &half);
    EXPECT_EQ(5, full);
    int f, s;
    engagement_marks(21, &f, &s);
    EXPECT_EQ(4, f);
    EXPECT_EQ(0, s);
    engagement_marks(18, &f, &s);
    EXPECT_EQ(1, f);
    EXPECT_EQ(4, s);
    EXPECT_EQ(0, morale_class(45));
    EXPECT_EQ(1, morale_class(46));
    EXPECT_EQ(3, health_class(87));
    EXPECT_EQ(2, organisation_class(86));
    EXPECT_EQ(-1, organisation_class(101));
}

TEST_F(BattleScreen, ABrokenUnitShowsFullBarsAndBoundedMaxima)
{
    UnitDataRecord &u = gUnitDataTable[own];
    int men = u.men, orig = u.orig_men;
    u.orig_men = 0;
    int a, b;
    strength_bars(own, &a, &b);
    EXPECT_EQ(84, a);
    EXPECT_EQ(84, b);
    // No men left: no division by zero, the plain rating times 1.4.
    u.orig_men = orig;
    // A leader of low organisation, so that the cap does not decide.
    std::vector<int> leader_orgs;
    for (int i = 0; i < gNumLeaders; i++) {
        leader_orgs.push_back(gLeaderTable[i].leader_org_rating);
        gLeaderTable[i].leader_org_rating = 30;
    }
    const int org = get_effective_leader_ratings(own)->leader_org_rating;
    ASSERT_GT(org, 0);
    ASSERT_LT(org * 1.4, 99.0) << "the fixture's leader must not reach the cap";
    auto capped = [](double v) { return std::max(1L, std::min(99L, std::lround(v))); };
    u.men = 0;
    EXPECT_EQ(capped(org * 1.4), leader_capped_maximum(own));
    // Half the men lost: f = (200 * 0.5 + 200) / 200 = 1.5.
    u.orig_men = 400;
    u.men = 200;
    EXPECT_EQ(capped(org * 1.5 * 1.4), leader_capped_maximum(own));
    // Nine tenths lost: f = 5.5, far above the cap.
    u.men = 40;
    EXPECT_EQ(99, leader_capped_maximum(own));
    for (int i = 0; i < gNumLeaders; i++)
        gLeaderTable[i].leader_org_rating = leader_orgs[i];
    u.orig_men = orig;
    u.men = men;
}

// A right click while the computer plays its side takes the hex of the unit
// of the computer's current order, not the clicked point; between orders it
// does nothing.
TEST_F(BattleScreen, ARightClickDuringTheComputersTurnShowsItsActingUnit)
{
    CurrentUnit = -1;
    AutoPlay = 1;
    ai_current_order = nullptr;
    gClickX = gClickY = 100;
    EXPECT_EQ(0, map_right_click(0));
    EXPECT_EQ(-1, CurrentUnit);
    AiOrderRecord order = {};
    order.unit_num = own;
    ai_current_order = &order;
    EXPECT_EQ(own_hex, ai_order_unit_hex());
    EXPECT_EQ(0, map_right_click(0));
    EXPECT_EQ(own, CurrentUnit);
    order.unit_num = gNumUnits + 5;
    EXPECT_EQ(-1, ai_order_unit_hex());
    // In a modem game the click waits.
    modem_game = 1;
    EXPECT_EQ(103, map_right_click(0));
    modem_game = 0;
    ai_current_order = nullptr;
    AutoPlay = 0;
}

// The unit panels' portraits: cut from the game's sheets (the large plates
// on the grid that stays inside the sheet), each a copy of its own; the
// terrain set follows the time of day; the terrain box's picture lookup.
TEST_F(BattleScreen, PortraitsAreCutFromTheirSheetsByTimeOfDay)
{
    for (int k = 0; k < NUM_WEAPON_PORTRAITS; k++) {
        const BufferedSprite &s = gSmallWeaponPortraits[k], &b = gLargeWeaponPortraits[k];
        ASSERT_NE(nullptr, s.pixels) << k;
        ASSERT_NE(nullptr, b.pixels) << k;
        EXPECT_EQ((k / 21) * 128, s.x);
        EXPECT_EQ((k % 21) * 19, s.y);
        EXPECT_EQ(128, s.w);
        EXPECT_EQ(19, s.h);
        EXPECT_EQ((k / 21) * 174, b.x);
        EXPECT_EQ((k % 21) * 22, b.y);
        EXPECT_LE(b.y + b.h, 480);
        EXPECT_EQ(0, s.transparent);
    }
    for (int k = 0; k < NUM_TERRAIN_PORTRAITS; k++) {
        ASSERT_NE(nullptr, gTerrainPortraits[k].pixels) << k;
        EXPECT_EQ((k % 9) * 71, gTerrainPortraits[k].x);
        EXPECT_EQ((k / 9) * 30, gTerrainPortraits[k].y);
    }
    // A sheet whose every pixel names its cell: each cut holds its own cell
    // and keeps it when the sheet changes.
    static uint8_t sheet[640 * 480], big[640 * 480];
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) {
            sheet[y * 640 + x] = uint8_t((x / 128) * 21 + y / 19);
            big[y * 640 + x] = uint8_t((x / 174) * 21 + y / 22);
        }
    ASSERT_EQ(0, cut_weapon_portraits(sheet, big));
    std::memset(sheet, 255, sizeof sheet);
    for (int k : {0, 20, 21, 62}) {
        const BufferedSprite &s = gSmallWeaponPortraits[k], &b = gLargeWeaponPortraits[k];
        EXPECT_EQ(k, s.pixels[0]);
        EXPECT_EQ(k, s.pixels[128 * 19 - 1]);
        EXPECT_EQ(k, b.pixels[0]);
        EXPECT_EQ(k, b.pixels[174 * 22 - 1]);
    }
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++)
            sheet[y * 640 + x] = uint8_t((y / 30) * 9 + x / 71);
    ASSERT_EQ(0, cut_terrain_portraits(sheet));
    for (int k = 0; k < NUM_TERRAIN_PORTRAITS; k++)
        EXPECT_EQ(k, gTerrainPortraits[k].pixels[71 * 30 - 1]) << k;

    // Day and night sets from "terrain.lbm" and "nterrain.lbm".
    int day = first_turn_slot_of_class(0), night = first_turn_slot_of_class(1);
    ASSERT_GE(day, 0);
    ASSERT_GE(night, 0);
    int saved = TimeOfDaySlot;
    TimeOfDaySlot = day;
    load_terrain_portraits();
    std::vector<uint8_t> by_day(gTerrainPortraits[2].pixels, gTerrainPortraits[2].pixels + 71 * 30);
    TimeOfDaySlot = night;
    load_terrain_portraits();
    std::vector<uint8_t> by_night(gTerrainPortraits[2].pixels, gTerrainPortraits[2].pixels + 71 * 30);
    EXPECT_NE(by_day, by_night);
    TimeOfDaySlot = saved;
    load_terrain_portraits();

    // The picture of a hex's features; unlisted features show picture 0.
    ASSERT_GT(gNumTransFX, 0);
    const TransFxRecord &r = gTransFX[gNumTransFX - 1];
    EXPECT_EQ(r.picture >= 0 && r.picture < NUM_TERRAIN_PORTRAITS ? r.picture : 0, terrain_portrait_of(r.feature));
    EXPECT_EQ(0, terrain_portrait_of(-12345));
    // Every weapon of the sample tables names a portrait.
    for (int w = 0; w < gNumWeapons; w++) {
        EXPECT_GE(gWeaponTable[w].value_11, 0) << w;
        EXPECT_LT(gWeaponTable[w].value_11, NUM_WEAPON_PORTRAITS) << w;
    }
}

// A unit that carries its commander shows the commander's portrait, as it
// shows his ratings; the other side sees him only when he is known.
TEST_F(BattleScreen, AUnitCarryingItsCommanderShowsHisPortrait)
{
    int u = -1, commander = -1;
    for (int i = 0; i < gNumUnits && u < 0; i++) {
        const UnitDataRecord &r = gUnitDataTable[i];
        if (r.side != CurrentPlayer || r.arrival_turn != 0 || r.attached_id == NO_NOTHING || r.attached_addr < 0 ||
            r.attached_addr >= gNumOrgs)
            continue;
        int l = gOrgTable[r.attached_addr].leader_addr;
        if (l >= 0 && l < gNumLeaders && l != r.leader_addr && r.leader_addr >= 0) {
            u = i;
            commander = l;
        }
    }
    ASSERT_GE(u, 0) << "the sample battle has a unit carrying its commander";
    const int side = CurrentPlayer ? 1 : 0, group = side ? 4 : 0;
    LeaderRecord &own = gLeaderTable[gUnitDataTable[u].leader_addr];
    LeaderRecord &chief = gLeaderTable[commander];
    const int own_portrait = own.portrait, chief_portrait = chief.portrait;
    own.portrait = 3;
    chief.portrait = 7;
    ASSERT_NE(nullptr, gLeaderPortraits[side][3].pixels);
    ASSERT_NE(nullptr, gLeaderPortraits[side][7].pixels);
    if (!gScreenPartSheet)
        allocate_game_buffers(0);
    load_screen_part_sprites();
    ASSERT_TRUE(screen_parts_loaded());
    std::vector<uint8_t> screen(640 * 480, 0);
    uint8_t *saved_screen = gScreenBuffer;
    gScreenBuffer = screen.data();
    CurrentUnit = u;
    gPanelToggles[group][2] = 1;
    draw_panel_group(group, side, 0, 0);
    gScreenBuffer = saved_screen;
    const int px = (side ? 19 : 6) + 2, py = 4 + 2;
    const std::vector<uint8_t> &drawn = screen;
    auto unchanged_by = [&](int portrait) {
        std::vector<uint8_t> over = drawn;
        put_buffered_sprite(portrait, gLeaderPortraits[side], over.data(), px, py, 640, nullptr);
        return over == drawn;
    };
    EXPECT_TRUE(unchanged_by(7)) << "the commander's portrait is drawn";
    EXPECT_FALSE(unchanged_by(3));
    own.portrait = own_portrait;
    chief.portrait = chief_portrait;
}

}  // namespace

namespace {

TEST(ModalLoops, AQuitDuringTheCombatReportIsPostedAgain)
{
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    g_combat_report_done = 0;
    PostQuitMessage(7);
    EXPECT_EQ(0, run_combat_report_loop());
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(unsigned(WM_QUIT), m.message);
    EXPECT_EQ(7u, m.wParam);
    g_combat_report_done = 1;
    EXPECT_EQ(1, run_combat_report_loop());
}

}  // namespace

// The marks of one hex: the supply sources of both sides, then the owner's
// mark of an objective (not on a supply source), or with the victory-point
// overlay on the value marks and the owner's value mark.
TEST_F(BattleScreen, AHexShowsItsSupplyAndObjectiveMarks)
{
    ASSERT_NE(nullptr, gSupplySourceSprites[0][0].pixels) << "the map marks were not cut";
    struct Case {
        int source0, source1, vp0, vp1, owner, overlay;
        std::vector<const BufferedSprite *> marks;
    };
    const Case cases[] = {
        {1, 0, 0, 0, 2, 0, {&gSupplySourceSprites[0][0]}},
        {1, 1, 0, 0, 2, 0, {&gSupplySourceSprites[0][0], &gSupplySourceSprites[0][1]}},
        {0, 0, 10, 10, 1, 0, {&gVpOwnerSprites[0][1]}},
        {0, 0, 10, 0, 2, 0, {&gVpOwnerSprites[0][2]}},
        {0, 1, 10, 10, 0, 0, {&gSupplySourceSprites[0][1]}},
        {0, 0, 0, 15, 0, 1, {&gVpValueSprites[0][1], &gVpOwnerValueSprites[0][0]}},
        {0, 0, 0, 0, 0, 0, {}},
        {0, 0, 10, 10, 7, 0, {}},
    };
    const int c = own_hex / 100, r = own_hex % 100;
    WorldHexCell &cell = gWorld[c][r];
    const WorldHexCell saved = cell;
    ClipRect clip = gMapClipRect;
    gMapClipRect = {0, 0, 639, 479};
    std::vector<uint8_t> drawn(640 * 480), want(640 * 480);
    int i = 0;
    for (const Case &k : cases) {
        cell.supply_source[0] = k.source0;
        cell.supply_source[1] = k.source1;
        cell.vp_value[0] = k.vp0;
        cell.vp_value[1] = k.vp1;
        cell.owner_side = k.owner;
        *get_overlay_flag(40165) = k.overlay;
        std::fill(drawn.begin(), drawn.end(), 0);
        std::fill(want.begin(), want.end(), 0);
        draw_vp_markers(drawn.data(), c, r, 100, 100);
        for (const BufferedSprite *s : k.marks)
            put_buffered_sprite(0, s, want.data(), 100, 100, 640, nullptr);
        EXPECT_TRUE(drawn == want) << "case " << i;
        i++;
    }
    // The half-size marks at half zoom.
    cell.supply_source[0] = 1;
    cell.supply_source[1] = 0;
    std::fill(drawn.begin(), drawn.end(), 0);
    std::fill(want.begin(), want.end(), 0);
    draw_vp_markers_half(drawn.data(), c, r, 50, 50);
    put_buffered_sprite(0, &gSupplySourceSprites[1][0], want.data(), 50, 50, 640, nullptr);
    EXPECT_TRUE(drawn == want);
    *get_overlay_flag(40165) = 0;
    cell = saved;
    gMapClipRect = clip;
}

// The rest choice rows: the cost, its lack against the pool, or the reason
// that blocks the row, each behind the row's own name.
TEST(RestChoiceRows, EachRowSaysItsCostLackOrReason)
{
    struct Case {
        int k, cost, pool;
        const char *reason, *text;
    };
    const Case cases[] = {
        {0, 12, 50, nullptr, "Over Supply - 12"},
        {1, 10, 50, nullptr, "Full Supply - 10"},
        {2, 5, 50, nullptr, "Half Supply - 5"},
        {3, 3, 50, nullptr, "Qrtr Supply - 3"},
        {4, 0, 50, nullptr, "No Supply   - 0"},
        {1, 60, 50, nullptr, "Full Supply - 60 lack of supply"},
        {0, 12, 50, "Full Supply required", "Over Supply - Full Supply required"},
        {2, 5, 50, "Limited by Enemy", "Half Supply - Limited by Enemy"},
    };
    for (const Case &c : cases) {
        char out[64];
        format_rest_choice_row(out, sizeof out, c.k, c.cost, c.pool, c.reason);
        EXPECT_STREQ(c.text, out);
    }
}
namespace {

// Real mouse input at a screen point: the system makes the double click.
void send_mouse(int x, int y, DWORD down, DWORD up)
{
    INPUT in[3] = {};
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    in[0].type = INPUT_MOUSE;
    in[0].mi.dx = (x * 65535 + w / 2) / (w - 1);
    in[0].mi.dy = (y * 65535 + h / 2) / (h - 1);
    in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    in[1] = in[0];
    in[1].mi.dwFlags = down | MOUSEEVENTF_ABSOLUTE;
    in[2] = in[0];
    in[2].mi.dwFlags = up | MOUSEEVENTF_ABSOLUTE;
    SendInput(3, in, sizeof(INPUT));
}

void pump_messages(int ms)
{
    DWORD end = GetTickCount() + ms;
    while ((int)(end - GetTickCount()) > 0) {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        Sleep(5);
    }
}

}  // namespace

TEST_F(BattleScreen, ADoubleRightClickOnTheMapOpensTheUnitInformation)
{
    static bool registered;
    if (!registered) {
        GlobalInst = GetModuleHandleA(nullptr);
        register_window_classes();
        registered = true;
    }
    // The map window alone, at the top-left of the screen, so that its
    // client points are the view's points.
    init_view_defaults();
    gMapViewX = gMapViewY = 0;
    gMapViewW = 634;
    gMapViewH = 362;
    set_default_tile_geometry(1);
    clamp_map_scroll();
    gHalfZoom = 0;
    set_view_center(own_hex);
    ASSERT_EQ(nullptr, TopLevelWindow);
    HWND map = CreateWindowExA(WS_EX_TOPMOST, "MainWindowClass", "", WS_POPUP | WS_VISIBLE, 0, 0, gMapViewW,
                               gMapViewH, nullptr, nullptr, GlobalInst, nullptr);
    ASSERT_NE(map, nullptr);
    SetForegroundWindow(map);
    pump_messages(100);
    int x, y;
    hex_to_screen_pos(own_hex / 100, own_hex % 100, &x, &y);
    POINT p = {x + 40, y + 35};
    int col = -1, row = -1;
    ASSERT_TRUE(point_to_world_hex(p.x, p.y, &col, &row));
    ASSERT_EQ(own_hex, col * 100 + row);
    ClientToScreen(map, &p);
    install_box_script();
    send_mouse(p.x, p.y, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    pump_messages(60);
    EXPECT_EQ(own, CurrentUnit) << "the first click selects";
    EXPECT_TRUE(gShownBoxes.empty()) << "a single click shows no box: " << gShownBoxes[0].caption << ": "
                                     << gShownBoxes[0].text;
    send_mouse(p.x, p.y, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    pump_messages(60);
    ASSERT_EQ(1u, gShownBoxes.size());
    EXPECT_EQ("Unit Information", gShownBoxes[0].caption);
    EXPECT_NE(gShownBoxes[0].text.find(gUnitDataTable[own].name), std::string::npos) << gShownBoxes[0].text;
    DestroyWindow(map);
}

TEST_F(BattleScreen, ReassigningADivisionCommanderEndToEnd)
{
    // A unit of the side to move with an attached commander, and a unit of
    // that commander's command that may take him.
    int chief = -1, org = -1, target = -1;
    for (int u = 0; u < gNumUnits && target < 0; u++) {
        const UnitDataRecord &r = gUnitDataTable[u];
        if (r.side != CurrentPlayer || r.arrival_turn != 0 || r.attached_id == NO_NOTHING)
            continue;
        int o = r.attached_addr;
        if (o < 0 || o >= gNumOrgs || gOrgTable[o].leader_addr < 0)
            continue;
        prepare_org_unit_for_placing(&gOrgTable[o], o);
        if (!AttachingLeader(&gPlacingUnit))
            continue;
        for (int t = 0; t < gNumUnits && target < 0; t++) {
            const WorldHexCell &cell = gWorld[gUnitDataTable[t].hexnum / 100][gUnitDataTable[t].hexnum % 100];
            if (t != u && cell.num_units > 0 && cell.units[0] == t && commander_fits_unit(&gPlacingUnit, t)) {
                chief = u;
                org = o;
                target = t;
            }
        }
    }
    ASSERT_GE(target, 0) << "the sample battle has a division commander with a subordinate unit";
    GlobalInst = ResourceModule = GetModuleHandleA(nullptr);
    load_string_table();
    UnitDataRecord &c = gUnitDataTable[chief];
    const int full = gUnitTypeTable[c.unittype_addr].move_allowance;
    const LeaderRecord &leader = gLeaderTable[gOrgTable[org].leader_addr];
    gPlacingActive = 0;
    CurrentUnit = chief;
    CurrentUnitHex = c.hexnum;

    // Not at full movement: refused with the rule, no attachment mode.
    c.move_points = full - 1;
    install_box_script();
    main_menu_command(nullptr, WM_COMMAND, IDM_REASSIGN, 0);
    EXPECT_EQ(0, gPlacingActive);
    ASSERT_EQ(1u, gShownBoxes.size());
    EXPECT_NE(gShownBoxes[0].text.find("must have a commander"), std::string::npos) << gShownBoxes[0].text;

    c.move_points = full;
    install_box_script();
    main_menu_command(nullptr, WM_COMMAND, IDM_REASSIGN, 0);
    ASSERT_EQ(1, gPlacingActive);
    ASSERT_EQ(1u, gShownBoxes.size());
    EXPECT_NE(gShownBoxes[0].text.find(leader.name), std::string::npos) << gShownBoxes[0].text;
    EXPECT_EQ(org, gPlacingUnit.org_addr);

    // A click on a unit outside his command (the enemy) does nothing.
    remote_left(gUnitDataTable[enemy].hexnum);
    EXPECT_EQ(1, gPlacingActive);
    EXPECT_EQ(0, order_ring_count());

    // The click on his subordinate posts the tentative order and ends the mode.
    remote_left(gUnitDataTable[target].hexnum);
    EXPECT_EQ(0, gPlacingActive);
    ASSERT_EQ(1, order_ring_count());
    EXPECT_EQ('C', pending_order.letter);
    EXPECT_EQ(ECHO_TENTATIVE, pending_order.echo);
    dispatch_orders();
    EXPECT_EQ(NO_NOTHING, c.attached_id);
    EXPECT_EQ(gOrgTable[org].org_id, gUnitDataTable[target].attached_id);
    EXPECT_EQ(org, gUnitDataTable[target].attached_addr);
    EXPECT_EQ(target, gOrgTable[org].hq_unit);
    EXPECT_EQ(target, CurrentUnit);

    // Undo puts the commander back.
    undo_last_order();
    dispatch_orders();
    EXPECT_EQ(gOrgTable[org].org_id, c.attached_id);
    EXPECT_NE(gOrgTable[org].org_id, gUnitDataTable[target].attached_id);
    EXPECT_EQ(chief, gOrgTable[org].hq_unit) << "the organisation's headquarters is the chief's unit again";

    // A right click cancels a pending re-assignment.
    CurrentUnit = chief;
    main_menu_command(nullptr, WM_COMMAND, IDM_REASSIGN, 0);
    ASSERT_EQ(1, gPlacingActive);
    remote_right(gUnitDataTable[target].hexnum);
    EXPECT_EQ(0, gPlacingActive);
}

// A button face of 20-pixel pieces: left, middle ones, right; a button one
// piece wide shows its right piece over its left one.
TEST(ButtonFace, PiecesByWidthAndState)
{
    // Nine 20 by 22 pieces, piece k of colour 10 + k.
    static uint8_t sheet[640 * 480];
    for (int k = 0; k < 9; k++)
        for (int y = 0; y < 22; y++)
            std::memset(sheet + (168 + y) * 640 + 20 * k, 10 + k, 20);
    SpriteDesc saved[MAX_BUTTON_SPRITES];
    std::memcpy(saved, gButtonSprites, sizeof saved);
    const int saved_count = gNumButtonSprites;
    gNumButtonSprites = 0;
    for (int k = 0; k < 9; k++)
        define_sprite(gButtonSprites, &gNumButtonSprites, 20 * k, 168, 20, 22, 0, MAX_BUTTON_SPRITES);
    ASSERT_EQ(0, relocate_sprites(gNumButtonSprites, gButtonSprites, sheet));
    struct Case {
        int state, width;
        std::vector<int> colours;   // of each 20-pixel place from the left
    };
    const Case cases[] = {
        {1, 20, {12}},             // up, one piece: the right piece over the left
        {1, 60, {10, 11, 12}},
        {2, 80, {13, 14, 14, 15}}, // pressed
        {4, 40, {16, 18}},         // focus, no middle piece
        {0, 60, {10, 10, 10}},     // no state: piece 0 everywhere
    };
    std::vector<uint8_t> buffer(640 * 480);
    for (const Case &c : cases) {
        std::fill(buffer.begin(), buffer.end(), 0);
        draw_button_face(buffer.data(), c.state, 100, 50, 100 + c.width, 72);
        for (size_t i = 0; i < c.colours.size(); i++)
            EXPECT_EQ(c.colours[i], buffer[(50 + 5) * 640 + 100 + 20 * int(i) + 5])
                << "state " << c.state << " width " << c.width << " place " << i;
        EXPECT_EQ(0, buffer[55 * 640 + 100 + c.width + 1]) << "nothing right of the button";
    }
    std::memcpy(gButtonSprites, saved, sizeof saved);
    gNumButtonSprites = saved_count;
}

// The rest choice window is its picture from "comb_rpt.lbm" with the "Done"
// button of the picture, and the sheet's marker beside the chosen row.
TEST_F(BattleScreen, TheRestChoiceWindowIsDrawnFromItsPicture)
{
    static uint8_t sheet[640 * 480];
    ASSERT_EQ(0, load_pics_picture("comb_rpt.lbm", sheet, 640, 480));
    ASSERT_EQ(0, load_rest_choice_picture());
    std::vector<uint8_t> buffer(640 * 480);
    uint8_t *saved = gScreenBuffer;
    gScreenBuffer = buffer.data();
    const char header[4][64] = {"", "Supply Points Available = 40", "Enter amount to resupply:", ""};
    const char rows[5][64] = {"", "", "", "", ""};
    paint_rest_choice_window(nullptr, header, rows, 1042);
    gScreenBuffer = saved;
    // The "Done" button of the picture at (220, 140).
    int differ = 0;
    for (int y = 140; y < 158; y++)
        for (int x = 220; x < 255; x++)
            differ += buffer[y * 640 + x] != sheet[y * 640 + x];
    EXPECT_EQ(0, differ);
    // The marker (7 by 7 at (261, 18)) beside row 1042 at (19, 94).
    int marked = 0, wrong = 0;
    for (int y = 0; y < 7; y++)
        for (int x = 0; x < 7; x++) {
            uint8_t m = sheet[(18 + y) * 640 + 261 + x];
            if (!m)
                continue;
            marked++;
            wrong += buffer[(94 + y) * 640 + 19 + x] != m;
            // Not beside the other rows.
            wrong += buffer[(58 + y) * 640 + 19 + x] == m && sheet[(58 + y) * 640 + 19 + x] != m;
        }
    EXPECT_GT(marked, 0);
    EXPECT_EQ(0, wrong);
}

// The hex-world rows in the one rest choice window: the keys pass over the
// rows that may not be picked, and Done closes the window with the unit and
// the pool untouched, for the caller applies the choice.
TEST_F(BattleScreen, TheRestChoiceWindowLeavesTheChoiceToItsCaller)
{
    ASSERT_GE(own, 0);
    UnitDataRecord &r = gUnitDataTable[own];
    r.supply = 0;
    const int side = CurrentPlayer == 1 ? 1 : 0;
    gBattleInfo.supply[side] = 100000;
    RestChoiceRows rows;
    compute_rest_choice_rows(own, &rows);
    ASSERT_FALSE(rows.enabled[0]) << "over supply wants full supply first";
    ASSERT_NE(rows.chosen, 1044);
    HWND saved_generic = hwndGeneric;
    hwndGeneric = nullptr;
    EXPECT_EQ(run_rest_choice_window(own, 128, -1), rows.chosen);
    EXPECT_EQ(r.supply, 0);
    EXPECT_EQ(gBattleInfo.supply[side], 100000);
    static bool registered;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = rest_choice_proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "RestChoiceTestWindow";
        registered = RegisterClassA(&wc) != 0;
    }
    ASSERT_TRUE(registered);
    HWND w = CreateWindowExA(0, "RestChoiceTestWindow", "", WS_POPUP, 0, 0, 260, 163, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, w);
    uint8_t *saved_screen = gScreenBuffer;
    // As drawn: the sheet's marker beside the default row; the screenshot
    // shows the rows' texts.
    static uint8_t sheet[640 * 480], screen[640 * 480];
    ASSERT_EQ(0, load_pics_picture("comb_rpt.lbm", sheet, 640, 480));
    ASSERT_EQ(0, load_rest_choice_picture());
    if (!gSmallFont) {
        ASSERT_EQ(0, load_fonts());
    }
    gScreenBuffer = screen;
    SendMessageA(w, WM_PAINT, 0, 0);
    const POINT o = window_origin(w);
    const int row_y = o.y + 58 + 18 * (rows.chosen - 1040);
    int marked = 0, wrong = 0;
    for (int y = 0; y < 7; y++)
        for (int x = 0; x < 7; x++) {
            uint8_t m = sheet[(18 + y) * 640 + 261 + x];
            if (m) {
                marked++;
                wrong += screen[(row_y + y) * 640 + o.x + 19 + x] != m;
            }
        }
    EXPECT_GT(marked, 0);
    EXPECT_EQ(0, wrong) << "marker beside row " << rows.chosen;
    {
        // The colours of the game's one master palette, as the sheet keeps it.
        static uint8_t rgb6[PALETTE_BYTES];
        char path[300];
        make_picture_path(path, sizeof path, "comb_rpt.lbm");
        EXPECT_EQ(1, read_lbm_palette(path, rgb6));
        std::vector<uint8_t> bgr(260 * 163 * 3);
        for (int y = 0; y < 163; y++)
            for (int x = 0; x < 260; x++) {
                uint8_t c = screen[(o.y + y) * 640 + o.x + x];
                uint8_t *p = &bgr[((162 - y) * 260 + x) * 3];
                for (int k = 0; k < 3; k++)
                    p[2 - k] = static_cast<uint8_t>(rgb6[c * 3 + k] * 255 / 63);
            }
        std::string dir = std::string(VORTREL_BUILD_DIR) + "/screens";
        CreateDirectoryA(dir.c_str(), nullptr);
        window_picture::write_png((dir + "/rest_choice_hex_world.png").c_str(), bgr.data(), 260, 163, 260 * 3);
    }
    gScreenBuffer = nullptr;
    SendMessageA(w, WM_KEYDOWN, VK_UP, 0);
    if (rows.chosen == 1041)
        SendMessageA(w, WM_KEYDOWN, VK_UP, 0);   // over supply: disabled
    SendMessageA(w, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(r.supply, 0);
    EXPECT_EQ(gBattleInfo.supply[side], 100000);
    gScreenBuffer = saved_screen;
    hwndGeneric = saved_generic;
}

// A save set's overview picture keeps the fog of war of the player who
// saves: against the computer the human side's units and the enemy units it
// has spotted, whichever side is to move.
TEST_F(BattleScreen, TheSavedOverviewKeepsThePlayersFogOfWar)
{
    std::vector<uint8_t> work(640 * 480), back(640 * 480);
    uint8_t *saved = gOverviewBuffer;
    gOverviewBuffer = work.data();
    const int saved_type = GameType, saved_player = CurrentPlayer, saved_human = HumanSide;
    GameType = 0;   // against the computer
    HumanSide = 0;
    GameOptions.FOW = 1;
    AutoPlay = 0;
    int mine = -1, theirs = -1, spotted = -1;
    for (int u = 0; u < gNumUnits; u++) {
        UnitDataRecord &r = gUnitDataTable[u];
        if (r.arrival_turn != 0 || r.hexnum < 0 || r.hexnum >= 10000)
            continue;
        if (r.side == 0 && mine < 0)
            mine = u;
        else if (r.side == 1 && theirs < 0)
            theirs = u;
        else if (r.side == 1 && spotted < 0)
            spotted = u;
    }
    ASSERT_GE(mine, 0);
    ASSERT_GE(theirs, 0);
    ASSERT_GE(spotted, 0);
    gUnitDataTable[theirs].spotted = 0;
    gUnitDataTable[spotted].spotted = 1;
    CurrentUnit = -1;
    auto square = [&](int unit) {
        int x, y;
        hex_to_overview_pixel(gUnitDataTable[unit].hexnum, &x, &y, 0, 0);
        return back[(y + 1) * 640 + x + 1];
    };
    for (int side_to_move : {0, 1}) {
        CurrentPlayer = side_to_move;
        ASSERT_EQ(0, write_overview_picture("overview_fog.pcx"));
        int w = 640, h = 480;
        uint8_t palette[768];
        ASSERT_EQ(0, read_pcx("overview_fog.pcx", palette, back.data(), &w, &h, 640, nullptr));
        EXPECT_EQ(249, square(mine)) << "side to move " << side_to_move;
        EXPECT_NE(252, square(theirs)) << "side to move " << side_to_move;
        EXPECT_EQ(252, square(spotted)) << "side to move " << side_to_move;
    }
    gOverviewBuffer = saved;
    GameType = saved_type;
    CurrentPlayer = saved_player;
    HumanSide = saved_human;
}

// The overview keeps its terrain layer between builds: after a unit's move,
// works built by engineers and the fall of night the kept picture is the one
// a fresh build makes, and it shows the change.
TEST_F(BattleScreen, TheKeptOverviewFollowsMovesWorksAndNight)
{
    ASSERT_GE(own, 0);
    ASSERT_GE(empty_hex, 0);
    int day = first_turn_slot_of_class(0), night = first_turn_slot_of_class(1);
    ASSERT_GE(day, 0);
    ASSERT_GE(night, 0);
    const int saved_slot = TimeOfDaySlot;
    TimeOfDaySlot = day;
    load_overview_tiles();
    GameOptions.FOW = 0;
    std::vector<uint8_t> before(640 * 480), kept(640 * 480), fresh(640 * 480);
    auto works = [] {
        for (int c = 0; c < gMapDesc.xsize; c++)
            for (int r = 0; r < gMapDesc.ysize; r++)
                if (!(gWorld[c][r].features & TF_ABATIS) && add_abatis(c, r, 1))
                    return true;
        return false;
    };
    struct Case {
        const char *name;
        std::function<bool()> change;
    } cases[] = {
        {"a move", [&] {
             move_unit_record(own, empty_hex);
             return gUnitDataTable[own].hexnum == empty_hex;
         }},
        {"works", works},
        {"night", [&] {
             TimeOfDaySlot = night;
             load_overview_tiles();
             return true;
         }},
    };
    for (const Case &c : cases) {
        build_hexworld_overview(before.data(), -1, -1);
        ASSERT_TRUE(c.change()) << c.name;
        build_hexworld_overview(kept.data(), -1, -1);
        forget_overview_terrain();
        build_hexworld_overview(fresh.data(), -1, -1);
        EXPECT_TRUE(kept == fresh) << c.name;
        EXPECT_FALSE(kept == before) << c.name;
    }
    TimeOfDaySlot = saved_slot;
    load_overview_tiles();
}

// The view as it was drawn before the hex layer was kept: each hex of the
// range in turn, the editor's border hexes, then the units and the labels.
static void draw_view_hex_by_hex(uint8_t *buffer)
{
    int w = map_width(), h = map_height();
    int c0 = gViewLeftCol, c1, r0 = gViewTopRow, r1;
    if (gHalfZoom) {
        c1 = gViewLeftCol + 23;
        r1 = gViewTopRow + 11 + (MenuBarShown ? 0 : 1);
    } else {
        c1 = gViewLeftCol + gViewCols + 1;
        r1 = gViewTopRow + gViewRows - 1;
    }
    for (int r = r0; r <= r1; r++)
        for (int c = c0; c <= c1; c++)
            if (c >= 0 && r >= 0 && c < w && r < h) {
                int x, y;
                draw_map_hex(c, r, &x, &y, buffer);
            }
    if (gEditMode && (c0 < 0 || r0 < 0 || c1 >= w || r1 >= h))
        draw_map_border_hexes(c0, r0, c1, r1, buffer);
    draw_map_units(buffer);
    draw_map_labels(buffer);
}

// A whole redraw of the map view copies the hexes it drew last time when
// nothing they are drawn from has changed; after each change it shows what
// drawing every hex again shows, over whatever the screen held before.
TEST_F(BattleScreen, TheKeptHexLayerFollowsEveryChangeOfTheView)
{
    ASSERT_GE(own, 0);
    ASSERT_GE(empty_hex, 0);
    const int night = first_turn_slot_of_class(1), saved_slot = TimeOfDaySlot;
    ASSERT_GE(night, 0);
    std::vector<uint8_t> screen(640 * 480), before, kept, fresh;
    uint8_t *saved_screen = gScreenBuffer;
    gScreenBuffer = screen.data();
    const ClipRect saved_clip = gMapClipRect;
    gMapClipRect = {3, 3, 636, 364};
    GameOptions.FOW = 0;
    GameOptions.grid = 1;
    GameOptions.range_grayout = 1;
    gHalfZoom = 0;
    set_view_center(own_hex);
    const int c = empty_hex / 100, r = empty_hex % 100;
    int other_tile = -1;
    for (int k = 0; k < 6 && other_tile < 0; k++) {
        int nx, ny;
        if (neighbour_xy(c, r, &nx, &ny, k) && is_valid_hex(nx, ny) &&
            gWorld[nx][ny].tile_index != gWorld[c][r].tile_index)
            other_tile = gWorld[nx][ny].tile_index;
    }
    ASSERT_GE(other_tile, 0) << "no neighbour of another terrain";
    const int picture = gUnitTypeTable[gUnitDataTable[own].unittype_addr].sprite;
    struct Case {
        const char *name;
        std::function<void()> change;
        bool shows_change;
    } cases[] = {
        {"the same view", [] {}, false},
        {"a move", [&] { move_unit_record(own, empty_hex); }, true},
        {"a casualty mark", [&] {
             move_unit_record(own, own_hex);
             gWorld[c][r].casualty_mark = (gUnitDataTable[own].side == 0 ? 100000 : 200000) + picture;
         }, true},
        {"the editor's terrain", [&] { gWorld[c][r].tile_index = other_tile; }, true},
        {"works", [&] {
             ASSERT_TRUE(add_abatis(c, r, 1));
         }, true},
        {"a selected unit's reach", [&] {
             CurrentUnit = own;
             for (int k = 0; k < 100; k++)
                 for (int j = 0; j < 100; j++)
                     gHexMoveCost[k][j].cost = 99999;
             gHexMoveCost[c][r].cost = 2;
         }, true},
        {"the range grey-out off", [] { GameOptions.range_grayout = 0; }, true},
        // The outline comes from the cursor sheet, which a run without the
        // top-level window may not have.
        {"the grid off", [] { GameOptions.grid = 0; },
         gHexOutlineSprite >= 0 && gMapOverlaySprites[gHexOutlineSprite].pixels != nullptr},
        {"hex numbers on", [] { toggle_report_overlay(40164); }, true},
        {"hex numbers off", [] { toggle_report_overlay(40164); }, true},
        {"labels on", [] { toggle_report_overlay(40166); }, false},
        {"a scroll step", [] { set_view_origin(gViewLeftCol + 1, gViewTopRow); }, true},
        {"half zoom", [] { gHalfZoom = 1; }, true},
        {"night", [&] {
             TimeOfDaySlot = night;
             load_hex_sprite_pages(1);
             load_map_overlay_sprites();
         }, true},
        {"full zoom by night", [] { gHalfZoom = 0; }, true},
        {"the editor past the map's corner", [] {
             gEditMode = 1;
             set_view_origin(-1, -1);
         }, true},
    };
    for (const Case &k : cases) {
        std::fill(screen.begin(), screen.end(), uint8_t(7));
        draw_visible_hexes(screen.data());
        before = screen;
        k.change();
        draw_visible_hexes(screen.data());
        kept = screen;
        std::copy(before.begin(), before.end(), screen.begin());
        draw_view_hex_by_hex(screen.data());
        fresh = screen;
        EXPECT_TRUE(kept == fresh) << k.name;
        if (k.shows_change)
            EXPECT_FALSE(kept == before) << k.name;
    }
    if (*get_overlay_flag(40166))
        toggle_report_overlay(40166);
    gEditMode = 0;
    gHalfZoom = 0;
    CurrentUnit = -1;
    TimeOfDaySlot = saved_slot;
    load_hex_sprite_pages(1);
    load_map_overlay_sprites();
    gMapClipRect = saved_clip;
    gScreenBuffer = saved_screen;
}

// The overview window shows a unit's move and a scroll of the map view; a
// redraw that would show the same picture again leaves the window alone.
TEST_F(BattleScreen, TheOverviewWindowRepaintsOnlyWhatChanged)
{
    ASSERT_GE(own, 0);
    ASSERT_GE(empty_hex, 0);
    ASSERT_EQ(nullptr, gOverviewDC);
    WNDCLASSA known;
    GlobalInst = GetModuleHandleA(nullptr);
    if (!GetClassInfoA(GlobalInst, "KAZOverviewWindowClass", &known))
        register_window_classes();
    HWND top = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GlobalInst, nullptr);
    ASSERT_NE(nullptr, top);
    ASSERT_EQ(0, create_game_surfaces(top));
    // Colours that tell every palette entry apart.
    uint8_t rgb6[768];
    for (int i = 0; i < 256; i++) {
        rgb6[3 * i] = uint8_t(i % 64);
        rgb6[3 * i + 1] = uint8_t((i / 64) * 16 + (i % 7));
        rgb6[3 * i + 2] = uint8_t((i * 5) % 64);
    }
    set_palette_range(rgb6, 0, 256);
    GameOptions.FOW = 0;
    CurrentUnit = -1;
    const int w = 3 * gMapDesc.xsize, h = 3 * gMapDesc.ysize;
    hwndOverview = CreateWindowExA(WS_EX_TOPMOST, "KAZOverviewWindowClass", "", WS_POPUP | WS_VISIBLE, 0, 0, w, h,
                                   nullptr, nullptr, GlobalInst, nullptr);
    ASSERT_NE(nullptr, hwndOverview);
    SetWindowPos(hwndOverview, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    pump_messages(100);
    // The window's pixel at the middle of a hex's square, and the picture's.
    auto shown = [&](int hex) {
        int x, y;
        hex_to_overview_pixel(hex, &x, &y, 0, 0);
        HDC dc = GetDC(hwndOverview);
        COLORREF c = GetPixel(dc, x + 1, y + 1);
        ReleaseDC(hwndOverview, dc);
        return c;
    };
    auto drawn = [&](int hex) {
        int x, y;
        hex_to_overview_pixel(hex, &x, &y, 0, 0);
        return GetPixel(gOverviewDC, x + 1, y + 1);
    };
    auto redraw = [&] {
        request_overview_redraw(1);
        return GetUpdateRect(hwndOverview, nullptr, FALSE) != 0;
    };
    EXPECT_TRUE(redraw() || gOverviewPainted);
    UpdateWindow(hwndOverview);
    const int unit_colour = gUnitDataTable[own].side == 0 ? 249 : 252;
    int ux, uy;
    hex_to_overview_pixel(own_hex, &ux, &uy, 0, 0);
    EXPECT_EQ(unit_colour, gOverviewBuffer[(uy + 1) * 640 + ux + 1]);
    const COLORREF unit_rgb = drawn(own_hex);
    EXPECT_EQ(unit_rgb, shown(own_hex));
    EXPECT_FALSE(redraw()) << "nothing changed";

    move_unit_record(own, empty_hex);
    EXPECT_TRUE(redraw()) << "a move";
    UpdateWindow(hwndOverview);
    EXPECT_EQ(unit_rgb, shown(empty_hex));
    EXPECT_NE(unit_rgb, shown(own_hex));
    EXPECT_EQ(drawn(own_hex), shown(own_hex));
    EXPECT_FALSE(redraw());

    set_view_origin(gViewLeftCol + 1, gViewTopRow + 1);
    EXPECT_TRUE(redraw()) << "a scroll moves the view frame";
    UpdateWindow(hwndOverview);
    EXPECT_FALSE(redraw());
    // An exposure of a part repaints that part; the next redraw repaints all.
    RECT part = {0, 0, 6, 6};
    InvalidateRect(hwndOverview, &part, FALSE);
    UpdateWindow(hwndOverview);
    EXPECT_TRUE(redraw());
    UpdateWindow(hwndOverview);

    DestroyWindow(hwndOverview);
    hwndOverview = nullptr;
    reset_overview_window_positions();
    release_game_surfaces(top);
    DestroyWindow(top);
}

// The board model's main screen: the turn sequence's redraw loads the
// main-screen picture of its time of day (without the menu bar) into the back
// buffer.
TEST_F(BattleScreen, TheBoardMainScreenLoadsItsPicture)
{
    std::vector<uint8_t> screen(640 * 480), background(640 * 480), want(640 * 480);
    uint8_t *saved_screen = gScreenBuffer, *saved_background = gBackgroundPicture;
    gScreenBuffer = screen.data();
    gBackgroundPicture = background.data();
    const int saved_menu = MenuBarShown;
    MenuBarShown = 0;
    HexWorldMode = 0;
    const bool night = board_time_class() == 3;
    board_redraw_main_screen();
    HexWorldMode = 1;
    MenuBarShown = saved_menu;
    gScreenBuffer = saved_screen;
    gBackgroundPicture = saved_background;
    ASSERT_EQ(0, load_pics_picture(night ? "nmainscr.lbm" : "mainscrn.lbm", want.data(), 640, 480));
    EXPECT_TRUE(screen == want) << "the back buffer holds " << (night ? "nmainscr.lbm" : "mainscrn.lbm");
}

// In the editor the map shows the units of the chosen arrival layer only,
// and while a division's commander is being attached, only that division's
// units.
TEST_F(BattleScreen, TheEditorDrawsItsArrivalLayerAndTheAttachFilter)
{
    std::vector<uint8_t> buffer(640 * 480);
    GameOptions.FOW = 0;
    auto drawn = [&](int unit) {
        int x = -1, y = -1;
        const int hex = gUnitDataTable[unit].hexnum;
        draw_unit(unit, buffer.data(), &x, &y, hex / 100, hex % 100, 0);
        return x != -1;
    };
    UnitDataRecord &a = gUnitDataTable[own];
    const int arrival = a.arrival_turn;
    gEditMode = 1;
    EditorTurn = 0;
    EXPECT_TRUE(drawn(own));
    a.arrival_turn = 4;
    EXPECT_FALSE(drawn(own)) << "a unit of layer 4 on layer 0";
    EditorTurn = 4;
    EXPECT_TRUE(drawn(own));
    EXPECT_FALSE(drawn(enemy)) << "a unit of layer 0 on layer 4";
    a.arrival_turn = arrival;
    EditorTurn = 0;
    // Attaching the commander of the own unit's division (brigade scale) or
    // brigade (regiment scale).
    const bool regiments = battle_scale() == 3;
    const int parent = regiments ? gOrgTable[a.org_addr].brigade_addr : gOrgTable[a.org_addr].division_addr;
    ASSERT_GE(parent, 0);
    ASSERT_EQ(regiments ? BRIGADE : ORG_DIVISION, gOrgTable[parent].org_level);
    gPlacingUnit = a;
    gPlacingUnit.org_addr = parent;
    gPlacingActive = 1;
    ASSERT_TRUE(AttachingLeader(&gPlacingUnit));
    EXPECT_TRUE(drawn(own));
    EXPECT_FALSE(drawn(enemy)) << "a unit of another division";
    gPlacingActive = 0;
    EXPECT_TRUE(drawn(enemy));
    gEditMode = 0;
}

// The editor's reach tool (23) greys out the hexes the unit cannot reach;
// other tools leave them clear.
TEST_F(BattleScreen, TheEditorsReachToolGreysUnreachedHexes)
{
    ASSERT_NE(nullptr, gHexMarkSprites[0][0].pixels);
    std::vector<uint8_t> buffer(640 * 480);
    const int c = empty_hex / 100, r = empty_hex % 100;
    const int grid = GameOptions.grid;
    GameOptions.grid = 0;
    ClipRect clip = gMapClipRect;
    gMapClipRect = {0, 0, 639, 479};
    gEditMode = 1;
    CurrentUnit = -1;
    struct Case {
        int tool, cost;
        bool greyed;
    };
    for (const Case &k : {Case{23, 99999, true}, Case{23, 4, false}, Case{5, 99999, false}}) {
        gEditorTool = k.tool;
        gHexMoveCost[c][r].cost = k.cost;
        std::fill(buffer.begin(), buffer.end(), 0);
        draw_hex_overlays(buffer.data(), c, r, 100, 100);
        bool any = std::any_of(buffer.begin(), buffer.end(), [](uint8_t v) { return v != 0; });
        EXPECT_EQ(k.greyed, any) << "tool " << k.tool << " cost " << k.cost;
    }
    gEditMode = 0;
    gEditorTool = 0;
    GameOptions.grid = grid;
    gMapClipRect = clip;
}

// A map label goes through its work box the way the font draws it: the
// same glyphs and the kerning before f, j and y.
TEST_F(BattleScreen, AMapLabelsWorkBoxHoldsTheTextAsTheFontDrawsIt)
{
    if (!gSmallFont) {
        ASSERT_EQ(0, load_fonts());
    }
    ASSERT_NE(nullptr, gSmallFont);
    static uint8_t box[200 * 50];
    std::vector<uint8_t> screen(640 * 480);
    const char *text = "Tanner's Gap by Harrow Ferry";
    render_text_to_buffer(text, gSmallFont, box, 200, 50);
    draw_text(text, gSmallFont, screen.data(), 0, 0, nullptr, 0);
    int inked = 0, differ = 0;
    for (int y = 0; y < 50; y++)
        for (int x = 0; x < 200; x++) {
            inked += box[y * 200 + x] != 0;
            differ += box[y * 200 + x] != screen[y * 640 + x];
        }
    EXPECT_GT(inked, 50);
    EXPECT_EQ(0, differ);
}

TEST_F(BattleScreen, TheMessageBarClearsAllItDrawsOver)
{
    // Old text at every pixel of the bar (colour 250, no strip's colour):
    // a new hint, or none, leaves none of it, in both halves of the turn.
    static bool registered;
    if (!registered) {
        GlobalInst = GetModuleHandleA(nullptr);
        register_window_classes();
        registered = true;
    }
    if (!gScreenPartSheet)
        allocate_game_buffers(0);
    load_screen_part_sprites();
    ASSERT_TRUE(screen_parts_loaded());
    std::vector<uint8_t> screen(SCREEN_BYTES, 0);
    uint8_t *saved_screen = gScreenBuffer;
    gScreenBuffer = screen.data();
    HWND bar = CreateWindowA("MessageBarClass", "", WS_POPUP, 0, 0, 257, 23, nullptr, nullptr, GlobalInst, nullptr);
    ASSERT_NE(bar, nullptr);
    HWND saved_bar = hwndMessage;
    hwndMessage = bar;
    for (int phase : {928, 929}) {
        CurrentPhase = phase;
        for (int y = 0; y < 23; y++)
            memset(gScreenBuffer + y * 640, 250, 257);
        draw_message_bar_text(bar, "");
        int left = 0;
        for (int y = 0; y < 23; y++)
            for (int x = 0; x < 257; x++)
                left += gScreenBuffer[y * 640 + x] == 250;
        EXPECT_EQ(0, left) << "pixels of the old text left in phase " << phase;
    }
    hwndMessage = saved_bar;
    DestroyWindow(bar);
    gScreenBuffer = saved_screen;
}
