/*
 * Finds the hexes a unit can fall back to around a board attack and tells whether a stack is being
 * hit from the rear. Hexes are numbers of the form column * 100 + row, and compass directions 1 to
 * 6 link them. A search runs from hex_available_to_retreat_to_board through get_retreat_hex_board,
 * which takes the first candidate with room, to find_retreat_hexes_board, which orders the
 * candidates. A hex found in mode 0 is kept in g_reserved_retreat_hex, and later mode 1 searches
 * leave it out. Attack directions gather in the unit records until reset_attacked_from_direction
 * clears them.
 */
#include "board/retreat_hexes.h"

#include <cstring>

#include "board/board_tables.h"
#include "board/combat_log.h"
#include "board/combat_state.h"
#include "board/move_area.h"
#include "board/spotting.h"
#include "shell/errors.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/hex_helpers.h"
#include "shell/system_message_box.h"
#include "shell/trace_log.h"

// Lets the caller choose the reported text. The casts to void give both branches the same type, so
// the macro works as a plain statement.
#define BOARD_ASSERT_TEXT(expr, text) \
    ((expr) ? (void)0 : (void)assert_failed(0, text, __FILE_NAME__, __LINE__))

// Result of the last get_retreat_hex_board call: a hex number or one of the negative codes.
int g_retreat_hex = -1;
// The initial value equals no hex number, so no neighbour is excluded until a hex is reserved.
int g_reserved_retreat_hex = NO_RESERVED_RETREAT_HEX;

// Odd columns stand half a hex higher, so the diagonal steps depend on the parity of x. Direction
// 2 leads from 407 to 507, but from 507 to 606. The limits are those of the numbering, so a result
// can still lie outside the scenario's map.
int compass_neighbour(int x, int y, int direction)
{
    bool odd = x & 1;
    int nx = x, ny = y;
    switch (direction) {
    case 1: ny = y - 1; break;
    case 2: nx = x + 1; ny = odd ? y - 1 : y; break;
    case 3: nx = x + 1; ny = odd ? y : y + 1; break;
    case 4: ny = y + 1; break;
    case 5: nx = x - 1; ny = odd ? y : y + 1; break;
    case 6: nx = x - 1; ny = odd ? y - 1 : y; break;
    default: return -1;
    }
    if (nx < 0 || ny < 0 || nx > 99 || ny > 99)
        return -1;
    return nx * 100 + ny;
}

// A result of 0 from check_hexes_adjacent is taken as adjacent.
static bool neighbours(int a, int b)
{
    if (a < 0 || b < 0)
        return false;
    return check_hexes_adjacent(a / 100, a % 100, b / 100, b % 100, 0) == 0;
}

// When the hexes do not touch, b is replaced by the hex next to a on the line from b to a. The six
// neighbours of b are then compared with a: for a = 507 and b = 407, direction 2 matches.
int get_hex_direction(int a, int b)
{
    write_combat_log(LOG_COMBAT_FUNC_ENTER, "get_hex_direction  (1)");
    if (a < 0 || b < 0) {
        write_combat_log(LOG_COMBAT_FUNC_LEAVE, "get_hex_direction  (1)  rv=%d", 0);
        return 0;
    }
    if (!neighbours(a, b)) {
        int h = approach_hex_on_line(b / 100, b % 100, a / 100, a % 100);
        if (h < 0) {
            write_combat_log(LOG_COMBAT_FUNC_LEAVE, "get_hex_direction  (1)  rv=%d", 0);
            return 0;
        }
        b = h;
    }
    int rv = 0;
    for (int d = 1; d <= 6 && rv == 0; d++)
        if (compass_neighbour(b / 100, b % 100, d) == a)
            rv = d;
    write_combat_log(LOG_COMBAT_FUNC_LEAVE, "get_hex_direction  (1)  rv=%d", rv);
    return rv;
}

static bool valid_board_unit(int unit) { return unit >= 0 && unit < NumOfUnitsOnBoard; }

