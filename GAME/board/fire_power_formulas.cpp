// Board fire-power formulas.
#include "board/fire_power_formulas.h"

#include <cmath>
#include <cstdlib>

#include "board/board_tables.h"
#include "board/combat_log.h"
#include "board/combat_state.h"
#include "board/formula_check.h"
#include "board/health_formulas.h"
#include "board/unit_placement.h"
#include "shell/game_state.h"

// The row is a weapon's fire_power and the column the distance in hexes. Power need not fall
// steadily: the last row peaks at 15 for distance 2. Columns 12 and 13 are 0 in each row, so fire
// at those distances has no effect.
const int kArtilleryPowerTable[9][14] = {
    {20, 17, 15, 12, 12, 5, 3, 3, 3, 0, 0, 0, 0, 0},
    {20, 17, 12, 8, 8, 5, 3, 0, 0, 0, 0, 0, 0, 0},
    {4, 4, 4, 3, 3, 3, 3, 3, 3, 3, 2, 2, 0, 0},
    {8, 8, 8, 8, 8, 8, 5, 5, 5, 5, 5, 0, 0, 0},
    {8, 5, 5, 5, 5, 3, 3, 3, 3, 3, 3, 0, 0, 0},
    {15, 12, 10, 7, 6, 3, 3, 0, 0, 0, 0, 0, 0, 0},
    {14, 12, 12, 8, 3, 3, 3, 3, 3, 0, 0, 0, 0, 0},
    {12, 14, 12, 12, 12, 10, 8, 8, 8, 8, 5, 5, 0, 0},
    {12, 14, 15, 12, 12, 10, 8, 8, 8, 8, 5, 5, 0, 0},
};

// Reports a bad unit number and also returns false, so that callers can avoid indexing s_unit_data
// with it.
static bool unit_ok(int unit)
{
    FORMULA_CHECK_TEXT(unit >= 0, "unit_num >= 0");
    FORMULA_CHECK_TEXT(unit < NumOfUnitsOnBoard, "unit_num < NumOfUnitsOnBoard");
    return unit >= 0 && unit < NumOfUnitsOnBoard;
}

static int hex_elevation(int hexnum)
{
    FORMULA_CHECK_TEXT(hexnum >= 0, "hexnum >= 0");
    FORMULA_CHECK_TEXT(hexnum <= 5050, "hexnum <= 5050");
    const BoardHexCell *c = board_cell_of_hex(hexnum);
    return c ? c->elevation : 0;
}

// (leader influence + experience + quality + morale) x 0.01
static double rating_factor(int unit)
{
    // Ratings of 20, 60, 70 and 50 add up to 200 and give a factor of 2.0. The unit must be valid,
    // as nothing is checked here.
    const BoardUnitRecord &u = s_unit_data[unit];
    return (board_unit_leader(unit)->rating_1 + u.experience + u.quality + u.morale) * 0.01;
}

// The height change from hex_from up to hex_to; 0 without a hex to come from.
static int height_change(int hex_from, int hex_to)
{
    return hex_from != -1 ? hex_elevation(hex_to) - hex_elevation(hex_from) : 0;
}

// The frame every unit formula shares: its start, result and end lines in the
// combat log, and 0 for a unit that is not on the board.
template <typename Body>
static int unit_formula(const char *name, int unit, Body body)
{
    // The start and end lines are written even for a refused unit, which keeps them paired in the
    // log. The body runs only for a valid unit and may index the unit tables freely.
    write_combat_log(LOG_COMBAT_FORMULA_START, "%s", name);
    int fp = 0;
    if (unit_ok(unit)) {
        fp = body(s_unit_data[unit]);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "fp = %d", fp);
    }
    write_combat_log(LOG_COMBAT_FORMULA_END, "%s  (1) rv=%d", name, fp);
    return fp;
}

int num_of_troops_in_hex_board(int hexnum)
{
    FORMULA_CHECK_TEXT(hexnum >= 0, "hexnum >= 0");
    FORMULA_CHECK_TEXT(hexnum <= 5050, "hexnum <= 5050");
    const BoardHexCell *c = board_cell_of_hex(hexnum);
    // A hex without a cell counts as empty. The stack is read up to MAX_STACKED at most, and slots
    // without a valid unit number are passed over.
    int n = 0;
    if (c)
        for (int i = 0; i < c->num_units_stacked && i < MAX_STACKED; i++)
            if (c->unit_num[i] >= 0 && c->unit_num[i] < NumOfUnitsOnBoard)
                n += get_effective_men_board(c->unit_num[i]);
    return n;
}

