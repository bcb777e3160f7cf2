// Board morale formulas and checks.
#include "board/morale_formulas.h"

#include "board/board_tables.h"
#include "board/combat_log.h"
#include "board/combat_state.h"
#include "board/fire_power_formulas.h"
#include "board/formula_check.h"
#include "board/unit_placement.h"
#include "shell/game_state.h"

// Reports a bad number and also returns the verdict, so that the formulas can fall back to a
// default without touching the unit array.
static bool unit_ok(int unit)
{
    FORMULA_CHECK_TEXT(unit >= 0, "unit_num >= 0");
    FORMULA_CHECK_TEXT(unit < NumOfUnitsOnBoard, "unit_num < NumOfUnitsOnBoard");
    return unit >= 0 && unit < NumOfUnitsOnBoard;
}

static bool hex_ok(int hexnum)
{
    FORMULA_CHECK_TEXT(hexnum >= 0, "hexnum >= 0");
    FORMULA_CHECK_TEXT(hexnum < 5050, "hexnum < 5050");
    return is_board_hexnum(hexnum);
}

// Terrain modifiers are numbered from 1 on the map, and 0 or less means none, hence the - 1 on
// access. A number beyond the loaded list is reported and counts as no boost.
static int hex_morale_boost(int hexnum)
{
    const BoardHexCell *c = board_cell_of_hex(hexnum);
    if (!c || c->terrain_mod <= 0)
        return 0;
    FORMULA_CHECK_TEXT(c->terrain_mod <= NumOfTerrainMods, "terrain_mods != NULL");
    if (c->terrain_mod > NumOfTerrainMods)
        return 0;
    return terrain_mods[c->terrain_mod - 1].morale_boost;
}

// Strength of a unit's will to attack, around 1 for middling ratings; the checks below compare it
// with thresholds between 1.0 and 1.4. Morale counts three times as much as the leader rating. A
// bad unit gives 0.0, which fails all of them.
double can_attack_calc_board(int unit, int hex_from, int hex_to)
{
    write_combat_log(LOG_COMBAT_FORMULA_START, "can_attack_calc");
    double v = 0.0;
    if (unit_ok(unit)) {
        const BoardUnitRecord &u = s_unit_data[unit];
        const BoardLeaderRecord *l = board_unit_leader(unit);
        if (u.unit_type == UNIT_TYPE_ARTILLERY) {
            write_combat_log(LOG_COMBAT_INFO, "ARTILLERY CAN_ATTACK_CALC");
            // Artillery uses a different leader rating and ignores height and terrain: rating 60
            // with morale 60 gives (60 + 180) * 0.25 * 0.02 = 1.2.
            v = (l->rating_1 + 3 * u.morale) * 0.25 * 0.02;
        } else {
            int h = 0;
            // A hex_from of -1 means there is no approach to measure, so the height difference
            // stays 0.
            if (hex_from != -1 && hex_ok(hex_from) && hex_ok(hex_to))
                h = board_cell_of_hex(hex_to)->elevation - board_cell_of_hex(hex_from)->elevation;
            // Squaring loses the direction, so the sign is kept apart: climbing lowers the value
            // and descending raises it.
            int s = h < 0 ? -1 : 1;
            int b = hex_ok(hex_to) ? hex_morale_boost(hex_to) : 0;
            write_combat_log(LOG_COMBAT_FORMULA_VAR, "height_chg = %d", h);
            write_combat_log(LOG_COMBAT_FORMULA_VAR, "hex_from   = %d", hex_from);
            write_combat_log(LOG_COMBAT_FORMULA_VAR, "hex_to     = %d", hex_to);
            write_combat_log(LOG_COMBAT_FORMULA_VAR, "termod_mor_bst = %d", b);
            write_combat_log(LOG_COMBAT_FORMULA_VAR, "Ldr Loyl.  = %d", l->rating_3);
            write_combat_log(LOG_COMBAT_FORMULA_VAR, "Morale * 3 = %d", 3 * u.morale);
            // With rating and morale both 60 and no terrain boost, level ground gives 60 * 0.02 =
            // 1.2, three levels up (60 - 9) * 0.02 = 1.02, and three levels down 1.38. The boost
            // of the target hex counts against the attacker.
            v = ((l->rating_3 + 3 * u.morale) * 0.25 - s * h * h - b) * 0.02;
            write_combat_log(LOG_COMBAT_FORMULA_VAR, "f_val      = %f", v);
        }
    }
    write_combat_log(LOG_COMBAT_FORMULA_END, "can_attack_calc  (1) rv=%f", v);
    return v;
}