// Compares the side the attack comes from with the sides already recorded for the units in the
// attacked hex. Finding the opposite side in one of them makes it a rear attack, and the new side
// is recorded for later attacks.
int are_we_attacking_from_the_rear(int unit, int attacker_hex, int attacked_hex, int *direction)
{
    write_combat_log(LOG_COMBAT_FUNC_ENTER, "are_we_attacking_from_the_rear  (1)");
    (void)unit;
    if (!neighbours(attacker_hex, attacked_hex)) {
        int h = approach_hex_on_line(attacker_hex / 100, attacker_hex % 100, attacked_hex / 100, attacked_hex % 100);
        if (h >= 0)
            attacker_hex = h;
    }
    int dir = get_hex_direction(attacker_hex, attacked_hex);
    KAZ_FORMULA_CHECK(dir > 0);
    if (direction)
        *direction = dir;
    int rear = 0;
    BoardHexCell *cell = board_cell_of_hex(attacked_hex);
    if (dir > 0 && cell) {
        // Turns the direction round: 2 gives 5 and 5 gives 2. Direction 3 gives 0, which stands
        // for 6.
        int opposite = (dir + 3) % 6;
        if (opposite == 0)
            opposite = 6;
        bool artillery = valid_board_unit(g_attacking_unit_num) &&
                         s_unit_data[g_attacking_unit_num].unit_type == UNIT_TYPE_ARTILLERY;
        KAZ_ASSERT(valid_board_unit(g_attacking_unit_num));
        for (int i = 0; i < cell->num_units_stacked && i < MAX_STACKED; i++) {
            int u = cell->unit_num[i];
            KAZ_ASSERT(valid_board_unit(u));
            if (!valid_board_unit(u))
                continue;
            BoardUnitRecord &r = s_unit_data[u];
            bool has_dir = false;
            for (int k = 0; k < 6; k++) {
                if (r.attacked_from[k] == opposite)
                    rear = 1;
                if (r.attacked_from[k] == dir)
                    has_dir = true;
            }
            // Artillery fire is tested for a rear attack but leaves no direction behind. A
            // direction is stored once at most, so the six slots are enough for the six
            // directions, and 0 marks a free slot.
            if (!has_dir && !artillery)
                for (int k = 0; k < 6; k++)
                    if (r.attacked_from[k] == 0) {
                        r.attacked_from[k] = (uint8_t)dir;
                        break;
                    }
        }
    }
    write_combat_log(LOG_COMBAT_FUNC_LEAVE, "are_we_attacking_from_the_rear  (1)  rv=%d", rear);
    return rear;
}

// Checks the scenario's size and the board's dimensions, since either can be the smaller one.
static bool on_board_map(int hex)
{
    if (hex < 0)
        return false;
    int x = hex / 100, y = hex % 100;
    return x < ScenarioData.x_hex && y < ScenarioData.y_hex && x < BOARD_COLS && y < BOARD_ROWS;
}

// Preference positions (1-based into the packed list) by direction, for odd
// and even columns.
static const int kRetreatOrder[6][2][6] = {
    {{3, 4, 5, 1, 2, 6}, {3, 1, 2, 4, 5, 6}},
    {{5, 2, 1, 3, 4, 6}, {2, 4, 5, 1, 3, 6}},
    {{2, 5, 4, 1, 3, 6}, {5, 1, 2, 3, 4, 6}},
    {{3, 1, 2, 4, 5, 6}, {3, 4, 5, 1, 2, 6}},
    {{1, 5, 4, 3, 2, 6}, {4, 2, 1, 3, 5, 6}},
    {{4, 1, 2, 3, 5, 6}, {1, 4, 5, 2, 3, 6}},
};

