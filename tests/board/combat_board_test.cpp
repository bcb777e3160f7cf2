// The board combat services: hex directions, the rear-attack marks, the
// retreat hexes in their order of preference, the combat case, the attack
// test, the driver's rule sequence, and leader wounds and replacement.
#include <string>
#include <vector>

#include "board/board_outside.h"
#include "board/combat_helpers.h"
#include "board/combat_log.h"
#include "board/combat_state.h"
#include "board/combat_video.h"
#include "board/leader_wounds.h"
#include "board/retreat_hexes.h"
#include "board/moveable_units.h"
#include "board_fixture.h"
#include "data/unit_tables.h"
#include "screens/battle_pictures.h"
#include "shell/mouse.h"
#include "shell/phases.h"
#include "shell/sprites.h"
#include "shell/surfaces.h"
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
    // Eager, steady men and a full morale pool: the morale tests pass (or
    // the boost is bought), so the supply decides.
    BoardUnitRecord &u = s_unit_data[att];
    u.morale = 99;
    u.organization = 99;
    u.experience = u.quality = 99;
    gArmyMoralePoints[0] = 1000000;
    int path[3] = {402, 403, 404};
    u.status |= US_CHARGING;
    u.supply = 1;
    EXPECT_EQ(can_we_attack_this_hex(att, 404, 3, path), 6);
    EXPECT_EQ(g_hex_coming_from, 403);
    u.supply = 0;
    EXPECT_EQ(can_we_attack_this_hex(att, 404, 3, path), 3);
    // Without the charge, two supply points are not needed.
    u.status &= ~US_CHARGING;
    u.supply = 1;
    EXPECT_EQ(can_we_attack_this_hex(att, 404, 3, path), 0);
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
    // A chance of 25 wounds him within a few volleys.
    int found = -1;
    for (int i = 0; i < 100 && found < 0; i++) {
        gLines.clear();
        leader_db_info[0].current_health = 100;
        combat_rule_leader_death_check_board(def, 1, 0.5);
        found = line("defenders leader was wounded");
    }
    ASSERT_GE(found, 0) << "never wounded";
    EXPECT_NE(gLines[found].find("chance_wounded=25.0"), std::string::npos) << gLines[found];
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

namespace {

struct Smoke {
    int hex, kind, dx, dy;
};
std::vector<Smoke> gSmokes;
std::vector<int> gWaits;
void record_smoke(int hex, int kind, int dx, int dy) { gSmokes.push_back({hex, kind, dx, dy}); }
void record_wait(int ms) { gWaits.push_back(ms); }

// A combat with the smoke pictures cut from a known sheet into a known
// back buffer, its smoke clouds and waits recorded.
class CombatPictures : public CombatBoard {
protected:
    std::vector<uint8_t> sheet = std::vector<uint8_t>(640 * 480), screen = std::vector<uint8_t>(640 * 480);
    uint8_t *old_sheet = nullptr, *old_screen = nullptr;
    void SetUp() override
    {
        CombatBoard::SetUp();
        for (size_t i = 0; i < sheet.size(); i++)
            sheet[i] = (uint8_t)(20 + (i * 7 + i / 640) % 200);
        old_sheet = gCursorSheet;
        old_screen = gScreenBuffer;
        gCursorSheet = sheet.data();
        gScreenBuffer = screen.data();
        cut_smoke_sprites();
        gMapClipRect = {0, 0, 639, 439};
        gScrollPixelX = gScrollPixelY = 0;
        gSmokes.clear();
        gWaits.clear();
        gBoardSmokeHook = record_smoke;
        gBoardWaitHook = record_wait;
    }
    void TearDown() override
    {
        gBoardSmokeHook = nullptr;
        gBoardWaitHook = nullptr;
        gCursorSheet = old_sheet;
        gScreenBuffer = old_screen;
        cut_smoke_sprites();
        CombatBoard::TearDown();
    }
    // The smoke cell (x, y, w, h of the sheet) is drawn at the screen point.
    void expect_cell_at(int sx, int sy, int x, int y, int w, int h)
    {
        int same = 0, checked = 0;
        for (int dy = 0; dy < h; dy++)
            for (int dx = 0; dx < w; dx++) {
                int px = x + dx, py = y + dy;
                if (px < 0 || py < 0 || px > 639 || py > 439)
                    continue;
                checked++;
                same += screen[py * 640 + px] == sheet[(sy + dy) * 640 + sx + dx];
            }
        ASSERT_GT(checked, 0);
        EXPECT_EQ(same, checked) << "smoke cell at " << x << ", " << y;
    }
};

}  // namespace

