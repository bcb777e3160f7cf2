// Board health and organisation formulas.
#include "board/health_formulas.h"

#include <cstdlib>

#include "board/board_outside.h"
#include "board/board_tables.h"
#include "board/combat_log.h"
#include "board/combat_state.h"
#include "board/formula_check.h"
#include "board/unit_placement.h"
#include "shell/config.h"
#include "shell/errors.h"
#include "shell/game_reset.h"
#include "shell/game_state.h"
#include "shell/random.h"

// Amounts for n = 1 to 12 on play level 0, read as table[n - 1]: n = 9 costs 3 health and 3
// organisation, while n = 1 costs no health but 1 organisation. On the other levels base_formula
// ignores the table and uses n as a multiplier.
const int kBoardHealthTable[12] = {0, 1, 1, 1, 1, 2, 2, 2, 3, 3, 4, 5};
const int kBoardOrgTable[12] = {1, 0, 1, 1, 2, 2, 2, 3, 3, 4, 4, 5};
// Points for a single movement roll, each entry being equally likely. Four zeros, seven ones and
// one two average 9/12 = 0.75; the milder table below has seven zeros and averages 6/12 = 0.5.
const int kBoardMoveRollA[12] = {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 2};
const int kBoardMoveRollB[12] = {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2};

// Per-class base numbers, classes 0 to 6.
static const int kRestDugIn[7] = {0, 0, 0, -5, -4, -4, -10};
static const int kRestOpen[7] = {-8, -6, -10, -8, -8, -8, -10};
static const int kFiringAttacker[7] = {2, 8, 2, 2, 9, 9, 1};
static const int kFiringDefender[7] = {12, 6, 12, 5, 4, 4, 1};
// Class 6 gains from a formation change: on level 0 its -1 gives back 1 organisation and, because
// the first health entry is 0, no health.
static const int kFormationChange[7] = {6, 3, 1, 1, 2, 2, -1};

static const double HEALTH_MULTIPR = 1.0;
static const double ORG_MULTIPLER = 1.0;

// Reports a bad unit number and also returns the verdict, so that callers can skip the record
// access and hand back 0.
static bool unit_ok(int unit)
{
    KAZ_FORMULA_CHECK(unit >= 0);
    KAZ_FORMULA_CHECK(unit < NumOfUnitsOnBoard);
    return unit >= 0 && unit < NumOfUnitsOnBoard;
}

static int leader_org(int unit)
{
    return board_unit_leader(unit)->rating_2;
}

// Common core of the formulas. Level 0 looks the amount up in the table; the other levels divide a
// constant by the sum of the unit's ratings, so a better unit loses less for the same n. The
// result carries no sign; callers add it.
static int base_formula(int unit, const int *table, int n, bool health)
{
    const char *name = health ? "health_formula" : "organization_formula";
    write_combat_log(LOG_COMBAT_FORMULA_START, "%s", name);
    int value = 0;
    if (!unit_ok(unit)) {
        write_combat_log(LOG_COMBAT_FORMULA_END, "%s  (1)  rv=%d", name, value);
        return 0;
    }
    const BoardUnitRecord &u = s_unit_data[unit];
    if (GameOptions.play_level == 0) {
        // n counts from 1 and the table from 0. An n outside 1 to 12 is reported and yields 0
        // instead of reading past the table.
        int offset = n - 1;
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "table_offset   = %d", offset);
        FORMULA_CHECK_TEXT(offset >= 0, "table_offset >= 0");
        FORMULA_CHECK_TEXT(offset < 12, "table_offset < 12");
        value = (offset >= 0 && offset < 12) ? table[offset] : 0;
    } else {
        // With experience 10, leader rating 20, quality 30 and morale 50 the sum is 30 + 40 + 30 +
        // 50 = 150, so n = 6 costs 270 / 150 * 6 = 10.8, cut to 10 organisation. For health an
        // organisation of 60 joins the sum: 308 / 210 * 6 = 8.8, cut to 8.
        int e3 = 3 * u.experience, l2 = 2 * leader_org(unit);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "experience * 3 = %d", e3);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "ldr org * 2    = %d", l2);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "Unit Quality   = %d", u.quality);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "Unit Morale    = %d", u.morale);
        int sum = e3 + l2 + u.quality + u.morale;
        if (health) {
            write_combat_log(LOG_COMBAT_FORMULA_VAR, "Unit Orgz      = %d", u.organization);
            sum += u.organization;
            write_combat_log(LOG_COMBAT_FORMULA_VAR, "HEALTH_MULTIPR = %f", HEALTH_MULTIPR);
        } else {
            write_combat_log(LOG_COMBAT_FORMULA_VAR, "ORG_MULTIPLER  = %f", ORG_MULTIPLER);
        }
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "table_offset   = %d", n);
        // All ratings 0 would divide by zero: such a unit takes nothing.
        value = sum > 0 ? (int)((health ? 308.0 : 270.0) / sum * n) : 0;
        write_combat_log(LOG_COMBAT_FORMULA_VAR, health ? "health val = %d" : "Organz val = %d", value);
    }
    write_combat_log(LOG_COMBAT_FORMULA_END, "%s  (1)  rv=%d", name, value);
    return value;
}

