// The board combat rule bodies with their numbers: the fire exchange, the
// retreat and flight results, surrender and desertion, the removal of a
// destroyed unit, the attack tests and the questions of the rules.
#include <string>
#include <vector>

#include "board/combat_helpers.h"
#include "board/combat_log.h"
#include "board/combat_rule_names.h"
#include "board/combat_rule_bodies.h"
#include "board/combat_state.h"
#include "board/flight_rally.h"
#include "board/moveable_units.h"
#include "board/retreat_hexes.h"
#include "rules/combat_rules.h"
#include "board_fixture.h"
#include "shell/random.h"

namespace {

std::vector<std::string> gLog;
void capture(int, const char *text) { gLog.push_back(text); }

class CombatRules : public BoardTest {
protected:
    int att = -1, def = -1;

    void SetUp() override
    {
        BoardTest::SetUp();
        gLog.clear();
        command_line_no_combat_log = 1;
        gCombatLogHook = capture;
        set_random_seed(99);
        combat_in_progress = 0;
        gFleeMovesRunning = 0;
        g_reserved_retreat_hex = NO_RESERVED_RETREAT_HEX;
        memset(combat_report, 0, sizeof combat_report);
        gArmyMoralePoints[0] = gArmyMoralePoints[1] = 0;
        NumOfReinfAreas = 10;
        ReinfAreas[5] = {};
        ReinfAreas[5].area_id = 105;
        ReinfAreas[5].area_active = 1;
        ReinfAreas[5].num_hexes = 2;
        ReinfAreas[5].hexes[0] = 905;
        ReinfAreas[5].hexes[1] = 906;
        // A free officer on each side for leaders carried off.
        num_of_leaders_in_db = 3;
        for (int side = 0; side < 2; side++) {
            BoardLeaderRecord &l = leader_db_info[1 + side];
            l = {};
            l.leader_id = 50 + side;
            l.side = (int8_t)side;
            l.corps_code = l.division_code = '*';
            l.rating_1 = l.rating_2 = l.rating_3 = 50;
            l.current_health = 99;
        }
    }
    void TearDown() override
    {
        gCombatLogHook = nullptr;
        command_line_no_combat_log = 0;
        record_box_answer_no = false;
        g_attacking_unit_num = -1;
        BoardTest::TearDown();
    }

    // Attacker of side 0 west of a side-1 defender; the combat globals as
    // the driver's set-up leaves them.
    void engage(int att_hex, int def_hex, int def_type = UNIT_TYPE_INFANTRY, int def_men = 1000)
    {
        att = add_unit(0, UNIT_TYPE_INFANTRY, att_hex / 100, att_hex % 100);
        def = add_unit(1, def_type, def_hex / 100, def_hex % 100, def_men);
        target(att, def_hex);
    }
    void target(int attacker, int def_hex)
    {
        CurrentPlayer = 0;
        CurrentUnit = attacker;
        g_attacking_unit_num = attacker;
        g_attacker_start_hex = s_unit_data[attacker].hexnum;
        g_hex_coming_from = s_unit_data[attacker].hexnum;
        g_e_hexnum = g_target_hex = def_hex;
        g_e_arrx = def_hex / 100;
        g_e_arry = def_hex % 100;
        const BoardHexCell &c = world_map[g_e_arrx][g_e_arry];
        EnemyUnit = c.unit_num[0];
        g_num_defenders = c.num_units_stacked;
        g_target_whole_hex = c.num_units_stacked == 2;
        g_target_artillery = g_target_other_units = 1;
        g_total_men_being_attacked = 0;
        for (int i = 0; i < c.num_units_stacked; i++)
            g_total_men_being_attacked += get_effective_men_board(c.unit_num[i]);
        g_case_num = 1;
        g_short_circuit = 0;
        g_attacker_lost = 0;
        g_artillery_withdrawn = g_artillery_duel = 0;
        g_unit_charging = 0;
    }
    static bool logged(const std::string &text)
    {
        for (const auto &l : gLog)
            if (l == text)
                return true;
        return false;
    }
};

}  // namespace

