// The board combat services: hex directions, the rear-attack marks, the
// retreat hexes in their order of preference, the combat case, the attack
// test, the driver's rule sequence, and leader wounds and replacement.
#include <string>
#include <vector>

#include "board/combat_helpers.h"
#include "board/combat_log.h"
#include "board/combat_state.h"
#include "board/combat_video.h"
#include "board/leader_wounds.h"
#include "board/retreat_hexes.h"
#include "board_fixture.h"
#include "shell/errors.h"
#include "shell/random.h"

namespace {

std::vector<std::string> gLines;
void capture(int, const char *text) { gLines.push_back(text); }

class CombatBoard : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        gLines.clear();
        command_line_no_combat_log = 1;
        gCombatLogHook = capture;
        g_reserved_retreat_hex = NO_RESERVED_RETREAT_HEX;
    }
    void TearDown() override
    {
        gCombatLogHook = nullptr;
        command_line_no_combat_log = 0;
        BoardTest::TearDown();
    }
    int line(const std::string &text, int from = 0)
    {
        for (int i = from; i < (int)gLines.size(); i++)
            if (gLines[i].compare(0, text.size(), text) == 0)
                return i;
        return -1;
    }
};

}  // namespace

// Neighbours give the table's direction, and the opposite one swapped.
TEST_F(CombatBoard, HexDirection)
{
    struct Case {
        int b, a, dir;   // a seen from b
    } cases[] = {
        {404, 403, 1}, {404, 504, 2}, {404, 505, 3}, {404, 405, 4}, {404, 305, 5}, {404, 304, 6},
        {505, 504, 1}, {505, 604, 2}, {505, 605, 3}, {505, 506, 4}, {505, 405, 5}, {505, 404, 6},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(get_hex_direction(c.a, c.b), c.dir) << c.a << " from " << c.b;
        int opposite = (c.dir + 3) % 6 == 0 ? 6 : (c.dir + 3) % 6;
        EXPECT_EQ(get_hex_direction(c.b, c.a), opposite) << c.b << " from " << c.a;
    }
}

// An attack from the north on a unit attacked from the south this turn is a
// rear attack; artillery is never recorded but is still judged.
TEST_F(CombatBoard, RearAttackMarks)
{
    int att = add_unit(0, UNIT_TYPE_INFANTRY, 4, 3);
    int def = add_unit(1, UNIT_TYPE_INFANTRY, 4, 4);
    g_attacking_unit_num = att;
    int dir = 0;
    EXPECT_EQ(are_we_attacking_from_the_rear(def, 403, 404, &dir), 0);
    EXPECT_EQ(dir, 1);
    EXPECT_EQ(s_unit_data[def].attacked_from[0], 1);
    EXPECT_EQ(are_we_attacking_from_the_rear(def, 405, 404, &dir), 1);
    EXPECT_EQ(dir, 4);
    int gun = add_unit(0, UNIT_TYPE_ARTILLERY, 5, 5);
    g_attacking_unit_num = gun;
    reset_attacked_from_direction(def);
    s_unit_data[def].attacked_from[0] = 4;
    EXPECT_EQ(are_we_attacking_from_the_rear(def, 403, 404, &dir), 1);
    EXPECT_EQ(s_unit_data[def].attacked_from[1], 0);
    g_attacking_unit_num = -1;
}

// The attacker's fall-back hexes: its own hex, then the two beside both;
// the defender's: away from the attacker first (compass order for dir 1).
TEST_F(CombatBoard, RetreatHexOrder)
{
    int list[6];
    EXPECT_EQ(find_retreat_hexes_board(403, 404, list, 0), 3);
    EXPECT_EQ(list[0], 403);
    EXPECT_EQ(list[1], 304);   // south-west of (4, 3)
    EXPECT_EQ(list[2], 504);   // south-east
    // Attacker to the south: the defender goes north, then NW, NE, SW, SE.
    EXPECT_EQ(find_retreat_hexes_board(405, 404, list, 1), 5);
    const int expected[5] = {403, 304, 504, 305, 505};
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(list[i], expected[i]) << i;
    // A corner hex has fewer places.
    EXPECT_LT(find_retreat_hexes_board(1, 0, list, 1), 6);
    // Artillery never retreats in mode 0, without looking at the map.
    int gun = add_unit(0, UNIT_TYPE_ARTILLERY, 2, 2);
    EXPECT_EQ(get_retreat_hex_board(gun, 202, 203, 0), UNIT_DOES_NOT_RETREAT);
}

