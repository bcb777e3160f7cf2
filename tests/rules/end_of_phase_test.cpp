// The end of a phase: its steps in order, the hand-over by game type, the
// night change, the last turn, a side without units, and victory points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat_fixture.h"
#include "data/turn_time.h"
#include "data/calendar.h"
#include "data/kaz_init.h"
#include "rules/end_of_phase.h"
#include "rules/victory_settings.h"
#include "screens/map_view.h"
#include "screens/unit_cycle.h"
#include "TOLV/main_window.h"

namespace {

std::vector<std::string> gSteps;
void record_step(const char *s) { gSteps.push_back(s); }

// One corps a side, so that the phase start's cycle list holds the units.
OrgRecord gCycleCorps[2];

void install_cycle_corps()
{
    memset(gCycleCorps, 0, sizeof gCycleCorps);
    for (int s = 0; s < 2; s++) {
        OrgRecord &o = gCycleCorps[s];
        o.org_id = o.corps_id = 100 + s;
        o.side = s;
        o.org_level = ORG_CORPS;
        o.leader_id = o.leader_addr = o.hq_unit = -1;
        o.division_id = o.second_leader_id = o.second_leader_addr = -1;
        for (int k = 0; k < 4; k++)
            o.pool_leader_id[k] = 99999;
    }
    gOrgTable = gCycleCorps;
    gNumOrgs = 2;
}

int add_cycle_unit(int side, int type, int weapon, int x, int y)
{
    int u = add_combat_unit(side, type, weapon, x, y);
    gUnitDataTable[u].org_addr = side;
    gUnitDataTable[u].org_id = 100 + side;
    return u;
}

class EndOfPhase : public ::testing::Test {
protected:
    void SetUp() override
    {
        make_combat_world(1);
        install_cycle_corps();
        gSteps.clear();
        gEndPhaseStepHook = record_step;
        gNumTurnSlots = 4;
        for (int i = 0; i < 4; i++) {
            gTurnTimeTable[i].row = i;
            gTurnTimeTable[i].time_class = i == 3 ? 1 : 0;
        }
        TimeOfDaySlot = 0;
        gBattleInfo.first_player = 0;
        gBattleInfo.first_date = {5, 0, 2, 0};
        gBattleInfo.last_date = {5, 0, 2, 0};
        LoadingGame = 0;
        GameType = 6;
        AutoPlay = 0;
        CurrentPlayer = 0;
        CurrentPart = 0;
        CurrentPhase = PHASE_BATTLE_FIRST_HALF;
        CurrentTurn = 1;
        gFirstPhaseEnd = 0;
    }
    void TearDown() override
    {
        gEndPhaseStepHook = nullptr;
        gCombatLogHook = nullptr;
        gOrgTable = nullptr;
        gNumOrgs = 0;
    }
    int index_of(const char *step, size_t from = 0)
    {
        for (size_t i = from; i < gSteps.size(); i++)
            if (gSteps[i] == step)
                return (int)i;
        return -1;
    }
};

}  // namespace

// The steps of one end of phase in their order; the clock turns to the
// second phase and the new phase is handed to the computer by GameType 0.
TEST_F(EndOfPhase, StepsInOrderAndHandOver)
{
    int a = add_cycle_unit(0, T_INFANTRY, W_RIFLE, 3, 3);
    int b = add_cycle_unit(1, T_INFANTRY, W_RIFLE, 9, 9);
    gUnitDataTable[a].move_points = 2;
    gUnitDataTable[b].move_points = 0;
    GameType = 0;
    end_phase(0);
    const char *order[] = {"reinforcements", "automatic rest", "morale decay", "victory points", "clock",
                           "hand-over", "rout moves", "start of phase", "reset units"};
    int at = 0;
    for (const char *s : order) {
        int i = index_of(s, at);
        ASSERT_GE(i, 0) << s;
        at = i;
    }
    EXPECT_EQ(CurrentPhase, PHASE_BATTLE_SECOND_HALF);
    EXPECT_EQ(CurrentPart, 1);
    EXPECT_EQ(CurrentPlayer, 1);
    EXPECT_EQ(CurrentTurn, 1);
    EXPECT_EQ(AutoPlay, 1);
    // Every unit of both sides has its full points again.
    EXPECT_EQ(gUnitDataTable[a].move_points, 6);
    EXPECT_EQ(gUnitDataTable[b].move_points, 6);
    EXPECT_EQ(CurrentUnit, b);
    EXPECT_EQ(index_of("night change"), -1);
}