// Neither index is checked: the weapon's fire_power must be 0 to 8 and the distance 0 to 13.
// Longer distances have to be brought down to 13 first, as f_fire_power_art_unlimbered does.
int artillery_power_for_weapon(int weapon, int distance)
{
    return kArtilleryPowerTable[weapon_db_info[weapon].fire_power][distance];
}

int artillery_power_for_unit(int unit, int distance)
{
    return artillery_power_for_weapon(s_unit_data[unit].weapon, distance);
}

// Multiplies effective strength, weapon, ratings and cover. With 400 men at health and
// organization 100, strength is 400 x 1.2 = 480; weapon fire power 100, a rating factor of 2.0 and
// cover 25 (factor 1.5) then give about 1440.
int f_fire_power_inf_defend_and_cavalry_mounted_board(int unit)
{
    return unit_formula("f_fire_power_inf_defend_and_cavalry_mounted", unit, [&](const BoardUnitRecord &u) {
        int cls = get_unit_class_board(unit);
        const BoardHexCell *c = board_cell_of_hex(u.hexnum);
        int terrain = c ? c->terrain : 0;
        int cover;
        // Prepared cover needs the dug-in status and an attack that is not from the rear;
        // otherwise the unit gets only the natural cover of its terrain.
        if (!a_rear_attack() && (u.status & US_DUG_IN)) {
            cover = terrain_class_value(terrain, TERR_PREPARED_COVER, cls);
            write_combat_log(LOG_COMBAT_FORMULA_VAR, "Getting Prepared Cover of (%d)", cover);
        } else {
            cover = terrain_class_value(terrain, TERR_NATURAL_COVER, cls);
            write_combat_log(LOG_COMBAT_FORMULA_VAR, "Getting Natural Cover of (%d)", cover);
        }
        // terrain_mod counts from 1, with 0 for no modification, hence the - 1 on the index. Its
        // change is added to whichever cover was chosen above.
        if (c && c->terrain_mod > 0 && c->terrain_mod <= NumOfTerrainMods)
            cover += terrain_mods[c->terrain_mod - 1].cover_change;
        double a = rating_factor(unit);
        double b = cover * 0.02 + 1.0;
        double wp = board_unit_weapon(unit)->fire_power * 0.01;
        double d = u.health * 0.01 * u.men * 1.2 * (u.organization * 0.01);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "tempa = %f, tempb = %f, tempc = %f, tempd = %f", a, b, wp, d);
        return (int)(d * wp * a * b);
    });
}

// Counts men at 1.1 where the defence formula uses 1.2, and has a height factor in place of cover.
// A hex_from of -1 means no height change and a factor of 1.0.
int f_fire_power_inf_attack_and_cavalry_mounted_board(int unit, int hex_from, int hex_to)
{
    return unit_formula("f_fire_power_inf_attack_and_cavalry_mounted", unit, [&](const BoardUnitRecord &u) {
        int h = height_change(hex_from, hex_to);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "height_chg = %d", h);
        double m = u.organization * 0.01 * 1.1 * (u.health * 0.01) * u.men;
        double a = rating_factor(unit);
        double w = board_unit_weapon(unit)->fire_power * 0.01;
        // h * abs(h) squares the height change but keeps its sign, so climbing costs fire and
        // descending adds to it. A climb of 2 gives (10 - 4) x 10 x 0.01 = 0.6, a descent of 2
        // gives 1.4. From a climb of 4 the factor is negative, and fire_power_attack_calc_board
        // turns such a result into 0.
        double hf = (10 - h * abs(h)) * 10 * 0.01;
        return (int)(w * m * a * hf);
    });
}

// Serves dismounted cavalry in attack and in defence alike, with neither cover nor height. Only
// 0.8 of the men count, and a random draw scales the whole: a draw of 50 halves the fire.
int f_fire_power_cav_dismounted_attack(int unit)
{
    return unit_formula("f_fire_power_cav_dismounted_attack", unit, [&](const BoardUnitRecord &u) {
        double r = f_my_random() * 0.01;
        double a = rating_factor(unit);
        return (int)(r * a * (u.organization * 0.01 * 1.1 * (u.health * 0.01) * (u.men * 0.8)) *
                     (board_unit_weapon(unit)->fire_power * 0.01));
    });
}