// A battery's attack puts the small cloud at the target plus (15, 5), shows
// it for 300 ms, and the combat pauses 750 ms before its report.
TEST_F(CombatPictures, ArtillerySmokeAndThePausesOfACombat)
{
    int gun = add_unit(0, UNIT_TYPE_ARTILLERY, 4, 1, 200, 1);
    add_unit(1, UNIT_TYPE_INFANTRY, 4, 4);
    CurrentUnit = gun;
    g_hex_coming_from = 401;
    do_the_combat_board(gun, 401, 404);
    ASSERT_EQ(gSmokes.size(), 1u);
    EXPECT_EQ(gSmokes[0].hex, 404);
    EXPECT_EQ(gSmokes[0].kind, 1);
    EXPECT_EQ(gSmokes[0].dx, 15);
    EXPECT_EQ(gSmokes[0].dy, 5);
    const BoardHexCell &c = world_map[4][4];
    expect_cell_at(196, 0, c.scr_x + 15, c.scr_y + 5, 37, 41);
    ASSERT_GE(gWaits.size(), 2u);
    EXPECT_EQ(gWaits[0], 300);
    EXPECT_EQ(gWaits.back(), 750);
}

// Infantry closing in puts the large cloud 5 pixels above the target.
TEST_F(CombatPictures, InfantrySmokeAboveTheTarget)
{
    int att = add_unit(0, UNIT_TYPE_INFANTRY, 4, 3);
    add_unit(1, UNIT_TYPE_INFANTRY, 4, 4);
    CurrentUnit = att;
    g_hex_coming_from = 403;
    do_the_combat_board(att, 403, 404);
    ASSERT_FALSE(gSmokes.empty());
    EXPECT_EQ(gSmokes[0].kind, 0);
    EXPECT_EQ(gSmokes[0].dy, -5);
    const BoardHexCell &c = world_map[4][4];
    expect_cell_at(0, 0, c.scr_x, c.scr_y - 5, 76, 95);
}

// An attacker pinned down with no place to fall back (its own hex and both
// flank hexes full) is lost; the side's first moveable unit is then current.
TEST_F(CombatBoard, AfterTheAttackerIsLostTheFirstMoveableUnitIsCurrent)
{
    int spare = add_unit(0, UNIT_TYPE_INFANTRY, 8, 8);
    int att = add_unit(0, UNIT_TYPE_INFANTRY, 4, 3);
    add_unit(0, UNIT_TYPE_INFANTRY, 4, 3);
    BoardUnitRecord &a = s_unit_data[att];
    a.morale = a.organization = a.quality = a.experience = 99;
    for (int hex : {304, 504})
        for (int k = 0; k < 2; k++)
            add_unit(0, UNIT_TYPE_INFANTRY, hex / 100, hex % 100);
    int def = add_unit(1, UNIT_TYPE_INFANTRY, 4, 4, 3000);
    s_unit_data[def].morale = 99;
    s_unit_data[def].organization = 99;
    int list[6];
    ASSERT_EQ(find_retreat_hexes_board(403, 404, list, 0), 3);
    EXPECT_EQ(get_retreat_hex_board(att, 403, 404, 0), NO_RETREAT_HEX) << "its own hex is full";
    build_moveable_unit_list(0);
    CurrentUnit = att;
    set_random_seed(7);
    g_hex_coming_from = 403;
    do_the_combat_board(att, 403, 404);
    ASSERT_EQ(s_unit_data[att].move_allowance, -1) << "the attacker is lost";
    EXPECT_TRUE(box_shown("Sergeant, the brigade was pinned down and is lost."));
    EXPECT_EQ(CurrentUnit, spare);
    EXPECT_EQ(CurrentUnitHex, 808);
}