// Fills list in order of preference and pads it with -1. Mode 0 offers the hex the attack comes
// from and two of its neighbours; mode 1 offers the neighbours of the attacked hex.
int find_retreat_hexes_board(int from, int attacked, int *list, int mode)
{
    write_combat_log(LOG_COMBAT_FUNC_ENTER, "find_retreat_hexes  (1)");
    BOARD_ASSERT_TEXT(from >= 0, "hex_coming_from >= 0");
    BOARD_ASSERT_TEXT(from < 5050, "hex_coming_from < 5050");
    BOARD_ASSERT_TEXT(attacked >= 0, "hex_being_attacked >= 0");
    BOARD_ASSERT_TEXT(attacked < 5050, "hex_being_attacked < 5050");
    for (int i = 0; i < 6; i++)
        list[i] = -1;
    int count = 0;
    if (from < 0 || from >= 5050 || attacked < 0 || attacked >= 5050 || from == attacked) {
        write_combat_log(LOG_COMBAT_FUNC_LEAVE, "find_retreat_hexes  (1)  rv=%d", 0);
        return 0;
    }
    int fx = from / 100, fy = from % 100;
    if (mode == 0) {
        int dir = get_hex_direction(from, attacked);
        KAZ_FORMULA_CHECK(dir > 0);
        // When the two hexes touch, the two extra candidates are the hexes that border both. For
        // from = 506 and attacked = 507 the direction is 1, and neighbours 5 and 3 of 506 give the
        // list 506, 406, 606.
        int hexes[3] = {from, -1, -1};
        static const int second[7] = {0, 5, 6, 1, 6, 1, 0};
        static const int third[7] = {0, 3, 4, 5, 2, 3, 0};
        if (dir >= 1 && dir <= 5) {
            hexes[1] = compass_neighbour(fx, fy, second[dir]);
            hexes[2] = compass_neighbour(fx, fy, third[dir]);
        } else if (dir == 6) {
            bool odd = fx & 1;
            // Both parities use the same two neighbours; only their order changes, which matters
            // because the first hex with room is taken.
            hexes[1] = compass_neighbour(fx, fy, odd ? 4 : 2);
            hexes[2] = compass_neighbour(fx, fy, odd ? 2 : 4);
        } else {
            system_message_box("Direction must be between 1 - 6");
        }
        for (int i = 0; i < 3; i++)
            if (on_board_map(hexes[i]))
                list[count++] = hexes[i];
    } else {
        // The arguments are the other way round from mode 0: this is the direction of the attacked
        // hex seen from the hex the attack comes from.
        int dir = get_hex_direction(attacked, from);
        KAZ_FORMULA_CHECK(dir > 0);
        int packed[6] = {-1, -1, -1, -1, -1, -1};
        int n = 0;
        int ax = attacked / 100, ay = attacked % 100;
        for (int d = 1; d <= 6; d++) {
            int nx, ny;
            int h = hex_neighbour(ax, ay, d, nullptr, &nx, &ny);
            if (h < 0 || !on_board_map(h) || h == from || h == g_reserved_retreat_hex)
                continue;
            // Hexes are packed without gaps, so the positions in kRetreatOrder count the remaining
            // neighbours, not compass directions.
            packed[n] = h;
            trace_log(1122, "hf=%d, hba=%d, dir=%d, retreat_hex[%d] = %d", from, attacked, dir, n, h);
            n++;
        }
        if (dir >= 1 && dir <= 6) {
            const int *order = kRetreatOrder[dir - 1][(ax & 1) ? 0 : 1];
            for (int i = 0; i < 6; i++)
                list[i] = packed[order[i] - 1];
        } else {
            for (int i = 0; i < 6; i++)
                list[i] = packed[i];
        }
        // Closes the gaps left by positions beyond the packed hexes. With three packed hexes, the
        // order 3, 4, 5, 1, 2, 6 ends as third, first, second.
        int w = 0;
        for (int i = 0; i < 6; i++)
            if (list[i] != -1)
                list[w++] = list[i];
        count = w;
        for (; w < 6; w++)
            list[w] = -1;
    }
    write_combat_log(LOG_COMBAT_FUNC_LEAVE, "find_retreat_hexes  (1)  rv=%d", count);
    return count;
}