// 100 effective men under fire 40 without cover, 100 men attacked: the
// fraction is 40 / 40 x 0.01 and 2 men fall, 0 killed and 1 wounded.
TEST_F(CombatRules, FireExchangeNumbers)
{
    engage(403, 404, UNIT_TYPE_INFANTRY, 200);
    s_unit_data[def].health = 50;
    g_total_men_being_attacked = 100;
    combat_rule_take_effect_of_being_shot(40, def, 1);
    EXPECT_EQ(s_unit_data[def].men, 198);
    EXPECT_EQ(g_casualties_defender, 2);
    EXPECT_DOUBLE_EQ(g_pct_casualties_defender, 0.01);
    EXPECT_EQ(g_defender_men_now, 198);
    EXPECT_EQ(BoardBattleTallies[1][0], 0);
    EXPECT_EQ(BoardBattleTallies[1][1], 1);
    EXPECT_EQ(combat_report[8], 2);
    // The attacker fired: it alone gets the has-attacked bit when shot.
    EXPECT_FALSE(s_unit_data[def].status & US_ATTACKED);
    combat_rule_take_effect_of_being_shot(40, att, 0);
    EXPECT_TRUE(s_unit_data[att].status & US_ATTACKED);
    EXPECT_GT(g_pct_casualties_attacker, 0.0);
}

// Cover 12 leaves 4 per cent of the fire; a fraction above 1 is cut to 1
// and the men lost never exceed the effective men.
TEST_F(CombatRules, CoverAndTheFractionCut)
{
    engage(403, 404, UNIT_TYPE_INFANTRY, 200);
    s_unit_data[def].health = 50;
    g_total_men_being_attacked = 100;
    set_terrain_column(T_CLEAR, TERR_NATURAL_COVER, {12, 12, 12, 12, 12, 12, 12});
    combat_rule_take_effect_of_being_shot(1000, def, 1);
    EXPECT_DOUBLE_EQ(g_pct_casualties_defender, 0.01);
    EXPECT_EQ(s_unit_data[def].men, 198);
    // More cover counts as 12: still 4 per cent, never a negative fraction.
    s_unit_data[def].men = 200;
    s_unit_data[def].health = 50;   // the first volley's hot lead cost health
    set_terrain_column(T_CLEAR, TERR_NATURAL_COVER, {15, 15, 15, 15, 15, 15, 15});
    combat_rule_take_effect_of_being_shot(1000, def, 1);
    EXPECT_DOUBLE_EQ(g_pct_casualties_defender, 0.01);
    EXPECT_EQ(s_unit_data[def].men, 198);
    set_terrain_column(T_CLEAR, TERR_NATURAL_COVER, {0, 0, 0, 0, 0, 0, 0});
    int before = get_effective_men_board(def);
    combat_rule_take_effect_of_being_shot(1000000, def, 1);
    EXPECT_DOUBLE_EQ(g_pct_casualties_defender, 1.0);
    EXPECT_EQ(g_casualties_defender, before);
    EXPECT_EQ(s_unit_data[def].men, 198 - before);
}

// Two defenders of 300 and 100 effective men share fire 100 as 75 and 25.
TEST_F(CombatRules, FireIsSharedByTheDefendersMen)
{
    att = add_unit(0, UNIT_TYPE_INFANTRY, 4, 3);
    int foot = add_unit(1, UNIT_TYPE_INFANTRY, 4, 4, 600);
    int gun = add_unit(1, UNIT_TYPE_ARTILLERY, 4, 4, 200);
    s_unit_data[foot].health = 50;
    s_unit_data[gun].health = 50;
    target(att, 404);
    EXPECT_EQ(g_total_men_being_attacked, 400);
    combat_rule_take_effect_of_being_shot(100, foot, 1);
    EXPECT_TRUE(logged("fire_power. after #2  = 75"));
    EXPECT_EQ(s_unit_data[foot].men, 597);   // trunc(300 x 0.0046875 x 2.5)
    gLog.clear();
    combat_rule_take_effect_of_being_shot(100, gun, 1);
    EXPECT_TRUE(logged("fire_power. after #2  = 25"));
}

TEST_F(CombatRules, SlaughteredDefenderIsDestroyed)
{
    // Health below 100 keeps the effective men below the men; one man
    // counts whole.
    engage(403, 404, UNIT_TYPE_INFANTRY, 1);
    combat_rule_take_effect_of_being_shot(1000000, def, 1);
    EXPECT_TRUE(box_shown("The defending unit was slaughtered.\nThere were no survivors."));
    EXPECT_EQ(s_unit_data[def].move_allowance, -1);
    EXPECT_EQ(s_unit_data[def].icon, -999999);
    EXPECT_EQ(world_map[4][4].num_units_stacked, 0);
    EXPECT_EQ(EnemyUnit, -1);
    EXPECT_EQ(g_num_defenders, 0);
}