// On the hex-world model the flag goes to the hex-world leader of the unit
// that the unit's attachment names; the board's leaders stay untouched.
TEST_F(CombatBoard, LeaderCombatFlagOnTheHexWorldModel)
{
    add_unit(0, UNIT_TYPE_INFANTRY, 2, 2);   // board unit 0, led by board leader 0
    UnitDataRecord units[2] = {};
    LeaderRecord leaders[2] = {};
    UnitDataRecord *old_units = gUnitDataTable;
    LeaderRecord *old_leaders = gLeaderTable;
    int old_num_units = gNumUnits, old_num_leaders = gNumLeaders;
    gUnitDataTable = units;
    gNumUnits = 2;
    gLeaderTable = leaders;
    gNumLeaders = 2;
    units[0].attached_addr = 1;
    units[0].leader_addr = 0;
    units[1].attached_addr = NO_NOTHING;
    units[1].leader_addr = 1;
    leader_db_info[0].corps_commander = 1;
    leader_db_info[0].combat_flag = 0;
    HexWorldMode = 1;
    set_leader_combat_flag(0, 1);
    EXPECT_EQ(leaders[1].known, 1) << "the leader of the unit it is attached to";
    EXPECT_EQ(leaders[0].known, 0);
    set_leader_combat_flag(1, 1);   // no attachment: nothing
    EXPECT_EQ(leaders[0].known, 0);
    set_leader_combat_flag(0, 0);
    EXPECT_EQ(leaders[1].known, 0);
    HexWorldMode = 0;
    EXPECT_EQ(leader_db_info[0].combat_flag, 0) << "the board table is not the hex world's";
    gUnitDataTable = old_units;
    gLeaderTable = old_leaders;
    gNumUnits = old_num_units;
    gNumLeaders = old_num_leaders;
}

// A hex is marked when the men lost exceed its type's threshold (150
// infantry, 100 cavalry, 50 guns and sharpshooters), by type and side; the
// first mark stays; spoils of a unit without supply capture nothing.
TEST_F(CombatBoard, CasualtyMarksAndEmptySpoils)
{
    struct Case {
        int side, type, lost, bit;   // bit -1: no mark
    } cases[] = {
        {0, UNIT_TYPE_INFANTRY, 150, -1}, {0, UNIT_TYPE_INFANTRY, 151, 16}, {1, UNIT_TYPE_INFANTRY, 151, 20},
        {0, UNIT_TYPE_CAVALRY, 100, -1},  {1, UNIT_TYPE_CAVALRY, 101, 21},  {0, UNIT_TYPE_ARTILLERY, 51, 18},
        {1, UNIT_TYPE_SPECIALIST, 50, -1}, {1, UNIT_TYPE_SPECIALIST, 51, 23},
    };
    int col = 0;
    for (const Case &c : cases) {
        int u = add_unit(c.side, c.type, col, 1);
        mark_hex_casualties(u, c.lost);
        EXPECT_EQ(world_map[col][1].casualty_marks, c.bit < 0 ? 0u : 1u << c.bit) << c.type << " " << c.lost;
        mark_hex_casualties(u, 999999);
        if (c.bit >= 0)
            EXPECT_EQ(world_map[col][1].casualty_marks, 1u << c.bit) << "the first mark stays";
        col++;
    }
    int u = add_unit(0, UNIT_TYPE_INFANTRY, 9, 9);
    int before = gSupplyPointsBoard[1];
    take_spoils(u, 0, 1, 0, 0);
    EXPECT_EQ(gSupplyPointsBoard[1], before);
}
