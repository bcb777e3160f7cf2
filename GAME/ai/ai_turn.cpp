// The computer opponent's frame: the set-up of a computer phase and the step
// driver that carries out one queued order per idle step.
#include "ai/ai_turn.h"

#include <cstring>

#include "ai/ai_board.h"
#include "ai/ai_execute.h"
#include "ai/ai_flood.h"
#include "ai/ai_log.h"
#include "ai/ai_orders.h"
#include "ai/ai_strategy.h"
#include "ai/ai_units.h"
#include "modem/modem_game.h"
#include "screens/unit_panels.h"
#include "shell/sound.h"

int ai_ending_turn;
int ai_last_refusal_code = -1;
int ai_setup_count;
static int s_hex_busy;
// The phase the list was planned for (turn * 4 + part * 2 + side), -1 none.
static int s_planned_phase = -1;

void ai_forget_plan()
{
    s_planned_phase = -1;
    ai_board_planned_turn = -1;
}

static int phase_key() { return CurrentTurn * 4 + CurrentPart * 2 + (CurrentPlayer == 1 ? 1 : 0); }
static int s_board_busy;

int ai_may_act()
{
    return !modem_game && AutoPlay >= 1;
}

void save_ai_unit_movement(int unit)
{
    if (ai_saved_movement != -1 || !ai_unit_index(unit))
        return;
    gAiTrialUnit = unit;
    ai_saved_movement = gUnitDataTable[unit].move_points;
}

void restore_ai_unit_movement(int unit)
{
    if (!AutoPlay || modem_game || ai_ending_turn || ai_saved_movement == -1)
        return;
    if (ai_unit_index(unit) && unit == gAiTrialUnit)
        gUnitDataTable[unit].move_points = ai_saved_movement;
    ai_saved_movement = -1;
}

// The side's units that can act and are in no group (at most 1280).
static int ungrouped_units(int side, int *out)
{
    int n = 0;
    for (int u = 0; u < gNumUnits && n < AI_UNGROUPED_ROOM; u++)
        if (unit_can_act(side, u) && find_group_of_unit(u, 0) == 0)
            out[n++] = u;
    return n;
}

static void plan_ai_groups(int side)
{
    CalculateGlobalStrategy(side);
    static int units[AI_UNGROUPED_ROOM];
    int n = ungrouped_units(side, units);
    form_ai_groups(n, units);
    sort_ai_groups(1);
    for (int g = 1; g < MAX_AI_GROUPS; g++) {
        if (!ai_groups[g].active || ai_groups[g].nouig <= 0)
            continue;
        AssignGroupOrders(g);
        set_defensive_variants(g);
        set_attack_target(g);
    }
    sort_ai_groups(2);
}

void setup_ai_turn()
{
    if (!ai_may_act())
        return;
    write_ai_log(LOG_AI_TRACE, "Setting up AI for player=(%d), turn=(%d)", CurrentPlayer, CurrentTurn);
    ai_setup_count++;
    s_planned_phase = phase_key();
    ai_flood_new_plan();
    num_of_ai_orders = 0;
    current_ai_order_num = 0;
    ai_phase_count_a = 0;
    ai_phase_count_b = 0;
    // A trial left open by the last phase must not block this one's.
    ai_saved_movement = -1;
    show_opponent_status_text(491);
    int side = CurrentPlayer == 1 ? 1 : 0;
    ai_groups = ai_group_table(side);
    ai_groups[0].go = 1;
    ai_groups[0].active = 1;
    for (int g = 1; g < MAX_AI_GROUPS; g++)
        ai_groups[g].oatt = 0;
    plan_ai_groups(side);
    log_ai_groups();
    units_to_ai_orders();
    append_ai_end_marker(0, 0, 0);
    for (int i = 0; i < num_of_ai_orders; i++)
        log_ai_order(LOG_AI_FUTURE_ORDER, &ai_orders[i]);
}

void start_ai_turn()
{
    if (!is_ai_turn())
        return;
    // The hex-world plan is made by the computer's next idle step, so that
    // the end of the last phase and the planning are two steps.
    if (HexWorldMode) {
        if (ai_may_act())
            ai_forget_plan();
    } else if (ai_may_act()) {
        // In a modem game the peer plays the other side.
        setup_ai_turn_board();
    }
}

void end_ai_turn()
{
    if (is_ai_turn())
        write_ai_log(LOG_AI_TRACE, "End of AI turn for player=(%d), turn=(%d)", CurrentPlayer, CurrentTurn);
}

int ai_do_one_order()
{
    if (!ai_may_act())
        return 0;
    if (s_hex_busy) {
        music_refill();
        return 1;
    }
    s_hex_busy = 1;
    // A computer phase that nobody planned is planned by its first step.
    if (s_planned_phase != phase_key()) {
        setup_ai_turn();
        s_hex_busy = 0;
        return 1;
    }
    ai_flood_map_changed();
    AiOrderRecord *o = get_next_ai_order();
    if (o) {
        show_opponent_status_text(493);
        int plan = ai_setup_count;
        prepare_ai_order(o);
        music_refill();
        if (plan == ai_setup_count)
            process_ai_order(o);
        music_refill();
        if (plan == ai_setup_count)
            finish_ai_order(o);
        music_refill();
    }
    s_hex_busy = 0;
    return 1;
}

static int board_step()
{
    if (!ai_may_act())
        return 1;
    if (s_board_busy) {
        music_refill();
        return 1;
    }
    s_board_busy = 1;
    // A computer turn that nobody planned (a loaded game) is planned by its
    // first step.
    if (ai_board_planned_turn != ai_board_turn_key()) {
        setup_ai_turn_board();
        s_board_busy = 0;
        return 1;
    }
    AiOrderRecord *o = get_next_ai_order_board();
    if (o) {
        int plan = ai_setup_count;
        prepare_ai_order_board(o);
        music_refill();
        if (plan == ai_setup_count)
            process_ai_order_board(o);
        music_refill();
        if (plan == ai_setup_count)
            finish_ai_order_board(o);
        music_refill();
    }
    s_board_busy = 0;
    return 1;
}

int do_ai_turn()
{
    if (!AutoPlay)
        return 0;
    if (HexWorldMode)
        ai_do_one_order();
    else
        board_step();
    return 1;
}

void free_ai_groups()
{
    for (int s = 0; s < 2; s++) {
        ai_groups = ai_group_table(s);
        for (int g = 0; g < MAX_AI_GROUPS; g++)
            free_ai_group(g);
    }
    ai_groups = nullptr;
}