// The dying unit loses its status bits, not the current unit; a second
// destruction says so and counts nothing again.
TEST_F(CombatRules, KillUnitClearsTheDyingUnit)
{
    engage(403, 404);
    s_unit_data[att].status |= US_CHARGING | US_DUG_IN;
    s_unit_data[def].status |= US_DUG_IN | US_FLEEING | US_RALLYING | US_RESTED | US_CHARGING;
    g_casualties_defender = 0;
    kill_unit(def, 1);
    EXPECT_EQ(s_unit_data[def].status & (US_DUG_IN | US_FLEEING | US_RALLYING | US_RESTED | US_CHARGING), 0u);
    EXPECT_EQ(s_unit_data[att].status & (US_CHARGING | US_DUG_IN), US_CHARGING | US_DUG_IN);
    EXPECT_EQ(g_casualties_defender, 1000);
    EXPECT_EQ(s_unit_data[def].men, 0);
    EXPECT_EQ(leader_db_info[0].dead, 1);
    EXPECT_NE(world_map[4][4].casualty_marks & 0x00FF0000u, 0u);
    kill_unit(def, 1);
    EXPECT_TRUE(box_shown("Guy is already dead"));
    EXPECT_EQ(g_casualties_defender, 1000);
    // With no current unit nothing is written at index -1.
    CurrentUnit = -1;
    int other = add_unit(1, UNIT_TYPE_INFANTRY, 7, 7);
    kill_unit(other, 1);
    EXPECT_EQ(s_unit_data[other].move_allowance, -1);
}

TEST_F(CombatRules, SurrenderAndDesertion)
{
    engage(403, 404, UNIT_TYPE_INFANTRY, 100);
    s_unit_data[def].morale = 40;   // loyalty 60 + morale 40 <= 110; 990 men against 99
    combat_rule_surrender_board(def);
    EXPECT_EQ(g_quit_result, 1);
    EXPECT_EQ(BoardBattleTallies[1][2], 100);
    EXPECT_EQ(s_unit_data[def].move_allowance, -1);
    EXPECT_TRUE(box_shown("They have surrendered the colors, Sir."));
    EXPECT_EQ(combat_report[8], 101);
    EXPECT_EQ(s_unit_data[att].morale_history, 8);   // the enemy surrendered
    int other = add_unit(1, UNIT_TYPE_INFANTRY, 4, 4, 100);
    target(att, 404);
    s_unit_data[other].morale = 40;
    combat_rule_desertion_board(other);
    EXPECT_EQ(BoardBattleTallies[1][3], 100);
    EXPECT_TRUE(box_shown("They have all deserted."));
    // A steady unit stays.
    int steady = add_unit(1, UNIT_TYPE_INFANTRY, 4, 4, 100);
    target(att, 404);
    s_unit_data[steady].morale = 80;
    combat_rule_surrender_board(steady);
    EXPECT_EQ(g_quit_result, 0);
    EXPECT_EQ(s_unit_data[steady].move_allowance, 10);
}

// A defender whose value lies between 1.0 and 1.1 gives ground: two supply
// points to the enemy and one hex back, away from the attacker.
TEST_F(CombatRules, DefenderGivesGround)
{
    engage(403, 404);
    s_unit_data[def].morale = 50;   // (60 + 150) x 0.25 x 0.02 = 1.05
    s_unit_data[def].attacked_from[0] = 1;
    combat_rule_retreat_flee_board(def, 1, 0);
    EXPECT_EQ(g_morale_result, 1);
    EXPECT_EQ(g_short_circuit, 1);
    EXPECT_EQ(s_unit_data[def].supply, 8);
    EXPECT_EQ(s_unit_data[def].attacked_from[0], 0);
    EXPECT_TRUE(box_shown("Sir, the defender's men have given up their ground."));
    EXPECT_EQ(s_unit_data[def].hexnum, 405);   // south, away from the attacker in the north
    EXPECT_EQ(world_map[4][4].num_units_stacked, 0);
    EXPECT_EQ(s_unit_data[att].morale_history, 1);
    EXPECT_EQ(g_num_defenders, 0);
}

