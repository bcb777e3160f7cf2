// Small board combat routines.
#include "board/combat_helpers.h"

#include "board/board_tables.h"
#include "board/combat_log.h"
#include "board/formula_check.h"
#include "board/morale_formulas.h"
#include "board/unit_placement.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "shell/errors.h"
#include "shell/game_state.h"

// Keeps the unit, leader and hex records in step with what a combat does to them, and answers
// questions about who stands in a hex. The writing routines change shared tables directly: a
// unit's condition, a hex's casualty bits, and the supply and gun totals of both sides. The leader
// flag and the hex queries work on the hex-world tables while HexWorldMode is set and on the board
// tables otherwise. Bad unit numbers are turned away before a table is read, and take_spoils must
// run while the unit still has its men.
int combat_report[17];
// Indexed by side, 0 or 1; take_spoils credits the side opposite the unit's own.
int gSupplyPointsBoard[2];
int gGunsPoolBoard[2];

// Example: organisation 60 with a loss of -50 gives 110, stored as 99 with clamp. Without clamp
// 110 is stored and the range check further down fails. Returns 0 in every case.
int set_new_org_and_health(int unit, int org_loss, int health_loss, int, int clamp)
{
    KAZ_FORMULA_CHECK(unit >= 0 && unit < NumOfUnitsOnBoard);
    if (unit < 0 || unit >= NumOfUnitsOnBoard)
        return 0;
    BoardUnitRecord &u = s_unit_data[unit];
    // These checks only report; the losses are applied whatever they find.
    if (!clamp) {
        FORMULA_CHECK_TEXT(org_loss < 100, "new_org < 100");
        FORMULA_CHECK_TEXT(health_loss < 100, "new_health < 100");
        FORMULA_CHECK_TEXT(org_loss >= 0, "new_org >= 0");
        FORMULA_CHECK_TEXT(health_loss >= 0, "new_health >= 0");
    }
    int org = u.organization - org_loss;
    int health = u.health - health_loss;
    if (org < 0) {
        write_combat_log(LOG_COMBAT_INFO, "forcing org to 0  units_org=%d, new_org=(%d)", u.organization, org);
        org = 0;
    }
    if (health < 0) {
        write_combat_log(LOG_COMBAT_INFO, "forcing org to 0  units_health=%d, new_health=(%d)", u.health, health);
        health = 0;
    }
    if (clamp) {
        if (org > 99) org = 99;
        if (health > 99) health = 99;
    }
    // The record holds a signed byte.
    if (org > 127) org = 127;
    // Values above 127 would not fit the field and could turn negative in the cast.
    if (health > 127) health = 127;
    u.organization = (int8_t)org;
    u.health = (int8_t)health;
    write_combat_log(LOG_COMBAT_INFO, "unit_num     = %d", unit);
    write_combat_log(LOG_COMBAT_INFO, "organization = %d", org);
    write_combat_log(LOG_COMBAT_INFO, "health       = %d", health);
    KAZ_FORMULA_CHECK(org >= 0 && org <= 99);
    KAZ_FORMULA_CHECK(health >= 0 && health <= 99);
    // The formula is given only the unit number, so the new organisation and health must already
    // be in the record.
    int morale = f_calculate_morale_board(unit);
    u.morale = (int8_t)morale;
    write_combat_log(LOG_COMBAT_INFO, "morale         = %d", morale);
    KAZ_FORMULA_CHECK(morale >= 0 && morale <= 99);
    u.icon = get_unit_icon_board(unit);
    return 0;
}

// Hex-world mode sets the leader's known field and returns without touching the board table. In
// board mode only a corps commander gets the flag; other leaders are passed over silently.
void set_leader_combat_flag(int unit, int flag)
{
    // The hex-world model: the leader of the unit that the unit's
    // attachment names, in the hex-world leader table.
    if (HexWorldMode) {
        if (!gUnitDataTable || unit < 0 || unit >= gNumUnits)
            return;
        int a = gUnitDataTable[unit].attached_addr;
        // Each link of the chain from unit to attachment to leader is range tested, so a unit
        // attached to nothing changes nothing.
        if (a < 0 || a >= gNumUnits)
            return;
        int l = gUnitDataTable[a].leader_addr;
        if (gLeaderTable && l >= 0 && l < gNumLeaders)
            gLeaderTable[l].known = flag;
        return;
    }
    if (unit < 0 || unit >= NumOfUnitsOnBoard)
        return;
    int l = s_unit_data[unit].leader;
    if (l >= 0 && l < num_of_leaders_in_db && leader_db_info[l].corps_commander)
        leader_db_info[l].combat_flag = (uint8_t)flag;
}

int mark_hex_casualties(int unit, int men_lost)
{
    KAZ_ASSERT(unit >= 0 && unit < NumOfUnitsOnBoard);
    if (unit < 0 || unit >= NumOfUnitsOnBoard)
        return 0;
    const BoardUnitRecord &u = s_unit_data[unit];
    // Indexed by unit type and compared with "more than": type 0 leaves no mark at 150 men lost
    // but does at 151.
    static const int threshold[4] = {150, 100, 50, 50};
    // A type outside 0 to 3 borrows the entry of type 0, yet the function still returns the type
    // as stored.
    int type = u.unit_type >= 0 && u.unit_type <= 3 ? u.unit_type : 0;
    BoardHexCell *c = board_cell_of_hex(u.hexnum);
    // Bits 16 to 23 hold four types for each of two sides. Player 1 with type 2 sets bit 16 + 4 +
    // 2 = 22. Once any of the eight is set, no later loss in the hex adds another, whichever side
    // suffers it.
    if (c && (c->casualty_marks & 0x00FF0000u) == 0 && men_lost > threshold[type])
        c->casualty_marks |= 1u << (16 + 4 * (u.player ? 1 : 0) + type);
    return u.unit_type;
}