int health_formula_board(int unit, const int *table, int n) { return base_formula(unit, table, n, true); }
int organization_formula_board(int unit, const int *table, int n) { return base_formula(unit, table, n, false); }

// Reports an amount outside 0 to 99 but passes it on unchanged; it does not clamp.
static int checked_amount(int value)
{
    FORMULA_CHECK_TEXT(value >= 0, "value >= 0");
    FORMULA_CHECK_TEXT(value < 100, "value < 100");
    return value;
}

static int unit_class_checked(int unit)
{
    int cls = get_unit_class_board(unit);
    FORMULA_CHECK_TEXT(cls >= 0, "UnitClass >= 0");
    FORMULA_CHECK_TEXT(cls < 7, "UnitClass < 7");
    // The clamp keeps the result usable as an index into the seven-entry class tables even after a
    // failed check.
    return cls < 0 ? 0 : cls > 6 ? 6 : cls;
}

static void check_n(int n, bool health)
{
    if (health) {
        FORMULA_CHECK_TEXT(n >= 1, "health_num >= 1");
        FORMULA_CHECK_TEXT(n <= 12, "health_num <= 12");
    } else {
        FORMULA_CHECK_TEXT(n >= 1, "org_num >= 1");
        FORMULA_CHECK_TEXT(n <= 12, "org_num <= 12");
    }
}

// Returns the amount negated, unlike retreat(), which uses the same base formula with a positive
// result.
static int flee_rally(int unit, bool health)
{
    const char *name = health ? "f_unit_flee_rally_health" : "f_unit_flee_rally_org";
    write_combat_log(LOG_COMBAT_FORMULA_START, "%s", name);
    int rv = 0;
    if (unit_ok(unit)) {
        // 15 is meant for the multiplier levels and lies beyond the tables, so level 0 must bring
        // it down: 9 for a rallying unit (-3 health), otherwise 12 (-5 health). The other levels
        // do not look at the rallying state.
        int n = 15;
        if (GameOptions.play_level == 0) {
            if (s_unit_data[unit].status & US_RALLYING)
                n = 9;
            if (n > 12)
                n = 12;
        }
        rv = -checked_amount(base_formula(unit, health ? kBoardHealthTable : kBoardOrgTable, n, health));
    }
    write_combat_log(LOG_COMBAT_FORMULA_END, "%s (1) rv=%d", name, rv);
    return rv;
}

int f_unit_flee_rally_health(int unit) { return flee_rally(unit, true); }
int f_unit_flee_rally_org(int unit) { return flee_rally(unit, false); }

static int retreat(int unit, bool health)
{
    const char *name = health ? "f_unit_retreat_health" : "f_unit_retreat_org";
    write_combat_log(LOG_COMBAT_FORMULA_START, "%s", name);
    int rv = 0;
    if (unit_ok(unit)) {
        // 12 is the last table entry, for level 0; 15 serves as the multiplier elsewhere.
        int n = GameOptions.play_level == 0 ? 12 : 15;
        rv = checked_amount(base_formula(unit, health ? kBoardHealthTable : kBoardOrgTable, n, health));
    }
    write_combat_log(LOG_COMBAT_FORMULA_END, "%s (1) rv=%d", name, rv);
    return rv;
}

int f_unit_retreat_health(int unit) { return retreat(unit, true); }
int f_unit_retreat_org_board(int unit) { return retreat(unit, false); }