// The attacked hex comes before the origin here, while can_attack_calc_board takes the origin
// first; take care when passing them on.
int f_ok_to_attack_morale(int unit, int hex_attacked, int hex_from)
{
    write_combat_log(LOG_COMBAT_FORMULA_START, "f_ok_to_attack_morale");
    int rv = 0;
    if (unit_ok(unit)) {
        double v = can_attack_calc_board(unit, hex_from, hex_attacked);
        // The unit's whole hex is counted, where it stands now, not hex_from.
        int us = num_of_troops_in_hex_board(s_unit_data[unit].hexnum);
        int them = num_of_troops_in_hex_board(hex_attacked);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "attack_val = %f", v);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "num_us     = %d", us);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "num_them   = %d", them);
        // Either will or numbers suffice: 900 men against 200 are 4.5 to 1 and attack at any
        // morale. An empty target hex leaves only the first route, which also avoids dividing by
        // zero.
        rv = (v > 1.2 || (them > 0 && (double)us / them > 4.0)) ? 1 : 0;
    }
    write_combat_log(LOG_COMBAT_FORMULA_END, "f_ok_to_attack_morale  (1)  rv = %d", rv);
    return rv;
}

// A charge needs high morale, good organisation and a value above 1.4, or else odds above 6 to 1.
// Such odds already satisfy the 4 to 1 test of f_ok_to_attack_morale, so the second route rests on
// numbers.
int f_ok_to_charge_morale(int unit, int hex_to, int hex_from)
{
    write_combat_log(LOG_COMBAT_FORMULA_START, "f_ok_to_charge_morale");
    int rv = 0;
    if (unit_ok(unit)) {
        const BoardUnitRecord &u = s_unit_data[unit];
        if (u.morale > 60 && u.organization > 65 && can_attack_calc_board(unit, hex_from, hex_to) > 1.4)
            rv = 1;
        else if (f_ok_to_attack_morale(unit, hex_to, hex_from)) {
            int us = num_of_troops_in_hex_board(u.hexnum);
            int them = num_of_troops_in_hex_board(hex_to);
            rv = them > 0 && (double)us / them > 6.0;
        }
    }
    write_combat_log(LOG_COMBAT_FORMULA_END, "f_ok_to_charge_morale  (1)  rv = %d", rv);
    return rv;
}

// The morale at which the can-attack value first exceeds the threshold.
static int morale_search(int unit, int hex_from, int hex_to, double threshold, const char *name)
{
    // The search works on the live unit record: morale is raised a point at a time and the real
    // formula is asked again, so terrain, height and unit type are taken into account without a
    // second formula.
    BoardUnitRecord &u = s_unit_data[unit];
    int8_t kept = u.morale;
    // A result of 0 means that the present morale is enough, but also that even 100 would not do;
    // only the number in the log line, 2 or 4, tells them apart.
    if (can_attack_calc_board(unit, hex_from, hex_to) > threshold) {
        write_combat_log(LOG_COMBAT_FORMULA_END, "%s  (2) rv=%d", name, 0);
        return 0;
    }
    // Ends the search at morale 100. A unit already there gets no tries.
    int tries = 100 - u.morale;
    int result = 0;
    for (int i = 0; i < tries; i++) {
        // Example for a rally without terrain boost: leader rating 62 and morale 55 against 1.2.
        // At 59 the value is 1.195, at 60 it is 1.21, so 60 is returned.
        u.morale++;
        if (can_attack_calc_board(unit, hex_from, hex_to) > threshold) {
            result = u.morale;
            break;
        }
    }
    // Puts the real morale back after success and failure alike; any new exit from the loop must
    // still pass through here.
    u.morale = kept;
    write_combat_log(LOG_COMBAT_FORMULA_END, "%s  (%d) rv=%d", name, result ? 3 : 4, result);
    return result;
}