// A defender below 1.0 flees: its supply goes, it runs for its area.
TEST_F(CombatRules, DefenderFlees)
{
    engage(503, 504);
    s_unit_data[def].morale = 30;
    combat_rule_retreat_flee_board(def, 1, 0);
    EXPECT_EQ(g_morale_result, 2);
    EXPECT_TRUE(s_unit_data[def].status & US_FLEEING);
    EXPECT_EQ(s_unit_data[def].supply, 0);
    EXPECT_EQ(s_unit_data[def].flee_area, 5);
    EXPECT_GT(s_unit_data[def].arrx, 5);    // east, toward its supply train
    EXPECT_EQ(s_unit_data[att].morale_history, 3);
    EXPECT_EQ(s_unit_data[def].morale_history, -3);
    EXPECT_FALSE(box_shown("could not escape"));
}

// A steady defender holds: nothing happens.
TEST_F(CombatRules, DefenderHolds)
{
    engage(403, 404);
    s_unit_data[def].morale = 90;
    combat_rule_retreat_flee_board(def, 1, 0);
    EXPECT_EQ(g_morale_result, 0);
    EXPECT_EQ(g_short_circuit, 0);
    EXPECT_EQ(s_unit_data[def].hexnum, 404);
}

// Points of an attack: a step, the change to line and entering the hex;
// 0 when they are enough, 1 when not (the interface that the attack test reads).
TEST_F(CombatRules, EnoughMovementPoints)
{
    att = add_unit(0, UNIT_TYPE_INFANTRY, 4, 2);
    int path[3] = {402, 403, 404};
    s_unit_data[att].move_left = 5;   // 2 + 1 + 2
    EXPECT_EQ(have_enough_movement_points(att, 404, 3, path), 0);
    EXPECT_EQ(s_unit_data[att].formation, 0);
    s_unit_data[att].move_left = 4;
    EXPECT_EQ(have_enough_movement_points(att, 404, 3, path), 1);
    // No formation change on the hex it attacks from: not enough.
    set_terrain_column(T_CLEAR, TERR_FORMATION_COST, {0, 0, 0, 0, 0, 0, 0});
    s_unit_data[att].move_left = 10;
    EXPECT_EQ(have_enough_movement_points(att, 404, 3, path), 1);
    // Unlimbered guns pay the extra cost of the target's terrain only.
    int gun = add_unit(0, UNIT_TYPE_ARTILLERY, 6, 2, 200, 1);
    set_terrain_column(T_WOODS, TERR_EXTRA_COST, {0, 0, 0, 0, 0, 0, 3});
    set_hex(6, 4, T_WOODS);
    s_unit_data[gun].move_left = 2;
    EXPECT_EQ(have_enough_movement_points(gun, 604, 0, nullptr), 1);
    s_unit_data[gun].move_left = 3;
    EXPECT_EQ(have_enough_movement_points(gun, 604, 0, nullptr), 0);
}

// The morale boost of a charge: morale 74 is needed (value above 1.4), so
// 1000 men at 60 cost 14000 army morale points.
TEST_F(CombatRules, MoraleBoostForACharge)
{
    engage(403, 404);
    gArmyMoralePoints[0] = 100;
    EXPECT_EQ(check_for_morale_boost(att, 404, 403), 5);
    EXPECT_TRUE(box_shown("You can not talk those boys into chargin' now."));
    gArmyMoralePoints[0] = 20000;
    EXPECT_EQ(check_for_morale_boost(att, 404, 403), 0);
    EXPECT_TRUE(box_shown("(14000 Army morale points needed to charge)."));
    EXPECT_EQ(gArmyMoralePoints[0], 6000);
    EXPECT_EQ(s_unit_data[att].morale_boost_deficit, 14);
    EXPECT_EQ(g_morale_boost_used, 1);
    EXPECT_EQ(s_unit_data[att].morale_history, 2);
    record_box_answer_no = true;
    EXPECT_EQ(check_for_morale_boost(att, 404, 403), 5);
}