// sign x base amount of the class table entry; factor 1.5 when boosted.
static int class_table_formula(int unit, bool health, const int *class_table, bool boost,
                               const char *name, const char *boost_text)
{
    write_combat_log(LOG_COMBAT_FORMULA_START, "%s", name);
    int rv = 0;
    if (unit_ok(unit)) {
        // Example on level 0: class 0 resting in the open has entry -8, so n = 8 gives 2 health,
        // the sign makes it -2, and a night rest turns it into -3.
        int entry = class_table[unit_class_checked(unit)];
        // The dug-in rest entries of infantry, cavalry and limbered guns are
        // 0: such a unit neither gains nor loses by resting dug in.
        if (entry == 0) {
            // Leaving here still writes the end line, so the start and end entries of the log stay
            // paired.
            write_combat_log(LOG_COMBAT_FORMULA_END, "%s (2) rv=%d", name, 0);
            return 0;
        }
        int sign = entry < 0 ? -1 : 1;
        int n = abs(entry);
        check_n(n, health);
        rv = sign * checked_amount(base_formula(unit, health ? kBoardHealthTable : kBoardOrgTable, n, health));
        if (boost) {
            // The cast cuts towards zero for gains and losses alike: 3 becomes 4, -3 becomes -4,
            // and an amount of 1 stays 1.
            rv = (int)(rv * 1.5);
            write_combat_log(LOG_COMBAT_FORMULA_VAR, boost_text, rv);
        }
    }
    write_combat_log(LOG_COMBAT_FORMULA_END, "%s (1) rv=%d", name, rv);
    return rv;
}

// Runs while the arguments of class_table_formula are being built, before unit_ok has seen the
// unit, and therefore tests the range itself. For a bad unit the open table is returned but not
// read.
static const int *rest_table(int unit)
{
    return (unit >= 0 && unit < NumOfUnitsOnBoard && (s_unit_data[unit].status & US_DUG_IN)) ? kRestDugIn
                                                                                               : kRestOpen;
}

int f_unit_rested_this_turn_health(int unit)
{
    return class_table_formula(unit, true, rest_table(unit), board_time_class() == TIME_KIND_NIGHT,
                               "f_unit_rested_this_turn_health", "altering health by 1.5 for night rest = %d");
}

int f_unit_rested_this_turn_org(int unit)
{
    return class_table_formula(unit, false, rest_table(unit), board_time_class() == TIME_KIND_NIGHT,
                               "f_unit_rested_this_turn_org", "altering org by 1.5 for night rest = %d");
}

// The twilight hours, which raise firing and hot lead losses by half and add 2 to the movement n.
static bool dawn_or_dusk()
{
    int k = board_time_class();
    return k == TIME_KIND_DAWN || k == TIME_KIND_DUSK;
}

int f_update_health_for_firing(int unit, int is_defender)
{
    return class_table_formula(unit, true, is_defender ? kFiringDefender : kFiringAttacker, dawn_or_dusk(),
                               "f_update_health_for_firing", "altering health by 1.5 for eve/morn firing  = %d");
}

int f_update_org_for_firing(int unit, int is_defender)
{
    return class_table_formula(unit, false, is_defender ? kFiringDefender : kFiringAttacker, dawn_or_dusk(),
                               "f_update_org_for_firing", "altering org by 1.5 for eve/morn firing  = %d");
}

int f_unit_health_changed_formation(int unit)
{
    // With boost false the empty text is not used as a log format.
    return class_table_formula(unit, true, kFormationChange, false, "f_unit_health_changed_formation", "");
}

int f_unit_org_changed_formation(int unit)
{
    return class_table_formula(unit, false, kFormationChange, false, "f_unit_org_changed_formation", "");
}

// Turns a casualty fraction into an n that fits the tables: 0.025 gives 7.5, cut to 7, and
// anything from about 0.04 up gives 12. No casualties still give 1, which on level 0 costs 1
// organisation but no health.
static int hot_lead_n(double pct)
{
    int n = (int)(pct * 300.0);
    return n < 1 ? 1 : n > 12 ? 12 : n;
}

int f_update_org_from_hot_lead(int unit, int, double pct)
{
    write_combat_log(LOG_COMBAT_FORMULA_START, "f_update_org_from_hot_lead");
    int rv = 0;
    if (unit_ok(unit)) {
        // Organisation goes through the base formula on every level, whereas the health version
        // below does so on level 0 alone. The second parameter is ignored in both.
        rv = checked_amount(organization_formula_board(unit, kBoardOrgTable, hot_lead_n(pct)));
        if (dawn_or_dusk()) {
            rv = (int)(rv * 1.5);
            write_combat_log(LOG_COMBAT_FORMULA_VAR, "altering org by 1.5 for eve/morn hot lead = %d", rv);
        }
    }
    write_combat_log(LOG_COMBAT_FORMULA_END, "f_update_org_from_hot_lead (1) rv=%d", rv);
    return rv;
}