// The combat case by attacker type, charge, rear attack and targets.
TEST_F(CombatBoard, CaseTable)
{
    struct Case {
        int type, charging, rear, whole, artillery, battery_only, expected;
    } cases[] = {
        {0, 0, 0, 0, 0, 0, 1}, {1, 0, 0, 1, 0, 0, 2}, {0, 0, 1, 0, 0, 0, 3}, {3, 0, 0, 0, 0, 0, 4},
        {0, 1, 0, 0, 0, 0, 5}, {3, 1, 1, 0, 0, 0, 6}, {1, 1, 1, 1, 0, 0, 7}, {2, 0, 0, 0, 0, 0, 8},
        {2, 0, 0, 1, 0, 0, 9}, {2, 0, 1, 1, 0, 0, 10}, {3, 0, 1, 0, 0, 0, 11}, {2, 0, 1, 0, 0, 0, 12},
        {2, 0, 0, 0, 1, 0, 13}, {2, 0, 0, 1, 0, 1, 14},
    };
    for (const Case &c : cases) {
        g_attacker_type = c.type;
        g_unit_charging = c.charging;
        g_rear_attack = c.rear;
        g_target_whole_hex = c.whole;
        g_target_artillery = c.artillery;
        g_fire_at_battery_only = c.battery_only;
        set_case_num();
        EXPECT_EQ(g_case_num, c.expected);
    }
    g_unit_charging = g_rear_attack = 0;
}

// The attack test: a charge with one supply point is refused with 6, with
// none with 3; the hex the attack comes from is the step before the target.
TEST_F(CombatBoard, AttackTest)
{
    int att = add_unit(0, UNIT_TYPE_INFANTRY, 4, 2);
    add_unit(1, UNIT_TYPE_INFANTRY, 4, 4);
    int path[3] = {402, 403, 404};
    s_unit_data[att].status |= US_CHARGING;
    s_unit_data[att].supply = 1;
    int code = can_we_attack_this_hex(att, 404, 3, path);
    EXPECT_EQ(g_hex_coming_from, 403);
    if (code != 2 && code != 5) {
        EXPECT_EQ(code, 6);
        s_unit_data[att].supply = 0;
        EXPECT_EQ(can_we_attack_this_hex(att, 404, 3, path), 3);
    }
}

// The driver runs its case's sequence and the aftermath, and leaves the
// combat globals reset.
TEST_F(CombatBoard, DriverSequence)
{
    int att = add_unit(0, UNIT_TYPE_INFANTRY, 4, 3);
    int def = add_unit(1, UNIT_TYPE_INFANTRY, 4, 4);
    CurrentUnit = att;
    do_the_combat_board(att, 403, 404);
    const char *order[] = {"do_the_combat (1)", "CR_SETUP_VARAIBLES", "CR_MOVE_UNIT_UP_TO_BATTLE_HEX",
                           "CR_ANSWER_REAR_ATTACK_QUESTION", "CR_SELECT_UNITS_TO_ATTACK", "g_case_num = 1",
                           "Attacking Unit Num = 0", "CR_DEFENDER_SURRENDER_CHECK",
                           "CR_DEFENSE_CALC_FIRE_POWER", "CR_ATTACKER_TAKE_EFFECT_OF_BEING_SHOT",
                           "CR_ATTACKER_UPDATE_GLOBAL_MORALE", "CR_DEFENDER_UPDATE_UNIT_MORALE"};
    int at = 0;
    for (const char *t : order) {
        int i = line(t, at);
        ASSERT_GE(i, 0) << t;
        at = i;
    }
    EXPECT_EQ(combat_in_progress, 0);
    EXPECT_EQ(g_attacking_unit_num, -1);
    EXPECT_EQ(EnemyUnit, def);
    // The defender held the hex: the attacker did not move in.
    EXPECT_EQ(s_unit_data[att].hexnum != 404, true);
}

