// Combat globals and accessors. The board combat driver itself is not built
// yet: its entry points refuse nothing and resolve nothing.
#include "board/combat_state.h"

#include "board/combat_log.h"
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
    write_combat_log(LOG_COMBAT_FUNC_ENTER, "show_combat_error_message  (1)");
    trace_log(LOG_TRACE, "combat refusal %d", code);
    write_combat_log(LOG_COMBAT_FUNC_LEAVE, "show_combat_error_message  (1)");
}

int do_the_combat_board(int, int, int)
{
    write_combat_log(LOG_COMBAT_NOT_IMPLEMENTED, "do_the_combat (1)");
    return 0;
}