int f_update_health_from_hot_lead(int unit, int, double pct)
{
    write_combat_log(LOG_COMBAT_FORMULA_START, "f_update_health_from_hot_lead");
    int rv = 0;
    if (unit_ok(unit)) {
        if (GameOptions.play_level == 0) {
            rv = checked_amount(health_formula_board(unit, kBoardHealthTable, hot_lead_n(pct)));
        } else {
            // Off level 0 the loss is a share of the health the unit has now, three times the
            // casualty fraction: health 60 at 0.1 loses 18, or 27 at dawn or dusk.
            rv = (int)(s_unit_data[unit].health * (pct * 3.0));
            write_combat_log(LOG_COMBAT_FORMULA_VAR,
                             "Health Update Int and Adv pct_casualties=%f, *3=%f, health_num=%d", pct, pct * 3.0,
                             rv);
        }
        if (dawn_or_dusk()) {
            rv = (int)(rv * 1.5);
            write_combat_log(LOG_COMBAT_FORMULA_VAR, "altering health by 1.5 for eve/morn hot lead = %d", rv);
        }
        // The limit comes after the twilight factor, so the factor cannot push the result past 99.
        if (rv > 99)
            rv = 99;
    }
    write_combat_log(LOG_COMBAT_FORMULA_END, "f_update_health_from_hot_lead (1) rv=%d", rv);
    return rv;
}

// Works in two stages: terrain, unit class and time of day give an n, the base formula turns it
// into a number of rolls, and the rolls are added up. A rallying unit gets the total back as a
// gain.
static int move_affect(int unit, bool health)
{
    const char *name = health ? "f_move_affect_on_health" : "f_move_affect_on_org";
    write_combat_log(LOG_COMBAT_FORMULA_START, "%s", name);
    int rv = 0;
    if (unit_ok(unit)) {
        // Level 1 borrows the level 0 table lookup by switching the global option. The saved level
        // must be written back before leaving, so no return may be placed between here and the end
        // of the block.
        uint8_t level = GameOptions.play_level;
        if (level == 1)
            GameOptions.play_level = 0;
        const BoardUnitRecord &u = s_unit_data[unit];
        int cls = unit_class_checked(unit);
        int n = terrain_class_value(world_map[u.arrx][u.arry].terrain, health ? TERR_MOVE_HEALTH : TERR_MOVE_ORG,
                                    cls);
        // Night weighs most: 2 becomes 4, 3 becomes 9, and 5 becomes 15, which the limit of 12
        // brings back into the table.
        int k = board_time_class();
        if (k == TIME_KIND_DAWN || k == TIME_KIND_DUSK)
            n += 2;
        else if (k == TIME_KIND_NIGHT)
            n = n <= 2 ? n + 2 : 3 * n;
        if (n > 12)
            n = 12;
        if (!health)
            FORMULA_CHECK_TEXT(n >= 1, "org_num >= 1");
        int sign = 1;
        // Rallying replaces the terrain and time result altogether. Levels 0 and 1 use the table
        // here and so need an n of at most 12.
        if (u.status & US_RALLYING) {
            n = level <= 1 ? 9 : 15;
            sign = -1;
        }
        // This is how many times to roll, not the loss itself: n = 9 on the table gives 3 rolls,
        // on average 2.25 points with the normal roll table.
        int rolls = health ? health_formula_board(unit, kBoardHealthTable, n)
                           : organization_formula_board(unit, kBoardOrgTable, n);
        const int *table = (board_computer_moves() && AiMoveRollsMild) ? kBoardMoveRollB : kBoardMoveRollA;
        int value = 0;
        for (int i = 0; i < rolls; i++)
            value += table[get_random() * 12 / 32768];
        // Level 0 is spared any effect of movement, but the rolls above have been made and have
        // advanced the random sequence. The test must use the saved level, since the global one
        // also reads 0 for level 1.
        rv = level == 0 ? 0 : sign * value;
        GameOptions.play_level = level;
    }
    write_combat_log(LOG_COMBAT_FORMULA_END, "%s (1) rv=%d", name, rv);
    return rv;
}

int f_move_affect_on_health(int unit) { return move_affect(unit, true); }
int f_move_affect_on_org(int unit) { return move_affect(unit, false); }

int f_my_random()
{
    // The ten equally likely percentages add up to 1000, so the average factor is 100.
    static const int values[10] = {80, 90, 90, 100, 100, 100, 100, 110, 110, 120};
    write_combat_log(LOG_COMBAT_FORMULA_START, "f_my_random");
    // The flag works once: it is cleared here, and the next call rolls again. No random number is
    // drawn on this path.
    if (g_fixed_random) {
        g_fixed_random = 0;
        write_combat_log(LOG_COMBAT_FORMULA_END, "f_my_random  g_fixed_random    (2) rv=%d", 100);
        return 100;
    }
    int rv = values[get_random() * 10 / 32768];
    write_combat_log(LOG_COMBAT_FORMULA_END, "f_my_random  (1) rv=%d", rv);
    return rv;
}