int f_morale_needed_for_charge(int unit, int hex_attacked, int hex_from)
{
    write_combat_log(LOG_COMBAT_FORMULA_START, "f_morale_needed_for_charge");
    if (!unit_ok(unit)) {
        write_combat_log(LOG_COMBAT_FORMULA_END, "f_morale_needed_for_charge  (4) rv=%d", 0);
        return 0;
    }
    int us = num_of_troops_in_hex_board(s_unit_data[unit].hexnum);
    int them = num_of_troops_in_hex_board(hex_attacked);
    // Odds above 4 to 1 make morale irrelevant, and this too is reported as 0.
    if (them > 0 && (double)us / them > 4.0) {
        write_combat_log(LOG_COMBAT_FORMULA_END, "f_morale_needed_for_charge  (1) rv=%d", 0);
        return 0;
    }
    return morale_search(unit, hex_from, hex_attacked, 1.4, "f_morale_needed_for_charge");
}

int f_morale_needed_for_rally(int unit, int hexnum)
{
    write_combat_log(LOG_COMBAT_FORMULA_START, "f_morale_needed_for_rally");
    if (!unit_ok(unit)) {
        write_combat_log(LOG_COMBAT_FORMULA_END, "f_morale_needed_for_rally  (4) rv=%d", 0);
        return 0;
    }
    // The -1 leaves height out, so the hex counts through its terrain boost alone. The threshold
    // is the one used for a normal attack.
    return morale_search(unit, -1, hexnum, 1.2, "f_morale_needed_for_rally");
}

// Price of lifting the unit to its rally morale: one point for every 15 men and missing morale
// point. 310 men going from 55 to 60 need 310 * 5 / 15 = 103 after cutting.
int get_rally_pts(int unit)
{
    if (!unit_ok(unit))
        return -1;
    const BoardUnitRecord &u = s_unit_data[unit];
    int needed = f_morale_needed_for_rally(unit, u.hexnum);
    // No amount applies when the search gives 0, so -1 is returned, the same as for a bad unit.
    if (needed == 0)
        return -1;
    return (int)(u.men * (needed - u.morale) * (1.0 / 15));
}

static int morale_result(double v, double t)
{
    if (v > t)
        return 0;
    if (v > 1.0 && v < t)
        return 1;
    return 2;
}

// Without need_defender a defender of -1 is accepted as none; any other number must still be a
// valid unit.
static bool pair_ok(int attacker, int defender, bool need_defender)
{
    FORMULA_CHECK_TEXT(attacker >= 0, "unit_num_attacking >= 0");
    FORMULA_CHECK_TEXT(attacker < NumOfUnitsOnBoard, "unit_num_attacking < NumOfUnitsOnBoard");
    bool ok = attacker >= 0 && attacker < NumOfUnitsOnBoard;
    if (need_defender || defender != -1) {
        FORMULA_CHECK_TEXT(defender >= 0, "unit_num_being_attacked >= 0");
        FORMULA_CHECK_TEXT(defender < NumOfUnitsOnBoard, "unit_num_being_attacked < NumOfUnitsOnBoard");
        ok = ok && defender >= 0 && defender < NumOfUnitsOnBoard;
    }
    return ok;
}

int f_attacker_normal_morale_check(int attacker, int defender, int)
{
    write_combat_log(LOG_COMBAT_FORMULA_START, "f_attacker_normal_morale_check");
    // Starts from the failed grade, so an invalid pair counts as a failed check, here and in the
    // two checks below.
    int rv = 2;
    if (pair_ok(attacker, defender, false)) {
        int ahex = s_unit_data[attacker].hexnum;
        // With no defender the unit is tested against its own hex: no height difference, but the
        // terrain boost there still counts.
        double v = defender == -1 ? can_attack_calc_board(attacker, -1, ahex)
                                  : can_attack_calc_board(attacker, ahex, s_unit_data[defender].hexnum);
        rv = morale_result(v, 1.2);
    }
    write_combat_log(LOG_COMBAT_FORMULA_END, "f_attacker_normal_morale_check  (1) rv=%d", rv);
    return rv;
}