// GameType decides who plays the phase that opens.
TEST_F(EndOfPhase, HandOverByGameType)
{
    add_cycle_unit(0, T_INFANTRY, W_RIFLE, 3, 3);
    add_cycle_unit(1, T_INFANTRY, W_RIFLE, 9, 9);
    struct Case {
        int game_type, part_after, autoplay;
    } cases[] = {{0, 1, 1}, {10, 1, 1}, {1, 1, 0}, {11, 1, 0}, {2, 1, 1}, {12, 1, 1}, {6, 1, 0}};
    for (const Case &c : cases) {
        CurrentPhase = PHASE_BATTLE_FIRST_HALF;
        CurrentPart = 0;
        CurrentPlayer = 0;
        GameType = c.game_type;
        end_phase(0);
        EXPECT_EQ(CurrentPart, c.part_after);
        EXPECT_EQ(AutoPlay, c.autoplay) << c.game_type;
    }
}

// The night change loads the other pictures only at the start of a turn
// that enters or leaves the night class.
TEST_F(EndOfPhase, NightChangeAtTurnStart)
{
    add_cycle_unit(0, T_INFANTRY, W_RIFLE, 3, 3);
    add_cycle_unit(1, T_INFANTRY, W_RIFLE, 9, 9);
    gBattleInfo.last_date = {5, 5, 2, 0};
    CurrentPhase = PHASE_BATTLE_SECOND_HALF;
    CurrentPart = 1;
    CurrentPlayer = 1;
    TimeOfDaySlot = 2;
    end_phase(0);
    EXPECT_EQ(TimeOfDaySlot, 3);
    EXPECT_EQ(CurrentTurn, 2);
    EXPECT_GE(index_of("night change"), 0);
    EXPECT_EQ(is_day_night_change(), 1);
    // The next turn leaves the night: slot 3 wraps to 0.
    gSteps.clear();
    CurrentPhase = PHASE_BATTLE_SECOND_HALF;
    CurrentPart = 1;
    end_phase(0);
    EXPECT_EQ(TimeOfDaySlot, 0);
    EXPECT_GE(index_of("night change"), 0);
    gSteps.clear();
    CurrentPhase = PHASE_BATTLE_SECOND_HALF;
    CurrentPart = 1;
    end_phase(0);
    EXPECT_EQ(index_of("night change"), -1);
}

// A loader asks before its end of phase whether that end of phase loads
// the pictures of a new time; the answer is what its first pass then does.
TEST_F(EndOfPhase, LoadTellsItsNightChange)
{
    int own = add_cycle_unit(0, T_INFANTRY, W_RIFLE, 3, 3);
    add_cycle_unit(1, T_INFANTRY, W_RIFLE, 9, 9);
    struct Case {
        int phase, part, slot, last_day, dead_state, want;
    } cases[] = {
        {PHASE_BATTLE_SECOND_HALF, 1, 2, 5, 0, 1},   // into the night
        {PHASE_BATTLE_SECOND_HALF, 1, 3, 5, 0, 1},   // out of it
        {PHASE_BATTLE_SECOND_HALF, 1, 0, 5, 0, 0},   // day to day
        {PHASE_BATTLE_FIRST_HALF, 0, 2, 5, 0, 0},    // the clock stays in the turn
        {PHASE_BATTLE_SECOND_HALF, 1, 2, 0, 0, 0},   // the last turn ends the battle
        {PHASE_BATTLE_SECOND_HALF, 1, 2, 5, 3, 0},   // a side without units ends it
    };
    for (const Case &c : cases) {
        gBattleInfo.last_date = {5, c.last_day, 2, 0};
        gUnitDataTable[own].state = c.dead_state;
        CurrentPhase = c.phase;
        CurrentPart = c.part;
        CurrentPlayer = c.part == 1 ? 1 : 0;
        CurrentTurn = 1;
        TimeOfDaySlot = c.slot;
        int told = load_end_phase_loads_pictures();
        EXPECT_EQ(told, c.want) << "slot " << c.slot << " phase " << c.phase;
        gSteps.clear();
        LoadingGame = 1;
        end_phase(0);
        LoadingGame = 0;
        int pass = index_of("pass");
        int change = index_of("night change");
        EXPECT_EQ(change >= 0 && (pass < 0 || change < pass), told != 0) << "slot " << c.slot;
    }
    gUnitDataTable[own].state = 0;
}