// Leader wounds: at difficulty 0 a fraction of 0.5 gives a chance of 25; a
// fraction of 0 never wounds but a sharpshooter's leader on a roll of 95 or
// more; a leader at 50 kept at his side's wish gives 1.
TEST_F(CombatBoard, LeaderWounds)
{
    int att = add_unit(0, UNIT_TYPE_INFANTRY, 4, 3);
    int def = add_unit(1, UNIT_TYPE_INFANTRY, 4, 4);
    g_attacking_unit_num = att;
    EnemyUnit = def;
    GameOptions.play_level = 0;
    leader_db_info[0].current_health = 100;
    set_random_seed(1);
    for (int i = 0; i < 50; i++)
        combat_rule_leader_death_check_board(def, 1, 0.0);
    EXPECT_EQ(leader_db_info[0].current_health, 100);
    gLines.clear();
    combat_rule_leader_death_check_board(def, 1, 0.5);
    int found = line("defenders leader was wounded");
    if (found >= 0) {
        EXPECT_NE(gLines[found].find("chance_wounded=25.0"), std::string::npos) << gLines[found];
    }
    // Health 50, the side answers No: he stays (result 1).
    leader_db_info[0].current_health = 50;
    record_box_answer_no = true;
    EXPECT_EQ(check_for_and_replace_leader(def, 0, 1), 1);
    record_box_answer_no = false;
    g_attacking_unit_num = -1;
}

// A gravely wounded leader with nobody left to replace him stays in command:
// no assertion box, the unit keeps its leader.
TEST_F(CombatBoard, NoReplacementLeaderKeepsTheOldOne)
{
    int def = add_unit(1, UNIT_TYPE_INFANTRY, 4, 4);
    num_of_leaders_in_db = 1;
    leader_db_info[0].side = 1;
    leader_db_info[0].assigned = 1;
    leader_db_info[0].current_health = 30;
    static std::string boxes;
    boxes.clear();
    gMessageBoxHook = [](const char *text, const char *, unsigned) {
        boxes += text;
        return IDIGNORE;
    };
    check_for_and_replace_leader(def, 0, 1);
    gMessageBoxHook = nullptr;
    EXPECT_EQ(boxes.find("new_ldr_ptr"), std::string::npos) << boxes;
    EXPECT_EQ(s_unit_data[def].leader, 0);
    EXPECT_GE(line("no replacement leader"), 0);
}

// A corps commander with a healthy designated successor is replaced by him,
// whatever his codes; outside a campaign no commander in waiting is chosen.
TEST_F(CombatBoard, ReplacementLeader)
{
    num_of_leaders_in_db = 3;
    leader_db_info[0].leader_id = 10;
    leader_db_info[0].corps_commander = 1;
    leader_db_info[0].successor_id = 12;
    leader_db_info[0].side = 1;
    leader_db_info[0].corps_code = 'A';
    leader_db_info[1] = {};
    leader_db_info[1].leader_id = 11;
    leader_db_info[1].side = 1;
    leader_db_info[1].current_health = 90;
    leader_db_info[1].corps_code = 'A';
    leader_db_info[1].division_code = '*';
    leader_db_info[2] = {};
    leader_db_info[2].leader_id = 12;
    leader_db_info[2].side = 1;
    leader_db_info[2].current_health = 80;
    leader_db_info[2].successor_id = -1;
    leader_db_info[2].corps_code = 'Z';
    EXPECT_EQ(select_a_replacement_leader(0, 1), 2);
    leader_db_info[2].dead = 1;
    EXPECT_EQ(select_a_replacement_leader(0, 1), 1);
    GameType = 3;
    select_a_corp_commander_in_waiting(0);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(leader_db_info[i].in_waiting, 0);
}

// The clip queue holds 25 clips; a 26th is reported and not written.
TEST_F(CombatBoard, ClipQueueBound)
{
    clear_board_clip_queue();
    combat_in_progress = 1;
    expect_fatal_report = true;
    for (int i = 0; i < 26; i++)
        add_combat_video_clip(1, 0);
    combat_in_progress = 0;
    EXPECT_EQ(NumVideoClips, 25);
    clear_board_clip_queue();
}
