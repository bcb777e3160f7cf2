// The combat rule switch of the hex-world model and the rule bodies the
// drivers use. The other identifiers of the vocabulary are named in the log
// and have no effect here.
#include "rules/combat_rules.h"

#include <cstring>

#include "board/combat_helpers.h"
#include "board/combat_log.h"
#include "board/combat_rule_names.h"
#include "board/combat_state.h"
#include "board/board_tables.h"
#include "data/battle_info.h"
#include "data/terrain_effects.h"
#include "data/terrain_tables.h"
#include "rules/attack_record.h"
#include "rules/fire_power.h"
#include "rules/formula_lookups.h"
#include "rules/hex_geometry.h"
#include "rules/morale_history.h"
#include "rules/retreat_rout.h"
#include "rules/rules_assert.h"
#include "board/retreat_hexes.h"
#include "rules/combat_drivers.h"
#include "screens/screen_services.h"
#include "shell/game_state.h"
#include "shell/system_message_box.h"
#include "shell/waits.h"

int g_friendly_fire;
// Read by the set-up rule at the start of an attack, which copies it into g_attack_is_charge. With
// at_start 0 it is not read and the charge state becomes 0.
int charge_flag;
int g_withdraw_artillery;
// Only looked at when a class 3 attacker faces two defenders: 0 picks the defender in slot 1, any
// other value keeps the one in slot 0.
int g_fire_at_both;
int g_sighted_weapon;
int g_shot_on_target;

// Step 0 of the rule's step names stands for the rule as a whole, so the start and end log lines
// of one rule carry the same text.
const char *combat_rule_name(int rule)
{
    return combat_rule_step_name(rule, 0);
}

// Keeps the stat within -20..15. Whoever adds to morale_history has to call this afterwards: 13
// plus a modifier of 5 gives 18, which is cut to 15.
void clamp_morale_history_combat(int unit)
{
    if (!is_unit_index(unit))
        return;
    UnitDataRecord *u = unit_rec(unit);
    if (u->morale_history < -20)
        u->morale_history = -20;
    if (u->morale_history > 15)
        u->morale_history = 15;
}

// Clears the whole direction array of one unit. The range asserts come first, and the index is
// tested again so that a bad number never reaches the record.
void KAZ_reset_attacked_from_direction(int unit)
{
    write_combat_log(LOG_COMBAT_FUNC_ENTER, "KAZ_reset_attacked_from_direction  (1)");
    KAZ_ASSERT_TEXT(unit >= 0, "unit_num >= 0");
    KAZ_ASSERT_TEXT(unit < gNumUnits, "unit_num < gNumUnits");
    if (is_unit_index(unit))
        memset(unit_rec(unit)->attacked_from, 0, sizeof(unit_rec(unit)->attacked_from));
    write_combat_log(LOG_COMBAT_FUNC_LEAVE, "KAZ_reset_attacked_from_direction  (1)");
}

// Battle level 3 counts a tenth of the fire power, the other levels a hundredth: a fire power of
// 1200 is 120 at level 3 and 12 elsewhere. An invalid unit counts 0, so empty slots can be added
// without a test.
int combat_strength_of(int unit)
{
    if (!is_unit_index(unit))
        return 0;
    double scale = gBattleInfo.level == 3 ? 0.1 : 0.01;
    return round_nearest(basic_fire_power(unit) * scale);
}

// One side of the attack record is five parallel arrays, and a slot has to be written in all of
// them together. An invalid unit still clears the slot, with state 0, so nothing of the last
// attack stays behind.
static void fill_slot(int32_t *num, int32_t *losses, int32_t *state, int32_t *out, int32_t *fp, int slot, int unit)
{
    num[slot] = unit;
    losses[slot] = 0;
    state[slot] = is_unit_index(unit) ? unit_rec(unit)->state : 0;
    out[slot] = 0;
    fp[slot] = 0;
}

// A unit whose type index is outside the table gets class 0, which the swap below treats like any
// class other than 2.
static int stacking_class_of(int unit)
{
    int t = unit_rec(unit)->unittype_addr;
    if (!gUnitTypeTable || t < 0 || t >= gNumUnitTypes)
        return 0;
    return gUnitTypeTable[t].stacking_class;
}

