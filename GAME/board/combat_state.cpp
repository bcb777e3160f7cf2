// Combat globals and accessors shared by both battle models, and the
// refusal texts of the board attack test.
#include "board/combat_state.h"

#include "board/combat_log.h"
#include "board/retreat_hexes.h"
#include "shell/game_messages.h"
#include "shell/trace_log.h"

// Holds the state that the combat rules share, together with a few getters and the notices shown
// when an attack is refused. The rules write most of these globals directly, and the set-up rule
// resets many of them for each combat. Unit and hex globals that start at -1 mean none, because 0
// is a valid unit number.
int g_attacking_unit_num = -1;
int g_hex_coming_from = -1;
int g_target_hex = -1;
int g_total_men_being_attacked;
int g_unit_charging;
int g_rear_attack;
int g_morale_check_unit = -1;
int g_fixed_random;
// While this is 0, board_combat_clip adds no clips.
int combat_in_progress;
int g_e_hexnum = -1;
int g_e_arrx = -1;
int g_e_arry = -1;
// Set when infantry cannot take its attack formation, and cleared by the set-up.
int g_short_circuit;
int g_artillery_duel;
int g_attacker_type;
// The board set-up does not write this one, unlike g_hex_coming_from; the battery's retreat search
// is given it as the attacker's place.
int g_attacker_start_hex = -1;
int g_num_defenders;
int g_target_whole_hex;
int g_target_artillery;
int g_target_other_units;
int g_case_num;
int g_attack_direction;
// Both fire powers hold undivided formula results, while the fire figures in the report are
// divided by 100.
int g_attacker_fire_power;
int g_defender_fire_power;
int g_casualties_attacker;
int g_casualties_defender;
double g_pct_casualties_attacker;
double g_pct_casualties_defender;
int g_defender_men_now;
int g_defender_men_before;
int g_morale_result;
int g_quit_result;
int g_artillery_withdrawn;
int g_duel_battery;
int g_fire_at_battery_only;
int g_attacker_lost;
int g_morale_boost_used;
int g_defender_loss_by_men;

int get_hex_coming_from() { return g_hex_coming_from; }

// Logs its enter and leave lines as a pair, so the log depth is the same after the call as before
// it.
int a_rear_attack()
{
    write_combat_log(LOG_COMBAT_FUNC_ENTER, "a_rear_attack (1)");
    write_combat_log(LOG_COMBAT_FUNC_LEAVE, "a_rear_attack (1)  rv=%d", g_rear_attack);
    return g_rear_attack;
}

int is_attacking_unit_charging()
{
    write_combat_log(LOG_COMBAT_FUNC_ENTER, "is_attacking_unit_charging  (1)");
    write_combat_log(LOG_COMBAT_FUNC_LEAVE, "is_attacking_unit_charging  (1)  rv=%d", g_unit_charging);
    return g_unit_charging;
}

int get_num_of_men_being_attacked()
{
    write_combat_log(LOG_COMBAT_FUNC_ENTER, "get_num_of_men_being_attacked  (1)");
    write_combat_log(LOG_COMBAT_FUNC_LEAVE, "get_num_of_men_being_attacked  (1)  rv=%d",
                     g_total_men_being_attacked);
    return g_total_men_being_attacked;
}

int get_morale_check_unit() { return g_morale_check_unit; }
int is_combat_in_progress() { return combat_in_progress; }

void show_combat_error_message(int code)
{
    struct Refusal {
        int id;
        const char *header;
        const char *text;
    };
    // The refusal code is the row index, so the order of the rows matters. Rows 0 and 5 have no
    // text and show nothing.
    static const Refusal refusals[10] = {
        {0, nullptr, nullptr},
        {114, "WARNING",
         "Sir, there is no chance of attacking that enemy.\nTime is too short, they are too far away,\n"
         "and the countryside is unforgiving."},
        {117, "NOTICE", "This unit is so beat up, they\n wouldn't attack a chicken coop."},
        {102, "NOTICE", "What shall we do, stone them?\nWe have no cartridges!"},
        {102, "NOTICE", "We have no place to fall back to.\nRally 'round the flag, boys!"},
        {0, nullptr, nullptr},
        {102, "NOTICE",
         "Sir, cartridges are too low to last through a charge.\nIf we go in in line,\n"
         "we can get off one more good volley."},
        {102, "NOTICE",
         "Sir, these lads might have \ncharged for you earlier today,\nbut they are losing heart.\n"
         "Try again when the Army's morale is higher."},
        {102, "NOTICE",
         "Sir, these boys have seen enough for today.\nThey's a-headin' home.\n"
         "Give 'em some room to run,\nand maybe they come 'round on they own."},
        {102, "NOTICE",
         "Sir, we cannot engage the enemy in this formation.\n"
         "Form the men up proper, and watch what they can do."},
    };
    write_combat_log(LOG_COMBAT_FUNC_ENTER, "show_combat_error_message  (1)");
    // Traced before the code can be changed below, so the log keeps the code that was passed in.
    trace_log(LOG_TRACE, "combat refusal %d", code);
    // Code 4 is shown only while a retreat search has run.
    if (code == 4 && g_retreat_hex == -1)
        code = 0;
    // The range is tested before the table is read, so an unknown code is silently ignored. A code
    // 4 turned into 0 lands on the empty row. The text goes through "%s" so that it is not itself
    // read as a format.
    if (code >= 0 && code < 10 && refusals[code].text)
        game_message(refusals[code].id, 3, 0, refusals[code].header, "%s", refusals[code].text);
    write_combat_log(LOG_COMBAT_FUNC_LEAVE, "show_combat_error_message  (1)");
}