// The computer buys the boost when a quarter of the pool of the attacker's
// side (on the board model) is above the cost asked, whatever cost an
// earlier question left behind and whoever is the side to move.
TEST_F(CombatRules, TheComputerWeighsTheBoostItIsAsked)
{
    engage(403, 404);
    GameType = 2;   // the computer plays both sides, and answers
    AutoPlay = 1;
    CurrentUnit = att;
    CurrentPlayer = 1;
    gArmyMoralePoints[1] = 0;
    struct Case {
        int pool, stale, result;
    } cases[] = {{60000, 999999, 0}, {56000, 0, 5}, {56004, 0, 0}};
    for (const Case &c : cases) {
        gArmyMoralePoints[0] = c.pool;
        gPendingMoraleCost = c.stale;
        EXPECT_EQ(check_for_morale_boost(att, 404, 403), c.result) << c.pool;
        EXPECT_EQ(gPendingMoraleCost, 14000);
        g_morale_boost_used = 0;
    }
    GameType = 3;
    AutoPlay = 0;
    CurrentPlayer = 0;
}

// Sharpshooters told "Just Combat" fight only the infantry, although the
// battery stands in the first slot.
TEST_F(CombatRules, SharpshootersPickTheirTarget)
{
    att = add_unit(0, UNIT_TYPE_SPECIALIST, 4, 2);
    int foot = add_unit(1, UNIT_TYPE_INFANTRY, 4, 4, 600);
    int gun = add_unit(1, UNIT_TYPE_ARTILLERY, 4, 4, 200);
    target(att, 404);
    EXPECT_EQ(world_map[4][4].unit_num[0], gun);
    g_target_whole_hex = g_target_artillery = g_target_other_units = 0;
    g_total_men_being_attacked = 0;
    combat_report[1] = combat_report[2] = -1;
    record_box_answer_no = true;
    combat_rule_select_targets_board();
    EXPECT_EQ(EnemyUnit, foot);
    EXPECT_EQ(g_num_defenders, 1);
    EXPECT_EQ(g_target_other_units, 1);
    EXPECT_EQ(g_target_artillery, 0);
    EXPECT_EQ(g_total_men_being_attacked, get_effective_men_board(foot));
    EXPECT_EQ(combat_report[1], foot);
    EXPECT_TRUE(box_shown("Which unit shall our sharpshooters harass, Sir?"));
}

// Taking a unit out of the attack, and not taking one whose kind is not
// targeted.
TEST_F(CombatRules, RemoveDefenderFromAttack)
{
    att = add_unit(0, UNIT_TYPE_INFANTRY, 4, 3);
    int foot = add_unit(1, UNIT_TYPE_INFANTRY, 4, 4, 600);
    int gun = add_unit(1, UNIT_TYPE_ARTILLERY, 4, 4, 200);
    target(att, 404);
    g_target_artillery = 0;
    remove_defender_from_attack(gun);
    EXPECT_EQ(g_num_defenders, 2);
    remove_defender_from_attack(foot);
    EXPECT_EQ(g_num_defenders, 1);
    EXPECT_EQ(g_target_whole_hex, 0);
    EXPECT_EQ(g_target_other_units, 0);
    EXPECT_EQ(g_total_men_being_attacked, get_effective_men_board(gun));
}

// The counter-battery question: a limbered battery is caught; an unlimbered
// one with shells may answer.
TEST_F(CombatRules, ArtilleryDuelQuestion)
{
    att = add_unit(0, UNIT_TYPE_ARTILLERY, 4, 1, 200, 1);
    int gun = add_unit(1, UNIT_TYPE_ARTILLERY, 4, 4, 200, 0);
    target(att, 404);
    combat_rule_artillery_duel_question_board();
    EXPECT_TRUE(box_shown("We have caught them limbered up!"));
    EXPECT_EQ(g_artillery_duel, 0);
    s_unit_data[gun].formation = 1;
    combat_rule_artillery_duel_question_board();
    EXPECT_EQ(g_artillery_duel, 1);
    EXPECT_EQ(g_duel_battery, gun);
    g_artillery_duel = 0;
    s_unit_data[gun].supply = 0;
    combat_rule_artillery_duel_question_board();
    EXPECT_TRUE(box_shown("The cannons being attacked cannot return fire."));
    EXPECT_EQ(g_artillery_duel, 0);
}