// Builds gAttack and the shared combat statics from g_e_hexnum and g_attacking_unit_num, so both
// must be set before this rule runs. The rules that loop over defenders or move the attacker read
// what is left here.
int combat_rule_setup_combat_variables(int at_start)
{
    write_combat_log(LOG_COMBAT_FUNC_ENTER, "combat_rule_setup_combat_variables  (1)");
    write_combat_log(LOG_COMBAT_FORMULA_VAR, "at_start = %d", at_start);
    AttackRecord &a = gAttack;
    // A hex number is column * 100 + row: 1207 gives column 12 and row 7. A negative number gives
    // -1 for both.
    g_e_arrx = g_e_hexnum >= 0 ? g_e_hexnum / 100 : -1;
    g_e_arry = g_e_hexnum >= 0 ? g_e_hexnum % 100 : -1;
    a.defender_hexnum = g_e_hexnum;
    const WorldHexCell *cell = cell_of_hex(g_e_hexnum);
    int n = cell ? cell->num_units : 0;
    // The cell's count is forced into 0..MAX_UNITS_PER_HEX before it decides which entries of the
    // unit list are read.
    if (n > MAX_UNITS_PER_HEX)
        n = MAX_UNITS_PER_HEX;
    if (n < 0)
        n = 0;
    a.num_defenders = n;
    bool attacker_ok = is_unit_index(g_attacking_unit_num);
    a.attacker_hexnum = attacker_ok ? unit_rec(g_attacking_unit_num)->hexnum : -1;
    int d0 = n > 0 ? cell->units[0] : -1, d1 = n > 1 ? cell->units[1] : -1;
    // An entry that is no unit becomes -1 while num_defenders keeps the cell's count, which is why
    // the defender loop checks each slot again.
    if (!is_unit_index(d0))
        d0 = -1;
    if (!is_unit_index(d1))
        d1 = -1;
    // Two defenders: the one of stacking class 2 takes slot 1.
    if (d0 >= 0 && d1 >= 0 && stacking_class_of(d0) == 2 && stacking_class_of(d1) != 2) {
        int t = d0;
        d0 = d1;
        d1 = t;
    }
    fill_slot(a.defender_num, a.defender_losses, a.defender_state, a.defender_out, a.defender_fp, 0, d0);
    fill_slot(a.defender_num, a.defender_losses, a.defender_state, a.defender_out, a.defender_fp, 1, d1);
    fill_slot(a.attacker_num, a.attacker_losses, a.attacker_state, a.attacker_out, a.attacker_fp, 0,
              attacker_ok ? g_attacking_unit_num : -1);
    fill_slot(a.attacker_num, a.attacker_losses, a.attacker_state, a.attacker_out, a.attacker_fp, 1, -1);
    a.num_attackers = 1;
    // In an artillery duel the second unit of the attacker's own hex joins in slot 1, but only if
    // the hex holds exactly two units.
    if (g_artillery_duel && attacker_ok) {
        const WorldHexCell *own = cell_of_hex(a.attacker_hexnum);
        if (own && own->num_units == 2) {
            int other = own->units[0] == g_attacking_unit_num ? own->units[1] : own->units[0];
            if (is_unit_index(other)) {
                a.num_attackers = 2;
                fill_slot(a.attacker_num, a.attacker_losses, a.attacker_state, a.attacker_out, a.attacker_fp, 1,
                          other);
            }
        }
    }
    // A class 3 attacker engages a single defender. After the swap above, a lone stacking class 2
    // unit is in slot 1, so g_fire_at_both == 0 selects it. Only number and state are copied,
    // because the other fields of both slots are already 0.
    if (attacker_ok && unit_class_of(g_attacking_unit_num) == 3 && a.num_defenders > 0) {
        if (a.num_defenders == 2 && g_fire_at_both == 0) {
            a.defender_num[0] = a.defender_num[1];
            a.defender_state[0] = a.defender_state[1];
        }
        a.defender_num[1] = -1;
        a.num_defenders = 1;
    }
    if (a.num_defenders < 1) {
        a.defender_num[0] = -1;
        a.defender_num[1] = -1;
    }
    // The report is started afresh once per attack: unit fields at -1, then the summed strengths
    // of the attackers in field 3 and of the defenders in field 4. The charge state is held at 0
    // during the sums, so neither total is taken with a charge in force.
    if (at_start) {
        memset(combat_report, 0, sizeof(int) * 17);
        combat_report[0] = combat_report[1] = combat_report[2] = -1;
        int held = g_attack_is_charge;
        g_attack_is_charge = 0;
        for (int i = 0; i < a.num_attackers; i++)
            combat_report[3] += combat_strength_of(a.attacker_num[i]);
        for (int i = 0; i < a.num_defenders; i++)
            combat_report[4] += combat_strength_of(a.defender_num[i]);
        g_attack_is_charge = held;
    }
    // The move-up rule starts from this hex, so only a set-up with at_start gives it a usable
    // origin; otherwise it is -1.
    g_hex_coming_from = at_start ? a.attacker_hexnum : -1;
    g_rear_attack = 0;
    g_short_circuit = 0;
    g_total_men_being_attacked = 0;
    gRetreatFleeResult = 0;
    g_attack_mark_hex = g_e_hexnum;
    if (at_start) {
        KAZ_ASSERT_TEXT(g_attacking_unit_num >= 0, "g_attacking_unit_num >= 0");
        KAZ_ASSERT_TEXT(g_attacking_unit_num < gNumUnits, "g_attacking_unit_num < gNumUnits");
        g_attack_is_charge = charge_flag;
    } else {
        g_attack_is_charge = 0;
    }
    // Written after the clearing above, which would otherwise put -1 back. It is also refreshed
    // when at_start is 0.
    combat_report[0] = g_attacking_unit_num;
    write_combat_log(LOG_COMBAT_FUNC_LEAVE, "combat_rule_setup_combat_variables  (1)");
    return 0;
}

