// The small sample battle played by scripted orders from its first turn to
// its victory test: each unit of the side to move fires at or assaults a
// neighbouring enemy, shells one in range, or moves toward the nearest; then
// the side ends its phase. Twice from the same seeds the end state is the
// same.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include "board/combat_helpers.h"
#include "data/battle_info.h"
#include "data/battle_stats.h"
#include "data/data_paths.h"
#include "data/kaz_init.h"
#include "data/scenario_loading.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "rules/combat_drivers.h"
#include "rules/end_of_phase.h"
#include "rules/hex_geometry.h"
#include "rules/hex_occupancy.h"
#include "rules/move_area.h"
#include "rules/order_bus.h"
#include "rules/spotting.h"
#include "shell/box_script.h"
#include "shell/config.h"
#include "shell/game_state.h"
#include "shell/random.h"

namespace {

// State behind the stepping clock. play() sets it back to 1000, so both runs hand out the same
// sequence of order stamps.
uint32_t gStamp;
// Each call adds 7919 before returning, so after a reset the first stamps are 8919 and 16838.
// Consecutive calls differ, yet nothing depends on real time.
uint32_t stepping_clock() { return gStamp += 7919; }

// Hex numbers are x * 100 + y, hence the range 0 to 9999. State 5 marks a surrendered unit, which
// must neither get orders nor be picked as a target.
bool on_map(const UnitDataRecord &u) { return u.arrival_turn == 0 && u.hexnum >= 0 && u.hexnum <= 9999 && u.state != 5; }

int range_of(const UnitDataRecord &u)
{
    // A unit without a valid weapon index counts as range 0, which makes order_for() choose an
    // assault when an enemy is adjacent.
    if (!gWeaponTable || u.weapon_addr < 0 || u.weapon_addr >= gNumWeapons)
        return 0;
    return gWeaponTable[u.weapon_addr].range;
}

// The nearest enemy on the map, by hex distance; -1 none.
int nearest_enemy(int unit)
{
    const UnitDataRecord &u = gUnitDataTable[unit];
    // The start distance is larger than any on the map, so the first enemy found is taken. The
    // strict comparison below keeps the lowest unit number on a tie, so the choice repeats from
    // run to run.
    int best = -1, best_d = 1 << 30;
    for (int e = 0; e < gNumUnits; e++) {
        const UnitDataRecord &en = gUnitDataTable[e];
        if (en.side == u.side || !on_map(en))
            continue;
        int d = hex_distance(u.hexnum, en.hexnum);
        if (d < best_d) {
            best_d = d;
            best = e;
        }
    }
    return best;
}

// One order for the unit, or none.
void order_for(int unit)
{
    const UnitDataRecord &u = gUnitDataTable[unit];
    if (!on_map(u) || u.state != 0 || u.move_points <= 0)
        return;
    int e = nearest_enemy(unit);
    if (e < 0)
        return;
    int target = gUnitDataTable[e].hexnum;
    int d = hex_distance(u.hexnum, target);
    int r = range_of(u);
    // Range 1 fires and range 0 assaults. A longer-ranged unit falls through even at distance 1,
    // to be handled as a ranged attacker below.
    if (d == 1 && r <= 1) {
        post_order(build_attack_order(unit, target, r == 1 ? ATTACK_ADJACENT_FIRE : ATTACK_ASSAULT, 0, 1, 0, 0, 1, 0));
        return;
    }
    // With range 8 and an enemy at distance 5 the unit shells it, but only in formation 1. In
    // another formation it tries to move closer instead.
    if (r >= 2 && d <= r && u.formation == 1) {
        post_order(build_attack_order(unit, target, ATTACK_RANGED, 0, 1, 0, 0, 1, 0));
        return;
    }
    // Toward the enemy: the reachable free hex nearest to it.
    update_move_area(unit, 0, -1, 0, 0);
    // Starting from the present distance means only a strictly closer hex qualifies. At distance 3
    // a hex at 2 or 1 will do; at distance 1 none can, and the unit gets no order.
    int best = -1, best_d = d;
    for (int x = 0; x < gMapDesc.xsize; x++)
        for (int y = 0; y < gMapDesc.ysize; y++) {
            int c = gHexMoveCost[x][y].cost;
            // Hexes holding a unit of either side are skipped, so the script never orders a move
            // that ends in a stack.
            if (c == NO_NOTHING || c > u.move_points || gWorld[x][y].num_units != 0)
                continue;
            int dd = hex_distance(x * 100 + y, target);
            // On equal distance the first hex in the x-then-y scan wins, which keeps the
            // destination repeatable.
            if (dd < best_d && dd >= 1) {
                best_d = dd;
                best = x * 100 + y;
            }
        }
    if (best >= 0)
        post_order(build_move_order(unit, best, 0, 1));
}

// What two runs are compared by. The units vector is flat, ten integers for each unit in table
// order.
struct EndState {
    std::vector<int> units;
    int vp[2], amp[2], supply[2], turn, phase, num_units;
    BattleStats stats;
    bool operator==(const EndState &o) const
    {
        return units == o.units && memcmp(vp, o.vp, sizeof vp) == 0 && memcmp(amp, o.amp, sizeof amp) == 0 &&
               memcmp(supply, o.supply, sizeof supply) == 0 && turn == o.turn && phase == o.phase &&
               num_units == o.num_units && memcmp(&stats, &o.stats, sizeof stats) == 0;
    }
};

class SampleBattlePlay : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        install_box_script();
        FILE *f = fopen("tarnwick.ini", "wt");
        // A failed open returns from the setup here, before fputs could be given a null pointer.
        ASSERT_NE(f, nullptr);
        fputs("[main]\nTablePath=D:\\game\\tables\\\nScenarioPath=D:\\game\\scenario\\\n"
              "CampaignPath=D:\\game\\campaign\\\nSaveGamePath=D:\\game\\savegame\\\n"
              "VP_attacks_to_create=2\nVP_attack_brigade=1\nVP_creation_brigade=5\nVP_hold=0.1\n",
              f);
        fclose(f);
        strcpy(GamePath, "D:\\game\\");
        // FALSE lets the copy overwrite a file left by an earlier run.
        CopyFileA(VORTREL_GAME_DIR "/aiprefs.txt", "aiprefs.txt", FALSE);
        kaz_init();
    }

    // Plays the battle; the phases played, and whether it reached its end.
    int play(EndState *out, bool *ended)
    {
        install_box_script();
        gStamp = 1000;
        gOrderClockHook = stepping_clock;
        gLoadEndPhaseHook = nullptr;
        gEditMode = 0;
        GameType = 6;
        HumanSide = 0;
        CampaignGame = 0;
        gFirstPhaseEnd = 1;
        CurrentPhase = PHASE_BATTLE_FIRST_HALF;
        // Cleared so that the second run does not add its losses to those of the first.
        memset(&gBattleStats, 0, sizeof gBattleStats);
        // Both generators are seeded before the scenario loads, so draws made during loading
        // repeat as well.
        rt_srand(12345);
        set_random_seed(777);
        load_scenario("ashford.nsc");
        // The scores start from the battle's own figures (the loader leaves them).
        for (int s = 0; s < 2; s++) {
            gVictoryPoints[s] = gBattleInfo.VP[s];
            gArmyMoralePoints[s] = gBattleInfo.morale[s];
        }
        // Both sides are played here by the script.
        GameType = 6;
        AutoPlay = 0;
        // Fog of war is off because nearest_enemy() ignores whether a target is spotted, and so
        // that a sighting does not cut a move short.
        GameOptions.FOW = 0;
        GameOptions.LOS = 0;
        GameOptions.after_combat_report = 0;
        // The order ring, undo chance and busy flag are globals that would otherwise carry over
        // from the previous run.
        reset_order_ring();
        drop_undo_chance();
        dispatch_busy = 0;
        *ended = false;
        int phases = 0;
        // The cap ends a battle that never finishes; the phase is then not the end phase and ended
        // stays false.
        for (; phases < 80; phases++) {
            if (CurrentPhase != PHASE_BATTLE_FIRST_HALF && CurrentPhase != PHASE_BATTLE_SECOND_HALF)
                break;
            // The unit count is read anew on each pass, since fighting can take units out of the
            // table.
            for (int u = 0; u < gNumUnits; u++)
                if (gUnitDataTable[u].side == CurrentPlayer) {
                    order_for(u);
                    // Flushed after each unit, so that the next one chooses its order from the
                    // positions and losses this one produced.
                    flush_orders();
                }
            post_order(build_end_turn_order(CurrentPlayer));
            flush_orders();
        }
        *ended = CurrentPhase == 983;
        out->units.clear();
        for (int u = 0; u < gNumUnits; u++) {
            const UnitDataRecord &r = gUnitDataTable[u];
            // The test's failure message divides by ten to name unit and field, so a change in the
            // number of values here must be matched there and in the insert below.
            int v[] = {r.unit_id, r.hexnum, r.men, r.state, r.morale, r.supply, r.organization, r.health,
                       r.morale_history, r.unit_times_fired};
            out->units.insert(out->units.end(), v, v + 10);
        }
        for (int s = 0; s < 2; s++) {
            out->vp[s] = gVictoryPoints[s];
            out->amp[s] = gArmyMoralePoints[s];
            out->supply[s] = gBattleInfo.supply[s];
        }
        out->turn = CurrentTurn;
        out->phase = CurrentPhase;
        out->num_units = gNumUnits;
        out->stats = gBattleStats;
        // Unhooked so that later tests do not draw their stamps from this clock.
        gOrderClockHook = nullptr;
        return phases;
    }
};

}  // namespace