int f_fire_power_inf_charge(int unit)
{
    return unit_formula("f_fire_power_inf_charge", unit, [&](const BoardUnitRecord &u) {
        int n = get_num_of_men_being_attacked();
        // With no men under attack the ratio is taken as 1, which avoids a division by zero.
        double q = n == 0 ? 1.0 : (double)(u.men / n);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "Num Men Ratio = %f", q);
        int r = f_my_random() / 100;
        int hth = board_unit_weapon(unit)->hand_to_hand;
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "Weap hthcf = %d", hth);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "Men to att = %d", n);
        double a = rating_factor(unit);
        return (int)(a * (u.organization * 0.01 * 1.1 * (u.health * 0.01) * (u.men * 0.8)) * (hth * 0.01) * r * q);
    });
}

// Looks up power by weapon row and distance, then scales it by ratings, height and a ninth of the
// effective men. Power 12, 90 men at full health and organization and a rating factor of 2.0 on
// level ground give about 12 x 10 x 2 = 240.
int f_fire_power_art_unlimbered(int unit, int hex_from, int hex_to)
{
    return unit_formula("f_fire_power_art_unlimbered", unit, [&](const BoardUnitRecord &u) {
        int h = height_change(hex_from, hex_to);
        int dest = -1;
        // The target is normally EnemyUnit. When this unit is itself EnemyUnit, it is the one
        // under attack, and if both units are artillery the distance is measured to CurrentUnit.
        // Otherwise the target hex is its own and the distance 0.
        if (EnemyUnit >= 0 && EnemyUnit < NumOfUnitsOnBoard) {
            dest = s_unit_data[EnemyUnit].hexnum;
            if (EnemyUnit == unit && CurrentUnit >= 0 && CurrentUnit < NumOfUnitsOnBoard &&
                u.unit_type == UNIT_TYPE_ARTILLERY && s_unit_data[CurrentUnit].unit_type == UNIT_TYPE_ARTILLERY)
                dest = s_unit_data[CurrentUnit].hexnum;
        }
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "dest_hex   = %d", dest);
        int dist = 0;
        if (dest != -1) {
            // A hex number is column x 100 + row, so 901 to 1205 is dx 3 and dy 4, giving 25 and a
            // distance of 5. The root is cut to a whole number.
            int dx = dest / 100 - u.hexnum / 100, dy = dest % 100 - u.hexnum % 100;
            double d2 = dx * dx + dy * dy;
            write_combat_log(LOG_COMBAT_FORMULA_VAR, "dist       = %f", d2);
            write_combat_log(LOG_COMBAT_FORMULA_VAR, "sqrt(dist) = %f", sqrt(d2));
            dist = (int)sqrt(d2);
        }
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "art dist   = %d", dist);
        // Column 13 stands for all longer distances; without this the lookup would run past the
        // end of the row.
        if (dist > 12) {
            dist = 13;
            write_combat_log(LOG_COMBAT_FORMULA_VAR, "modifying art dist   = %d", dist);
        }
        int row = board_unit_weapon(unit)->fire_power;
        FORMULA_CHECK_TEXT(row >= 0, "row_ptr >= 0");
        FORMULA_CHECK_TEXT(row < 9, "row_ptr < 9");
        FORMULA_CHECK_TEXT(dist >= 0, "art_dist >= 0");
        FORMULA_CHECK_TEXT(dist < 14, "art_dist < 14");
        int power = (row >= 0 && row < 9) ? kArtilleryPowerTable[row][dist] : 0;
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "Art. Pwr   = %d", power);
        double a = u.health * 0.01 * (u.organization * 0.01) * (u.men * (1.0 / 9));
        double b = (u.experience + u.quality + u.morale + board_unit_leader(unit)->rating_1) * 0.01;
        // Each level of height is worth one percent here: 3 levels up give 1.03.
        double ht = (h + 100) * 0.01;
        return (int)(power * b * ht * a);
    });
}