// An attacker with weapon range 0 enters the attacked hex, unless the combat was short-circuited.
// One with a longer range stays where it is and pays move points instead.
int combat_rule_move_unit_up_to_battle_hex()
{
    write_combat_log(LOG_COMBAT_FUNC_ENTER, "combat_rule_move_unit_up_to_battle_hex  (1)");
    KAZ_ASSERT_TEXT(g_attacking_unit_num >= 0, "g_attacking_unit_num >= 0");
    KAZ_ASSERT_TEXT(g_attacking_unit_num < gNumUnits, "g_attacking_unit_num < gNumUnits");
    if (is_unit_index(g_attacking_unit_num)) {
        int a = g_attacking_unit_num;
        if (weapon_range_of(a) == 0) {
            if (!g_short_circuit) {
                move_unit_up_into_battle_hex(a, g_hex_coming_from, g_e_hexnum);
                get_hex_direction(g_hex_coming_from, g_e_hexnum);
                show_volley_smoke(g_e_hexnum);
                sleep_ms(300);
            }
        } else if (WorldHexCell *cell = cell_of_hex(g_e_hexnum)) {
            UnitDataRecord *u = unit_rec(a);
            // The price depends on the terrain of the attacked hex. A remainder of 1 is dropped as
            // well as a negative one: 5 points less a cost of 4 leaves 1, which becomes 0.
            u->move_points -= terrain_effect(u, cell)->attack_cost;
            if (u->move_points == 1 || u->move_points < 0)
                u->move_points = 0;
        }
    }
    write_combat_log(LOG_COMBAT_FUNC_LEAVE, "combat_rule_move_unit_up_to_battle_hex  (1)");
    return 0;
}

// Recomputes morale from the unit's present condition, so it belongs after the steps that change
// what the formula reads, such as the history stat.
static void unit_morale_rule(int unit)
{
    KAZ_ASSERT_TEXT(unit >= 0, "var_a >= 0");
    KAZ_ASSERT_TEXT(unit < gNumUnits, "var_a < gNumUnits");
    if (is_unit_index(unit))
        unit_rec(unit)->morale = f_calculate_morale(unit);
}