int f_defender_stand_fast_check(int attacker, int defender)
{
    write_combat_log(LOG_COMBAT_FORMULA_START, "f_defender_stand_fast_check");
    int rv = 2;
    if (pair_ok(attacker, defender, true))
        rv = morale_result(can_attack_calc_board(attacker, s_unit_data[attacker].hexnum,
                                                 s_unit_data[defender].hexnum),
                           1.15);
    write_combat_log(LOG_COMBAT_FORMULA_END, "f_defender_stand_fast_check  (1) rv=%d", rv);
    return rv;
}

int f_morale_level_defend_board(int attacker, int defender)
{
    write_combat_log(LOG_COMBAT_FORMULA_START, "f_morale_level_defend");
    int rv = 2;
    if (pair_ok(attacker, defender, true))
        rv = morale_result(can_attack_calc_board(defender, s_unit_data[attacker].hexnum,
                                                 s_unit_data[defender].hexnum),
                           1.1);
    write_combat_log(LOG_COMBAT_FORMULA_END, "f_morale_level_defend  (1) rv=%d", rv);
    return rv;
}

// The destination is checked for range but has no influence on the result; the unit's state and
// its leader decide.
int f_ok_to_move_morale(int unit, int, int hex_to)
{
    write_combat_log(LOG_COMBAT_FORMULA_START, "f_ok_to_move_morale");
    int rv = 0;
    FORMULA_CHECK_TEXT(hex_to >= 0 && hex_to <= 5049, "hex_to >= 0 && hex_to < 5050");
    if (unit_ok(unit)) {
        const BoardUnitRecord &u = s_unit_data[unit];
        // Health and organisation must both be above 24 before the leader is considered at all.
        if (u.health > 24 && u.organization > 24) {
            // The leader's rating must exceed what morale and organisation leave open. At 50 and
            // 50 that is 30 on level 0 and 24 on the others, so a rating of 27 is enough only
            // above level 0.
            int val = (GameOptions.play_level == 0 ? 130 : 124) - u.morale - u.organization;
            write_combat_log(LOG_COMBAT_FORMULA_VAR, "val          = %d", val);
            rv = board_unit_leader(unit)->rating_3 > val;
        }
    }
    write_combat_log(LOG_COMBAT_FORMULA_END, "f_ok_to_move_morale  (1) rv=%d", rv);
    return rv;
}

// Works morale out afresh from the unit's state. The five weights add up to 10 and the sum is
// divided by 10, so that part is a weighted average of the ratings, to which weapon, history and
// terrain are added and losses subtracted.
int f_calculate_morale_board(int unit)
{
    write_combat_log(LOG_COMBAT_FORMULA_START, "f_calculate_morale");
    int morale = 0;
    if (unit_ok(unit)) {
        const BoardUnitRecord &u = s_unit_data[unit];
        // Terrain under the unit raises its own morale, while can_attack_calc_board subtracts the
        // same boost when the hex is the target.
        int b = hex_morale_boost(u.hexnum);
        // A unit that started with no men has lost nothing.
        double loss = u.start_men > 0 ? (1.0 - (double)u.men / u.start_men) * 25.0 : 0.0;
        int li = (int)(board_unit_leader(unit)->rating_1 * 2.5);
        int ex = (int)(u.experience * 2.5);
        int qu = (int)(u.quality * 1.5);
        int he = (int)(u.health * 2.0);
        int og = (int)(u.organization * 1.5);
        int wm = board_unit_weapon(unit)->morale_effect;
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "termod_mor_bst = %d", b);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "experience * 2.5 = %d", ex);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "Unit Qual * 1.5  = %d", qu);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "Unit Hlth* 2.0 = %d", he);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "Unit Orgz*1.5  = %d", og);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "ldr infl * 2.5 = %d", li);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "Weapon Mor Efct= %d", wm);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "Unit Hist Stat = %d", u.morale_history);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "Num Of Men Now = %d", u.men);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "Num Of Men Org = %d", u.start_men);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "tempa          = %f", loss);
        int s = li + ex + qu + he + og;
        // Ratings of 60 throughout give 600 / 10 = 60. With a boost of 2, no weapon or history
        // effect and half the men lost (12.5), the result is 49.5, cut to 49. The division by 10
        // drops its remainder first.
        morale = (int)(s / 10 + wm + u.morale_history + b - loss);
        // Keeps the result within 0 to 99, which also fits the 8-bit morale field it is stored in.
        if (morale >= 100)
            morale = 99;
        if (morale < 0)
            morale = 0;
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "morale_value = %d", morale);
    }
    write_combat_log(LOG_COMBAT_FORMULA_END, "f_calculate_morale  (1) rv=%d", morale);
    return morale;
}

