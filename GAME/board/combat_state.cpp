// Combat globals and accessors. The board combat driver itself is not built
// yet: its entry points refuse nothing and resolve nothing; a refusal that
// is passed in is shown with its text.
#include "board/combat_state.h"

#include "board/combat_log.h"
#include "shell/game_messages.h"
#include "shell/trace_log.h"

int g_attacking_unit_num = -1;
int g_hex_coming_from = -1;
int g_target_hex = -1;
int g_total_men_being_attacked;
int g_unit_charging;
int g_rear_attack;
int g_morale_check_unit = -1;
int g_fixed_random;
int combat_in_progress;

int get_hex_coming_from() { return g_hex_coming_from; }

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

int can_we_attack_this_hex(int, int, int num_steps, const int *steps)
{
    if (num_steps >= 2)
        g_hex_coming_from = steps[num_steps - 2];
    return 0;
}

void show_combat_error_message(int code)
{
    struct Refusal {
        int id;
        const char *header;
        const char *text;
    };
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
    trace_log(LOG_TRACE, "combat refusal %d", code);
    if (code >= 0 && code < 10 && refusals[code].text)
        game_message(refusals[code].id, 3, 0, refusals[code].header, "%s", refusals[code].text);
    write_combat_log(LOG_COMBAT_FUNC_LEAVE, "show_combat_error_message  (1)");
}

int do_the_combat_board(int, int, int)
{
    write_combat_log(LOG_COMBAT_NOT_IMPLEMENTED, "do_the_combat (1)");
    return 0;
}