// Credits the opposing side with supply, guns or both, and books the same amounts against the
// unit's own side. The unit's record is only read, so callers lower its supply themselves.
void take_spoils(int unit, int supply_amount, int take_supply, int take_weapons, int slot)
{
    KAZ_ASSERT(unit >= 0 && unit < NumOfUnitsOnBoard);
    if (unit < 0 || unit >= NumOfUnitsOnBoard)
        return;
    const BoardUnitRecord &u = s_unit_data[unit];
    const BoardWeaponRecord *w = board_unit_weapon(unit);
    int side = u.player ? 1 : 0, other = 1 - side;
    if (take_supply) {
        // Example: cost 3, 500 men, amount 2 and full supply 4 give 3 * 500 * 2 / 4 = 750. The
        // product comes first so that little is lost in rounding, and a full supply of 0 yields 0
        // instead of a division by zero.
        int captured = w->full_supply ? w->supply_cost * u.men * supply_amount / w->full_supply : 0;
        BoardBattleTallies[other][TALLY_SUPPLY_CAPTURED] += captured;
        gSupplyPointsBoard[other] += captured;
        BoardCaptureTallies[side][CAPTURE_SUPPLY_STOCK] -= captured;
        // The slot only chooses the report line, 11 for slot 0 and 12 for others; the totals are
        // the same.
        combat_report[slot == 0 ? 11 : 12] += captured;
    }
    if (take_weapons) {
        // A quarter of the guns, with the fraction cut off: 1 gun per man and 30 men give 7.
        int guns = (int)(w->guns * u.men * 0.25);
        BoardBattleTallies[other][TALLY_GUNS_CAPTURED] += guns;
        gGunsPoolBoard[other] += guns;
        BoardCaptureTallies[side][CAPTURE_GUNS_STOCK] -= guns;
    }
}

// The hex-world cell of a hex number, or null off the grid.
static WorldHexCell *world_cell_of_hex(int hexnum)
{
    if (hexnum < 0 || hexnum / 100 >= WORLD_COLS || hexnum % 100 >= WORLD_ROWS)
        return nullptr;
    // The hundreds are the column and the last two digits the row, so 1207 is column 12, row 7.
    return &gWorld[hexnum / 100][hexnum % 100];
}

// The assertion reports a bad index and the test then lets the caller skip it.
static bool valid_world_unit(int u)
{
    KAZ_ASSERT(u >= 0 && u < gNumUnits);
    return u >= 0 && u < gNumUnits && gUnitDataTable;
}

// Counts the units that do not belong to the given side, so pass the attacker's side to count
// defenders. A hex off the grid counts 0.
int num_of_defenders_remaining_in_hex(int hexnum, int side)
{
    write_combat_log(LOG_COMBAT_FUNC_ENTER, "num_of_defenders_remaining_in_hex  (1)");
    int n = 0;
    if (HexWorldMode) {
        WorldHexCell *w = world_cell_of_hex(hexnum);
        KAZ_ASSERT(w != nullptr);
        if (w)
            for (int i = 0; i < w->num_units && i < MAX_UNITS_PER_HEX; i++)
                if (valid_world_unit(w->units[i]) && gUnitDataTable[w->units[i]].side != side)
                    n++;
        write_combat_log(LOG_COMBAT_FUNC_LEAVE, "num_of_defenders_remaining_in_hex  (1)  rv=%d", n);
        return n;
    }
    BoardHexCell *c = board_cell_of_hex(hexnum);
    KAZ_ASSERT(c != nullptr);
    if (c)
        for (int i = 0; i < c->num_units_stacked && i < MAX_STACKED; i++) {
            int u = c->unit_num[i];
            KAZ_ASSERT(u >= 0 && u < NumOfUnitsOnBoard);
            if (u >= 0 && u < NumOfUnitsOnBoard && s_unit_data[u].player != side)
                n++;
        }
    write_combat_log(LOG_COMBAT_FUNC_LEAVE, "num_of_defenders_remaining_in_hex  (1)  rv=%d", n);
    return n;
}

// Goes through the stack in order and returns the first match. An empty hex, one with artillery
// only, or one off the grid gives -1, with no assertion about the hex.
int first_non_artillery_unit_in_hex(int hexnum)
{
    if (HexWorldMode) {
        WorldHexCell *w = world_cell_of_hex(hexnum);
        if (!w)
            return -1;
        for (int i = 0; i < w->num_units && i < MAX_UNITS_PER_HEX; i++) {
            int u = w->units[i];
            if (!valid_world_unit(u))
                continue;
            int t = gUnitDataTable[u].unittype_addr;
            // A unit whose type is not in the table is passed over, since its class cannot be
            // known.
            if (t >= 0 && t < gNumUnitTypes && gUnitTypeTable && gUnitTypeTable[t].unit_class != ARTILLERY_CLASS)
                return u;
        }
        return -1;
    }
    BoardHexCell *c = board_cell_of_hex(hexnum);
    if (!c)
        return -1;
    for (int i = 0; i < c->num_units_stacked && i < MAX_STACKED; i++) {
        int u = c->unit_num[i];
        if (u >= 0 && u < NumOfUnitsOnBoard && s_unit_data[u].unit_type != UNIT_TYPE_ARTILLERY)
            return u;
    }
    return -1;
}