TEST_F(SampleBattlePlay, PlaysToItsVictoryTestTheSameTwice)
{
    EndState first, second;
    bool ended1 = false, ended2 = false;
    int units_at_start = 0;
    play(&first, &ended1);
    EXPECT_TRUE(ended1) << "the battle did not reach its end; turn " << first.turn;
    // It ends by time after the second phase of its last turn (13).
    EXPECT_EQ(first.turn, 13);
    (void)units_at_start;
    // Fighting happened: men fell on both sides.
    EXPECT_GT(first.stats.men_killed[0] + first.stats.men_wounded[0], 0);
    // Checked for each side separately, since a sum could hide a battle in which only one side
    // lost men.
    EXPECT_GT(first.stats.men_killed[1] + first.stats.men_wounded[1], 0);
    play(&second, &ended2);
    EXPECT_TRUE(ended2);
    EXPECT_TRUE(first == second) << "the same seeds gave another end state";
    // Narrows a mismatch down to a single value: index 23 is reported as unit 2, field 3, its
    // state. The loop stops at the shorter vector, and the size check after it catches a differing
    // unit count.
    for (size_t i = 0; i < first.units.size() && i < second.units.size(); i++)
        EXPECT_EQ(first.units[i], second.units[i]) << "unit " << i / 10 << " field " << i % 10;
    EXPECT_EQ(first.units.size(), second.units.size());
    for (int s = 0; s < 2; s++) {
        EXPECT_EQ(first.vp[s], second.vp[s]);
        EXPECT_EQ(first.amp[s], second.amp[s]);
        EXPECT_EQ(first.supply[s], second.supply[s]);
    }
    EXPECT_EQ(first.turn, second.turn);
}