// Overwrites the stored morale of one unit, or of every unit for -1. Changes made directly to
// morale are lost here, while morale_history lives on because the formula adds it in.
int setup_units_morale(int unit)
{
    if (unit == -1) {
        for (int u = 0; u < NumOfUnitsOnBoard; u++)
            s_unit_data[u].morale = (int8_t)f_calculate_morale_board(u);
    } else if (unit_ok(unit)) {
        s_unit_data[unit].morale = (int8_t)f_calculate_morale_board(unit);
    }
    return 0;
}

// Looks up and logs how much an event is worth; it does not alter the unit. The last three
// parameters are ignored.
int f_history_modifier(int unit, int event, int, int, int)
{
    // Indexed by the event code, so the order must follow the HM_ values.
    static const char *const names[15] = {
        "", " HM_NIGHT_MOVE", " HM_WIN_SKIRMISH", " HM_LOST_SKIRMISH", " HM_LEADER_DEATH_ENEMY",
        "  HM_KILLED_LEADER", "  HM_ENEMY_SURRENDER", "  HM_ENEMY_FLEE", "  HM_I_SURRENDER", "  HM_I_FLEE",
        "  HM_I_RETREAT", "  HM_ENEMY_RETREAT", "  HM_EVENING_DAWN_REST", " HM_TEMP_MORALE_BOOST_PLUS",
        " HM_TEMP_MORALE_BOOST_MINUS"};
    if (!unit_ok(unit))
        return 0;
    const BoardUnitRecord &u = s_unit_data[unit];
    bool own_turn = u.player == CurrentPlayer;
    int v = 0;
    switch (event) {
    case HM_NIGHT_MOVE: v = -5; break;
    // A won skirmish counts for the side whose turn it is, and a lost one in the next case only
    // for the other side.
    case HM_WIN_SKIRMISH: v = own_turn ? 1 : 0; break;
    case HM_LOST_SKIRMISH: v = own_turn ? 0 : -2; break;
    // Whole division: a leader rated 47 costs 4 points, one below 10 costs nothing.
    case HM_LEADER_DEATH_ENEMY: v = -(board_unit_leader(unit)->rating_3 / 10); break;
    case HM_KILLED_LEADER: v = 5; break;
    case HM_ENEMY_SURRENDER: v = 8; break;
    case HM_ENEMY_FLEE: v = 3; break;
    case HM_I_SURRENDER: v = -8; break;
    case HM_I_FLEE: v = -3; break;
    case HM_I_RETREAT: v = -1; break;
    case HM_ENEMY_RETREAT: v = 1; break;
    case HM_EVENING_DAWN_REST: v = 2; break;
    case HM_TEMP_MORALE_BOOST_PLUS: v = 2; break;
    case HM_TEMP_MORALE_BOOST_MINUS: v = -1; break;
    // Leaves before names is indexed, so an unknown code cannot read outside the list.
    default: return 0;
    }
    // The event name is a fixed text: it joins the format as data.
    write_combat_log(LOG_COMBAT_INFO, "Applying History Modifier (unitnum=%d)%s", unit, names[event]);
    return v;
}