// A battle whose last turn is 1 ends after the second phase of turn 1, not
// after the first.
TEST_F(EndOfPhase, LastTurnEndsAfterSecondPhase)
{
    add_cycle_unit(0, T_INFANTRY, W_RIFLE, 3, 3);
    add_cycle_unit(1, T_INFANTRY, W_RIFLE, 9, 9);
    end_phase(0);
    EXPECT_EQ(index_of("game over"), -1);
    EXPECT_EQ(CurrentPhase, PHASE_BATTLE_SECOND_HALF);
    gSteps.clear();
    end_phase(0);
    EXPECT_GE(index_of("game over"), 0);
    EXPECT_EQ(CurrentTurn, 1);
    EXPECT_EQ(index_of("hand-over"), -1);
}

// A side whose only unit has not arrived passes its phase to the other.
// When neither side has a unit to select the passes go on to the last
// turn and end there (no endless recursion); a battle that never ends by
// time stops passing all the same.
TEST_F(EndOfPhase, SideWithoutUnitsPassesAndEnds)
{
    int own = add_cycle_unit(0, T_INFANTRY, W_RIFLE, 3, 3);
    int late = add_cycle_unit(1, T_INFANTRY, W_RIFLE, 9, 9);
    gUnitDataTable[late].arrival_turn = 500;
    gWorld[9][9].num_units = 0;
    gBattleInfo.last_date = {5, 3, 2, 0};
    end_phase(0);
    EXPECT_GE(index_of("pass"), 0);
    EXPECT_EQ(CurrentPlayer, 0);
    EXPECT_EQ(CurrentTurn, 2);
    EXPECT_EQ(CurrentUnit, own);

    gSteps.clear();
    gUnitDataTable[own].arrival_turn = 500;
    gWorld[3][3].num_units = 0;
    end_phase(0);
    EXPECT_GE(index_of("game over"), 0);
    EXPECT_EQ(CurrentTurn, date_to_turn(gBattleInfo.first_date, gBattleInfo.last_date));
    EXPECT_EQ(gInEndPhase, 0);

    gSteps.clear();
    gBattleInfo.last_date = {5, 0, 1, 0};
    CurrentPhase = PHASE_BATTLE_FIRST_HALF;
    CurrentPart = 0;
    CurrentPlayer = 0;
    CurrentTurn = 1;
    end_phase(0);
    EXPECT_EQ(index_of("game over"), -1);
    EXPECT_EQ(gInEndPhase, 0);
    EXPECT_LT(CurrentTurn, 600);
}

// A loader's end of phase changes no unit and does not autosave.
TEST_F(EndOfPhase, LoadingSkipsUnitSteps)
{
    int a = add_cycle_unit(0, T_INFANTRY, W_RIFLE, 3, 3);
    add_cycle_unit(1, T_INFANTRY, W_RIFLE, 9, 9);
    gUnitDataTable[a].move_points = 1;
    LoadingGame = 1;
    end_phase(0);
    LoadingGame = 0;
    EXPECT_EQ(index_of("automatic rest"), -1);
    EXPECT_EQ(index_of("victory points"), -1);
    EXPECT_EQ(index_of("reset units"), -1);
    EXPECT_EQ(gUnitDataTable[a].move_points, 1);
}

// The computer's automatic rest takes the first choice it can afford and
// No Supply when it can afford none; a unit that moved gets no rest.
TEST_F(EndOfPhase, AutomaticRestChoice)
{
    int a = add_cycle_unit(0, T_INFANTRY, W_RIFLE, 3, 3);
    int moved = add_cycle_unit(0, T_INFANTRY, W_RIFLE, 5, 5);
    gUnitDataTable[a].supply = 2;
    gUnitDataTable[moved].move_points = 5;
    AutoPlay = 1;
    gBattleInfo.supply[0] = 0;
    EXPECT_EQ(auto_rest_unmoved_units(0), 1044);
    gBattleInfo.supply[0] = 100000;
    EXPECT_EQ(auto_rest_unmoved_units(0), 1040);
    EXPECT_EQ(order_ring_count(), 2);
    reset_order_ring();
}