// Defenders without ammunition add no fire.
TEST_F(CombatRules, DefendersWithoutAmmunition)
{
    engage(403, 404);
    s_unit_data[def].supply = 0;
    g_defender_fire_power = 0;
    combat_rule_defense_fire_power_board();
    EXPECT_EQ(g_defender_fire_power, 0);
    EXPECT_TRUE(box_shown("The defenders have no ammunition"));
    s_unit_data[def].supply = 5;
    combat_rule_defense_fire_power_board();
    EXPECT_GT(g_defender_fire_power, 0);
    EXPECT_EQ(s_unit_data[def].supply, 4);
    // One defence counted per call, with or without fire.
    EXPECT_EQ(s_unit_data[def].defences_this_turn, 2);
}

// An attacker whose flight takes it off the field is lost to the combat:
// the driver's aftermath then leaves it alone.
TEST_F(CombatRules, AttackerDestroyedInACombatIsLost)
{
    engage(403, 404);
    build_moveable_unit_list(0);
    combat_in_progress = 1;
    kill_unit(att, 0);
    EXPECT_EQ(find_moveable_list_entry(att, 0), -1);
    EXPECT_EQ(g_attacker_lost, 1);
    EXPECT_EQ(CurrentUnit, -1);
    EXPECT_EQ(g_casualties_attacker, 1000);
    combat_in_progress = 0;
}

// A defender giving ground moves; the current unit's hex stays the attacker's.
TEST_F(CombatRules, RetreatKeepsTheCurrentHex)
{
    engage(403, 404);
    CurrentUnitHex = 403;
    s_unit_data[def].morale = 50;
    combat_rule_retreat_flee_board(def, 1, 0);
    EXPECT_EQ(s_unit_data[def].hexnum, 405);
    EXPECT_EQ(CurrentUnitHex, 403);
    EXPECT_EQ(EnemyUnitHex, 405);
}

// Rule 14 counts a defence unless, with a person to move, the defender has
// more effective men (men x health / 100) than the attacker.
TEST_F(CombatRules, DefencesCountedByEffectiveMen)
{
    struct Case {
        int def_men, def_health, att_men, att_health, counted;
    } cases[] = {
        {1000, 50, 800, 99, 1},   // more men, fewer effective ones: counted
        {1000, 99, 800, 99, 0},
        {800, 99, 1000, 50, 0},   // fewer men, more effective ones: not counted
    };
    for (const Case &c : cases) {
        int a = add_unit(0, UNIT_TYPE_INFANTRY, 4, 3, c.att_men);
        int d = add_unit(1, UNIT_TYPE_INFANTRY, 4, 4, c.def_men);
        s_unit_data[a].health = (int8_t)c.att_health;
        s_unit_data[d].health = (int8_t)c.def_health;
        g_attacking_unit_num = a;
        do_combat_rule_board(14, d, 1, -1, -1.0);
        EXPECT_EQ(s_unit_data[d].defences_this_turn, c.counted) << c.def_men << " " << c.def_health;
        remove_unit_from_hex_board(a, find_unit_in_hex_board(a, 4, 3), 4, 3, 0);
        remove_unit_from_hex_board(d, find_unit_in_hex_board(d, 4, 4), 4, 4, 0);
    }
    g_attacking_unit_num = -1;
}

// Both switches log their steps by the one table of names; the unit-value
// updates (16, 17) are board steps, and the hex-world switch has none.
TEST_F(CombatRules, EachModelLogsTheStepNamesOfItsOwnRules)
{
    struct Case {
        int rule;
        const char *name;
    } cases[] = {{16, "CR_UPDATE_ATTACKER_UNIT_VALUES"}, {17, "CR_UPDATE_DEFENDER_UNIT_VALUES"}};
    for (const Case &c : cases) {
        gLog.clear();
        do_combat_rule_board(c.rule, -1, 0, 0, 0.0);
        EXPECT_TRUE(logged(c.name)) << c.rule;
        gLog.clear();
        do_combat_rule(c.rule, -1, 0, 0, 0.0);
        EXPECT_FALSE(logged(c.name)) << c.rule;
        EXPECT_STREQ(combat_rule_name(c.rule), "") << c.rule;
    }
    EXPECT_STREQ(combat_rule_name(15), "CR_UPDATE_NUM_OF_OFFENSES_IN_GAME");
    EXPECT_STREQ(combat_rule_step_name(15, 1), "CR_UPDATE_NUM_OF_OFFENSES_IN_GAME");
    EXPECT_STREQ(combat_rule_step_name(36, 1), "");
    EXPECT_STREQ(combat_rule_name(0), "");
}