// The unit that may surrender comes first and the attacker second, the reverse of pair_ok.
int f_surrender_check(int unit, int attacker)
{
    write_combat_log(LOG_COMBAT_FORMULA_START, "f_surrender_check");
    int rv = 0;
    if (pair_ok(attacker, unit, true)) {
        const BoardUnitRecord &u = s_unit_data[unit];
        int us = num_of_troops_in_hex_board(u.hexnum);
        int them = num_of_troops_in_hex_board(s_unit_data[attacker].hexnum);
        // Organisation and health below 17 make surrender likelier by their shortfall: 10 and 12
        // add 7 and 5, raising the limit from 110 to 122.
        int org_off = u.organization < 17 ? 17 - u.organization : 0;
        int hlt_off = u.health < 17 ? 17 - u.health : 0;
        int loyalty = board_unit_leader(unit)->rating_3;
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "num_us     = %d", us);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "num_them   = %d", them);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "Ldr Loyalt = %d", loyalty);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "Morale     = %d", u.morale);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "org_offset = %d", org_off);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "hlt_offset = %d", hlt_off);
        // The troop test uses whole division, so at least 3 to 1 is needed: 1250 against 500 gives
        // 2 and fails, 1500 gives 3. Testing us first protects the division from an empty hex.
        rv = loyalty + u.morale <= 110 + org_off + hlt_off && us > 0 && them / us > 2;
    }
    write_combat_log(LOG_COMBAT_FORMULA_END, "f_surrender_check  (1) rv=%d", rv);
    return rv;
}

// Weighs the casualties of both sides, each raised by the share of men its unit has lost; a
// positive result means that the other side suffered more. Role 0 looks from the attacker's side,
// any other role from the defender's.
int f_global_morale_effect(int attacker, int men_now, int men_before, int role, int c_us, int c_them)
{
    write_combat_log(LOG_COMBAT_FORMULA_START, "f_global_morale_effect");
    int rv = 0;
    if (unit_ok(attacker)) {
        const BoardUnitRecord &a = s_unit_data[attacker];
        // A strength of 0 at the start counts as no loss, which avoids dividing by zero.
        double def_frac = men_before != 0 ? (double)(men_before - men_now) / men_before : 0.0;
        double att_frac = a.start_men != 0 ? (double)(a.start_men - a.men) / a.start_men : 0.0;
        int them, us;
        if (role == 0) {
            them = men_before != 0 ? (int)(c_them * (1 + def_frac)) : c_them;
            us = (int)(c_us * (1 + att_frac));
        } else {
            them = (int)(c_them * (1 + att_frac));
            us = men_before != 0 ? (int)(c_us * (1 + def_frac)) : c_us;
        }
        // Own casualties count three quarters. If c_them is 200 and the defender fell from 1000 to
        // 800 men, them is 240; with 100 own casualties and no attacker losses the base is 240 -
        // 75 = 165.
        int base = (int)(them - us * 0.75);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "casualties_them    = %d", them);
        write_combat_log(LOG_COMBAT_FORMULA_VAR, "casualties_us *.75 = %d", (int)(us * 0.75));
        int side = role == 0 ? CurrentPlayer : 1 - CurrentPlayer;
        int term = 0;
        int m = g_morale_check_unit;
        // The unit under a morale check is optional, and an index outside the board adds nothing.
        // With 500 men it takes off 100 if it belongs to the side being judged, or adds 50 if to
        // the other.
        if (m >= 0 && m < NumOfUnitsOnBoard) {
            if (s_unit_data[m].player == side)
                term = -(int)(s_unit_data[m].men * 0.2);
            else
                term = (int)(s_unit_data[m].men * 0.1);
            write_combat_log(LOG_COMBAT_FORMULA_VAR, "Unit Hist Stat = %d", term);
        }
        rv = base + term;
    }
    write_combat_log(LOG_COMBAT_FORMULA_END, "f_global_morale_effect  (1) rv=%d", rv);
    return rv;
}