// Ids 1..35 except 5 are accepted. 16 and 17 pass without a step line, and an accepted id without
// a case is only logged. The result is 0 in every case, so a caller cannot tell from it whether a
// rule did anything.
int do_combat_rule(int rule, int var_a, int var_b, int var_c, double f_var_b)
{
    (void)var_c;
    (void)f_var_b;
    write_combat_log(LOG_COMBAT_FUNC_ENTER, "do_combat_rule  (1)");
    if (rule < 1 || rule > 35 || rule == 5) {
        system_message_box("Unknow combat rule #%d", rule);
    } else if (rule != 16 && rule != 17) {
        write_combat_log(LOG_COMBAT_STEP_START, "%s", combat_rule_name(rule));
        switch (rule) {
        case CR_SETUP_VARAIBLES: combat_rule_setup_combat_variables(var_a); break;
        case CR_MOVE_UNIT_UP_TO_BATTLE_HEX: combat_rule_move_unit_up_to_battle_hex(); break;
        case CR_ANSWER_REAR_ATTACK_QUESTION:
            write_combat_log(LOG_COMBAT_FUNC_ENTER, "KAZ_combat_rule_rear_attack_question  (1)");
            write_combat_log(LOG_COMBAT_FUNC_LEAVE, "KAZ_combat_rule_rear_attack_question  (1)");
            break;
        case CR_ATTACKER_UPDATE_HISTORY_STAT:
            KAZ_ASSERT_TEXT(var_a >= 0, "var_a >= 0");
            KAZ_ASSERT_TEXT(var_a < gNumUnits, "var_a < gNumUnits");
            if (is_unit_index(var_a)) {
                // var_b is the reason handed to the history modifier. The sum is clamped at once,
                // so the stat does not stay outside its range between rules.
                unit_rec(var_a)->morale_history += KAZ_f_history_modifier(var_a, var_b, 0, 0, 0, 0);
                clamp_morale_history_combat(var_a);
            }
            break;
        case CR_ATTACKER_UPDATE_UNIT_MORALE:
        case CR_DEFENDER_UPDATE_UNIT_MORALE: unit_morale_rule(var_a); break;
        default: break;
        }
        write_combat_log(LOG_COMBAT_STEP_END, "%s", combat_rule_name(rule));
    }
    write_combat_log(LOG_COMBAT_FUNC_LEAVE, "do_combat_rule  (1)");
    return 0;
}

// Runs one rule for each defender still in the fight. The rule gets the defender as its var_a and
// a fixed 1 as var_b, while the caller's var_a moves to var_c.
int KAZ_loop_through_defenders_with_rule(int rule, int var_a, double f_var_b)
{
    write_combat_log(LOG_COMBAT_FUNC_ENTER, "KAZ_loop_through_defenders_with_rule  (1)");
    write_combat_log(LOG_COMBAT_INFO, "rule=%d, var_a=%d, f_var_b=%f", rule, var_a, f_var_b);
    // Set-up fills slots 0 and 1 only, so the count is cut to 2 before it is used as a loop limit.
    int n = gAttack.num_defenders;
    if (n > 2)
        n = 2;
    for (int i = 0; i < n; i++) {
        if (gAttack.defender_out[i])
            continue;
        write_combat_log(LOG_COMBAT_INFO, "Ctr = %d, temp=%d, g_e_arrx=%d, g_e_arry=%d", 0, gAttack.num_defenders,
                         g_e_arrx, g_e_arry);
        // A defender already removed from the table has no record to work on.
        if (!is_unit_index(gAttack.defender_num[i]))
            continue;
        // EnemyUnit is a shared global and keeps the last defender handled after the loop ends.
        EnemyUnit = gAttack.defender_num[i];
        write_combat_log(LOG_COMBAT_INFO, "EnemyUnit Unit Num = %d", EnemyUnit);
        do_combat_rule(rule, EnemyUnit, 1, var_a, f_var_b);
    }
    write_combat_log(LOG_COMBAT_FUNC_LEAVE, "KAZ_loop_through_defenders_with_rule  (1)");
    return 0;
}