int get_retreat_hex_board(int unit, int from, int attacked, int mode)
{
    write_combat_log(LOG_COMBAT_FUNC_ENTER, "get_retreat_hex  (1)");
    // The failure code depends on the mode, and hex_available_to_retreat_to_board tells the two
    // apart.
    int rv = mode == 0 ? NO_RETREAT_HEX : NO_HEX_IN_RETREAT_DIRECTION;
    KAZ_ASSERT(valid_board_unit(unit));
    if (!valid_board_unit(unit)) {
        g_retreat_hex = rv;
        return rv;
    }
    const BoardUnitRecord &u = s_unit_data[unit];
    // In mode 0, artillery and specialists that are not charging get no search at all; mode 1
    // searches for them as well.
    if (mode == 0 && (u.unit_type == UNIT_TYPE_ARTILLERY ||
                      (u.unit_type == UNIT_TYPE_SPECIALIST && (u.status & US_CHARGING) == 0))) {
        rv = UNIT_DOES_NOT_RETREAT;
        write_combat_log(LOG_COMBAT_FUNC_LEAVE, "get_retreat_hex  (2) UNIT_DOES_NOT_RETREAT    rv=%d", rv);
        g_retreat_hex = rv;
        return rv;
    }
    int list[6];
    int n = find_retreat_hexes_board(from, attacked, list, mode);
    // The unit's own hex is a fall-back only while its stack has room.
    for (int i = 0; i < n; i++) {
        const BoardHexCell *c = board_cell_of_hex(list[i]);
        bool room = list[i] == u.hexnum ? c && c->num_units_stacked < MAX_STACKED
                                        : can_unit_enter_hex(unit, list[i]) == 1;
        if (room) {
            rv = list[i];
            break;
        }
    }
    g_retreat_hex = rv;
    write_combat_log(LOG_COMBAT_FUNC_LEAVE, "get_retreat_hex  (1)  rv=%d", rv);
    return rv;
}

// Returns 0 when the attack can go on, -1 for a unit that does not retreat and -3 when mode 1
// finds no hex. If mode 0 finds none, the player is asked, and answer 7 gives 4.
int hex_available_to_retreat_to_board(int unit, int from, int attacked, int mode)
{
    write_combat_log(LOG_COMBAT_FUNC_ENTER, "hex_available_to_retreat_to  (1)");
    int h = get_retreat_hex_board(unit, from, attacked, mode);
    int rv = 0;
    if (h == UNIT_DOES_NOT_RETREAT) {
        rv = -1;
        write_combat_log(LOG_COMBAT_FUNC_LEAVE, "hex_available_to_retreat_to  (2)  rv=%d   UNIT_DOES_NOT_RETREAT", rv);
        return rv;
    }
    if (h == NO_RETREAT_HEX) {
        int answer = game_message(101, 3, 4, "WARNING", "%s",
                                  "Sir, if we do not capture the enemy position,\nthe brigade has no safe place to "
                                  "fall back,\nand will surely break and run.\nAre you sure you want the boys to\n"
                                  "carry out this attack?");
        rv = answer == 7 ? 4 : 0;
    } else if (h == NO_HEX_IN_RETREAT_DIRECTION) {
        rv = -3;
    } else if (mode == 0) {
        g_reserved_retreat_hex = h;
    }
    write_combat_log(LOG_COMBAT_FUNC_LEAVE, "hex_available_to_retreat_to  (1)  rv=%d", rv);
    return rv;
}

// Zero marks a free slot, so the unit's record of attack sides starts empty again.
int reset_attacked_from_direction(int unit)
{
    write_combat_log(LOG_COMBAT_FUNC_ENTER, "reset_attacked_from_direction  (1)");
    if (valid_board_unit(unit))
        memset(s_unit_data[unit].attacked_from, 0, 6);
    write_combat_log(LOG_COMBAT_FUNC_LEAVE, "reset_attacked_from_direction  (1)");
    return 0;
}