// Victory points: creation at exactly VP_attacks_to_create, the attack
// increase, accrual of held hexes and growth of a threatened one.
TEST_F(EndOfPhase, VictoryPoints)
{
    VP_attacks_to_create = 3;
    VP_attack_brigade = 2;
    VP_creation_brigade = 7;
    VP_hold = 0.15;
    WorldHexCell &h = gWorld[4][4];
    add_vp_for_attack_on_hex(404);
    add_vp_for_attack_on_hex(404);
    EXPECT_EQ(h.vp_value[0] + h.vp_value[1], 0);
    add_vp_for_attack_on_hex(404);
    EXPECT_EQ(h.vp_value[0], 7);
    EXPECT_EQ(h.vp_value[1], 7);
    add_vp_for_attack_on_hex(404);
    EXPECT_EQ(h.vp_value[0], 9);
    // A count already past the figure never creates.
    gWorld[6][6].attack_count = 5;
    add_vp_for_attack_on_hex(606);
    EXPECT_EQ(gWorld[6][6].vp_value[0], 0);
    // A supply source takes no part.
    gWorld[7][7].supply_source[0] = 1;
    gWorld[7][7].vp_value[0] = 5;
    add_vp_for_attack_on_hex(707);
    EXPECT_EQ(gWorld[7][7].vp_value[0], 5);

    // Held by side 0, empty, an enemy five hexes away: 10 + trunc(1.5).
    WorldHexCell &held = gWorld[10][10];
    held.vp_value[0] = 10;
    held.owner_side = 0;
    int e = add_cycle_unit(1, T_INFANTRY, W_RIFLE, 15, 10);
    accrue_vp(0);
    EXPECT_EQ(held.vp_value[0], 11);
    EXPECT_EQ(gVictoryPoints[0], 11 + 0);
    EXPECT_EQ(gBattleStats.pts_from_VPs[0], 11);
    // Six hexes away: no growth.
    gWorld[15][10].num_units = 0;
    gUnitDataTable[e].hexnum = 1610;
    gWorld[16][10].units[0] = e;
    gWorld[16][10].num_units = 1;
    held.vp_value[0] = 10;
    vp_hold_growth(10, 10, 0);
    EXPECT_EQ(held.vp_value[0], 10);
    // Nobody's hex earns and grows nothing.
    held.owner_side = 2;
    int before = gVictoryPoints[0];
    accrue_vp(0);
    EXPECT_EQ(gVictoryPoints[0], before);
}

// The new phase opens on the first unit of the side's cycle list (a
// cavalry unit comes before infantry there, whatever the table order), and
// centres on it even with automatic centring off, when it can be seen.
TEST_F(EndOfPhase, PhaseOpensOnFirstCycleUnitCentred)
{
    add_cycle_unit(0, T_INFANTRY, W_RIFLE, 3, 3);
    int foot = add_cycle_unit(1, T_INFANTRY, W_RIFLE, 9, 9);
    int horse = add_cycle_unit(1, T_CAVALRY, W_RIFLE, 12, 14);
    GameOptions.auto_select = 0;
    GameOptions.FOW = 0;
    end_phase(0);
    ASSERT_GT(gUnitCycleCount, 1);
    EXPECT_EQ(gUnitCycleList[0].unit, horse);
    EXPECT_EQ(CurrentUnit, horse);
    EXPECT_NE(CurrentUnit, foot);
    EXPECT_EQ(CurrentUnitHex, 1214) << "not centred";
    EXPECT_EQ(gForceCentre, 0);
}

// The end of the battle hides the menu bar.
TEST_F(EndOfPhase, GameOverHidesTheMenuBar)
{
    add_cycle_unit(0, T_INFANTRY, W_RIFLE, 3, 3);
    CampaignGame = 0;
    MenuBarShown = 1;
    game_over();
    EXPECT_EQ(MenuBarShown, 0);
    EXPECT_EQ(CurrentPhase, 983);
}
