// Stand-in: the attack initiation of the map click and the charge button of
// the unit panels, as the computer opponent uses them. The file goes when
// the screens define them.
#include "ai/ai_rules_standins.h"

#include "ai/ai_units.h"
#include "board/combat_state.h"
#include "rules/attack_orders.h"
#include "rules/move_area.h"
#include "rules/order_bus.h"
#include "shell/game_messages.h"
#include "shell/message_texts.h"

// Turns an attack by CurrentUnit into posted orders. A unit with range 2 or more passes the ranged
// check and posts a single attack order; any other passes the melee check, which supplies the
// approach path, and may post a move and a formation change before the attack. A refused attack is
// reported and posts nothing. The charge button flips charge_flag, which decides the form of the
// melee attack.
void post_attack_order(int target_hex)
{
    int u = CurrentUnit;
    if (!ai_on_map(u))
        return;
    int hex = target_hex;
    if (ai_range(u) >= 2) {
        // Cleared before the check so that these choices do not carry over from an earlier attack.
        g_withdraw_artillery = g_artillery_duel = g_fire_at_both = g_sighted_weapon = 0;
        int reason = check_ranged_attack(u, &hex);
        if (reason != 0) {
            show_attack_refusal(reason);
            return;
        }
        post_order(build_attack_order(u, hex, 0, g_artillery_duel, g_fire_at_both, g_withdraw_artillery,
                                      g_sighted_weapon, g_shot_on_target, 0));
        return;
    }
    static int path[MOVE_PATH_ROOM];
    int steps = 0, cost = 0;
    int reason = check_melee_attack(u, hex, &steps, path, &cost);
    // This is the one refusal the player can override: the answer 6 (Yes) clears the reason and
    // the attack goes on.
    if (reason == ATTACK_NO_FALL_BACK &&
        game_message(101, 3, 4, message_text(383), "%s", message_text(9)) == 6)
        reason = 0;
    if (reason != 0) {
        show_attack_refusal(reason);
        return;
    }
    // The move ends one entry before path[steps - 1]: with 5 steps it goes to path[3]. With 2
    // steps or fewer no move is posted.
    if (steps > 2)
        post_order(build_move_order(u, path[steps - 2], 0, 1));
    if (ai_class(u) != 5 && gUnitDataTable[u].formation != 1 && ai_type_has_formations(u))
        post_order(build_formation_order(u, 1));
    if (ai_range(u) == 1)
        post_order(build_attack_order(u, hex, 1, 0, g_fire_at_both, 0, 0, 0, 0));
    else if (charge_flag)
        post_order(build_attack_order(u, hex, 3, 0, 0, 0, 0, 0, cost));
    else
        post_order(build_attack_order(u, hex, 2, 0, 0, 0, 0, 0, 0));
}

void press_charge_button(HWND, int, int, int)
{
    int u = CurrentUnit;
    if (ai_on_map(u) && gUnitDataTable[u].state != 2)
        charge_flag = !charge_flag;
}