// Picks the formula by arm, formation and charge. fp starts at -1 so that a bad unit or an
// unhandled unit type is caught by the check at the end; a unit without supply returns 0 before
// its arm is looked at.
int fire_power_attack_calc_board(int unit, int fixed_random, int hex_from, int hex_to)
{
    write_combat_log(LOG_COMBAT_FORMULA_START, "fire_power_attack_calc");
    // This is shared state that keeps its value after the return, so it has to be set before a
    // formula runs.
    g_fixed_random = fixed_random;
    int fp = -1;
    if (unit_ok(unit)) {
        const BoardUnitRecord &u = s_unit_data[unit];
        if (u.supply == 0) {
            write_combat_log(LOG_COMBAT_INFO, "Out of supply FirePower is now 0");
            fp = 0;
        } else {
            // For infantry and specialists a charge comes before formation. Without one, infantry
            // needs formation 1 to fire, while specialists fire in any formation.
            switch (u.unit_type) {
            case UNIT_TYPE_INFANTRY:
            case UNIT_TYPE_SPECIALIST:
                if (g_unit_charging)
                    fp = f_fire_power_inf_charge(unit);
                else if (u.formation == 1 || u.unit_type == UNIT_TYPE_SPECIALIST)
                    fp = f_fire_power_inf_attack_and_cavalry_mounted_board(unit, hex_from, hex_to);
                else
                    fp = 0;
                break;
            case UNIT_TYPE_CAVALRY:
                fp = u.formation == 0 ? f_fire_power_inf_attack_and_cavalry_mounted_board(unit, hex_from, hex_to)
                                      : f_fire_power_cav_dismounted_attack(unit);
                break;
            case UNIT_TYPE_ARTILLERY:
                // An attacking battery passes -1 as the hex it comes from, so height plays no
                // part; in formations other than 1 it has no fire.
                fp = u.formation == 1 ? f_fire_power_art_unlimbered(unit, -1, u.hexnum) : 0;
                break;
            default:
                break;
            }
        }
    }
    FORMULA_CHECK_TEXT(fp > -1, "fp > -1");
    // Callers get 0 rather than a negative number, whether from the -1 start value or from a steep
    // climb.
    if (fp < 0)
        fp = 0;
    write_combat_log(LOG_COMBAT_FORMULA_END, "fire_power_attack_calc  (1) fp = %d", fp);
    return fp;
}

// Works like the attack calculation, but ignores charge and formation for infantry, and then
// lowers the result for repeated defences in the same turn.
int fire_power_defend_calc_board(int unit)
{
    write_combat_log(LOG_COMBAT_FORMULA_START, "fire_power_defend_calc");
    int fp = -1;
    if (unit_ok(unit)) {
        const BoardUnitRecord &u = s_unit_data[unit];
        if (u.supply == 0) {
            write_combat_log(LOG_COMBAT_INFO, "Out of supply FirePower is now 0");
            fp = 0;
        } else {
            switch (u.unit_type) {
            case UNIT_TYPE_INFANTRY:
            case UNIT_TYPE_SPECIALIST:
                fp = f_fire_power_inf_defend_and_cavalry_mounted_board(unit);
                break;
            case UNIT_TYPE_CAVALRY:
                fp = u.formation == 0 ? f_fire_power_inf_defend_and_cavalry_mounted_board(unit)
                                      : f_fire_power_cav_dismounted_attack(unit);
                break;
            case UNIT_TYPE_ARTILLERY:
                // The height change runs from the attacker's hex to the battery's own, so a
                // battery standing higher fires better.
                fp = u.formation == 1 ? f_fire_power_art_unlimbered(unit, g_hex_coming_from, u.hexnum) : 0;
                break;
            default:
                break;
            }
            FORMULA_CHECK_TEXT(fp > -1, "fp > -1");
            if (fp < 0)
                fp = 0;
            write_combat_log(LOG_COMBAT_FORMULA_VAR, "FirePower Before Modifying For Multi Attacks = %d", fp);
            // Earlier defences wear the fire down. With fp 120 and two defences this turn, the
            // result is 60, but 90 against a charge, which runs one step behind. From the third
            // defence on, ordinary fire is 0 while fire against a charge stays at half.
            int d = u.defences_this_turn;
            float f;
            if (g_unit_charging)
                f = d <= 1 ? 1.0f : d == 2 ? 0.75f : 0.5f;
            else
                f = d == 0 ? 1.0f : d == 1 ? 0.75f : d == 2 ? 0.5f : 0.0f;
            fp = (int)(fp * f);
            write_combat_log(LOG_COMBAT_FORMULA_VAR, "FirePower After Modifying For Multi Attacks = %d", fp);
        }
    }
    // A unit that failed unit_ok still holds -1 here, since the check above covers only supplied
    // units.
    if (fp < 0)
        fp = 0;
    write_combat_log(LOG_COMBAT_FORMULA_END, "fire_power_defend_calc  (1) fp = %d", fp);
    return fp;
}
