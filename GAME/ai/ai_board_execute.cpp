// The board-model executor of the computer opponent's orders: take, prepare,
// process and finish one order per step. Moves, fights and selections go
// through the board's clicks on the hexes of the current order; dig-in,
// rest and formation changes through the board's own routines.
#include <cstring>

#include "ai/ai_board.h"
#include "ai/ai_log.h"
#include "ai/ai_orders.h"
#include "ai/ai_turn.h"
#include "board/board_tables.h"
#include "board/fire_power_formulas.h"
#include "board/formation_rest.h"
#include "board/morale_formulas.h"
#include "board/move_area.h"
#include "board/moveable_units.h"
#include "board/spotting.h"
#include "board/turn_sequence.h"
#include "board/unit_placement.h"
#include "screens/board_map_clicks.h"
#include "screens/map_view.h"
#include "screens/screen_windows.h"
#include "screens/unit_panels.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/sound.h"

// Runs one order at a time through get, prepare, process and finish, in that order. Moves and
// fights are carried out already during prepare, which sends changed copies of the order through
// process_ai_order_board and then reduces the order itself to nothing or a formation change. This
// pointer tells the click routines which order's hexes to use, so it has to be set before each
// click. The results go back to the planner as mark bits on the units, and the end marker asks the
// planner for another pass before the turn may end.
AiOrderRecord *global_current_ai_order;

static bool unit_ok(int u) { return u >= 0 && u < NumOfUnitsOnBoard; }
static BoardUnitRecord &bu(int u) { return s_unit_data[u]; }

AiOrderRecord *get_next_ai_order_board()
{
    global_current_ai_order = nullptr;
    // A list without its closing marker gets one instead of a fatal check;
    // a full list gives its last slot to the marker.
    if (current_ai_order_num >= num_of_ai_orders && num_of_ai_orders >= 0) {
        write_ai_log(LOG_AI_TRACE, "board order list had no end marker");
        if (!append_ai_end_marker(0, 0, 0)) {
            AiOrderRecord &m = ai_orders[MAX_AI_ORDERS - 1];
            memset(&m, 0, sizeof m);
            m.order = AI_ORD_END_TURN;
            num_of_ai_orders = MAX_AI_ORDERS;
        }
        // Null is returned on this call although the marker now exists. The index points at the
        // marker, so the next call hands it out.
        current_ai_order_num = num_of_ai_orders - 1;
        return nullptr;
    }
    if (current_ai_order_num < 0 || current_ai_order_num >= num_of_ai_orders)
        return nullptr;
    log_ai_order(LOG_AI_GOT_ORDER, &ai_orders[current_ai_order_num]);
    return &ai_orders[current_ai_order_num];
}

// Processes a changed copy of the order (logged as a modified order).
static void process_copy(const AiOrderRecord *o, int code, int target)
{
    AiOrderRecord copy = *o;
    copy.order = code;
    copy.ah = target;
    log_ai_order(LOG_AI_MODIFIED_ORDER, &copy);
    // Processing sets the global pointer to the local copy, which is gone once this function
    // returns, so the earlier pointer has to be put back.
    AiOrderRecord *was = global_current_ai_order;
    process_ai_order_board(&copy);
    global_current_ai_order = was;
}

int select_for_order_board(const AiOrderRecord *o, int target)
{
    int u = o->unit_num;
    if (!is_this_unit_selectable(CurrentPlayer, u))
        return -1;
    process_copy(o, AI_ORD_SELECT_UNIT, target);
    // One click on a stack of two picks its first unit. When the order is for the second,
    // CurrentUnit differs and the same click again reaches it.
    if (CurrentUnit != u)
        process_copy(o, AI_ORD_SELECT_UNIT, target);
    return CurrentUnit == u ? target : -1;
}

static void not_current_notice(int u)
{
    // Logged, not shown: a box would stop the computer's turn.
    if (CurrentUnit != u)
        write_ai_log(LOG_AI_TRACE, "Unit is not in hex 1");
}

// A formation cost of zero in the terrain table means this unit class may not change formation
// there. A unit off the board gets 0 as well.
static int formation_allowed_here(int u)
{
    const BoardUnitRecord &r = bu(u);
    if (!is_board_hexnum(r.hexnum))
        return 0;
    return terrain_class_value(world_map[r.arrx][r.arry].terrain, TERR_FORMATION_COST, get_unit_class_board(u)) != 0;
}

// The planner reads these bits later: update_board_group_states moves a unit with 2 or 4 to
// another list, and queue_ai_order_board turns the orders of a unit with 8 into digging in.
static void mark(int u, int bits) { set_unit_spotted_bits(bits, u); }

// Called after a fight that left the unit short of its target hex. It tries the neighbours in list
// order and moves towards the first that is unmarked and may be entered, not the best one.
static void dance(const AiOrderRecord *o, int u)
{
    write_ai_log(LOG_AI_TRACE, "Just fought about to dance ");
    int list[6];
    int n = board_neighbour_hexes(bu(u).hexnum, list);
    write_ai_log(LOG_AI_TRACE, "dance 1 (num of = %d)", n);
    int here_cost = hex_move_cost_for_class(bu(u).arrx, bu(u).arry, get_unit_class_board(u));
    for (int i = 0; i < n; i++) {
        write_ai_log(LOG_AI_TRACE, "Checking hex %d", list[i]);
        const BoardHexCell *c = board_cell_of_hex(list[i]);
        if (!c || c->mark != 0 || can_unit_enter_hex(u, list[i]) != 1 || here_cost > bu(u).move_left)
            continue;
        write_ai_log(LOG_AI_TRACE, "ok to enter hex %d", list[i]);
        process_copy(o, AI_ORD_MOVE_UNIT, list[i]);
        // plan_next_board_pass passes over its third marker only when this count is at least 1. It
        // rises once the move has been tried, whether or not the unit got there.
        if (o->order == AI_ORD_FORCED_FIGHT)
            ai_phase_count_b++;
        break;
    }
}

// Moves and fights (codes 2, 3, 6, 7, 75 and 76).
static void prepare_move_or_fight(AiOrderRecord *o)
{
    // The work goes in stages: find the target t, decide on a formation change w, select the unit,
    // check the target again for moves, click, and mark the outcome. A negative t ends it early,
    // and bit 4 tells the planner that no target was found.
    int u = o->unit_num;
    int code = o->order;
    int side = bu(u).player;
    int t = o->ah;
    if (code == AI_ORD_GET_IN_LINE) {
        t = board_line_hex(o);
    } else if (code == AI_ORD_FIGHT || code == AI_ORD_FORCED_FIGHT) {
        // A unit that fought this turn is not sent into a second fight.
        if (bu(u).status & US_ATTACKED)
            return;
        t = board_fight_target(o);
        if (t < 0)
            mark(u, 4);
        if (bu(u).unit_type == UNIT_TYPE_ARTILLERY && t >= 0 && board_hex_held_by_enemy(side, t) &&
            !artillery_can_fire_at_hex(u, t)) {
            // A gun without a line of fire looks for another target. Forced fights are queued with
            // ah -1, so when there is none t becomes -1, the unit gets mark 4 and the order ends
            // below. With a real ah, the fight turns into a move towards that hex.
            int a = board_artillery_target(u, t);
            if (a < 0) {
                t = o->ah;
                if (t == -1)
                    mark(u, 4);
            } else {
                t = a;
            }
            if (a < 0 || !board_hex_held_by_enemy(side, t)) {
                o->ah = t;
                o->order = code = AI_ORD_MOVE_UNIT;
            }
        }
    } else if (code == AI_ORD_GET_IN_GROUP) {
        // A unit that already stands on the group's hex counts as arrived. Otherwise it heads for
        // a hex it may enter beside that one, which leaves room for the rest of the group.
        if (bu(u).hexnum == o->ah) {
            mark(u, 2);
            return;
        }
        t = board_retreat_hex_toward(u, o->ah, 0);
        if (t < 0)
            mark(u, 4);
    }
    if (t >= 0 && bu(u).hexnum == t) {
        mark(u, 2);
        return;
    }
    if (t < 0)
        return;
    bool fight = code == AI_ORD_FIGHT || code == AI_ORD_FORCED_FIGHT;
    // Formation 0 has to be left before a fight, while other orders ask the general test.
    int w = fight ? bu(u).formation == 0 : wants_formation_change_board(u, 0);
    if (bu(u).unit_type == UNIT_TYPE_SPECIALIST)
        w = 0;
    // A move onto an enemy-held hex follows the rule for fights, and other moves of artillery want
    // formation 0. A gun in formation 1 therefore changes before going to an empty hex, but not
    // before going to one the enemy holds.
    if (code == AI_ORD_MOVE_UNIT || code == AI_ORD_GOTO_HIGH_POINT) {
        if (code == AI_ORD_MOVE_UNIT && board_hex_held_by_enemy(side, o->ah))
            w = bu(u).formation == 0;
        else if (bu(u).unit_type == UNIT_TYPE_ARTILLERY)
            w = bu(u).formation != 0;
    }
    if (bu(u).unit_type == UNIT_TYPE_ARTILLERY && !formation_allowed_here(u))
        w = 0;
    // The first order of the list selects again even when CurrentUnit already matches.
    if (CurrentUnit != u || current_ai_order_num == 0) {
        if (!w)
            save_ai_unit_movement_board(u);
        t = select_for_order_board(o, t);
        if (!w)
            restore_ai_unit_movement_board(u);
        not_current_notice(u);
    }
    if (w) {
        restore_ai_unit_movement_board(u);
        process_copy(o, AI_ORD_CHANGE_FORMATION, o->sh);
        save_ai_unit_movement_board(u);
        // The unit is selected again after the change, and t becomes -1 if it did not become
        // current.
        t = select_for_order_board(o, t);
        restore_ai_unit_movement_board(u);
        not_current_notice(u);
    }
    if (code == AI_ORD_MOVE_UNIT || code == AI_ORD_GOTO_HIGH_POINT) {
        save_ai_unit_movement_board(u);
        // A destination the unit may not enter is replaced by a valid hex next to it. Without one,
        // t is -1, the unit gets mark 4 and no click is made.
        if (is_valid_board_hex(o->ah) && can_unit_enter_hex(u, o->ah) != 1) {
            t = board_retreat_hex_toward(u, o->ah, 1);
            if (t < 0)
                mark(u, 4);
        }
        restore_ai_unit_movement_board(u);
    }
    if (t == -1)
        return;
    save_ai_unit_movement_board(u);
    if (fight) {
        if (bu(u).unit_type != UNIT_TYPE_ARTILLERY && f_ok_to_charge_morale(u, t, bu(u).hexnum)) {
            const AiGroupRecord *g =
                ai_groups && o->ptr_to_group > 0 && o->ptr_to_group < MAX_AI_GROUPS ? &ai_groups[o->ptr_to_group] : nullptr;
            int tu = g ? g->target_unit : -1;
            // The charge button is pressed only when attack power is more than one and a half
            // times the defence of the group's target unit. With a defence of 100, an attack of
            // 160 gives 16000 against 15000 and charges, while 150 does not. An order without a
            // valid group never charges.
            if (unit_ok(tu) &&
                100 * fire_power_attack_calc_board(u, 1, bu(u).hexnum, t) > 150 * fire_power_defend_calc_board(tu)) {
                if (side == 0)
                    press_charge_button(hwndUnit1, 3, 861, 0);
                else
                    press_charge_button(hwndUnit2, 7, 862, 0);
            }
        }
        center_view_on_hex(t);
    }
    process_copy(o, AI_ORD_MOVE_UNIT, t);
    // After refusal 114 the move is tried once more, on a hex beside the target that the unit may
    // enter.
    if (ai_last_refusal_code == 114 && unit_ok(u)) {
        int t2 = board_retreat_hex_toward(u, t, 1);
        if (t2 >= 0) {
            save_ai_unit_movement_board(u);
            process_copy(o, AI_ORD_MOVE_UNIT, t2);
            restore_ai_unit_movement_board(u);
        }
    }
    restore_ai_unit_movement_board(u);
    // An ordinary fight that took the hex counts as arrived, but a forced one gets no mark. A unit
    // other than artillery that fought without taking the hex and is still current steps aside
    // through dance.
    if (fight) {
        if (bu(u).hexnum == t) {
            if (code != AI_ORD_FORCED_FIGHT)
                mark(u, 2);
        } else if ((bu(u).status & US_ATTACKED) && CurrentUnit == u && bu(u).unit_type != UNIT_TYPE_ARTILLERY) {
            dance(o, u);
        }
    } else if (bu(u).hexnum == t) {
        mark(u, 2);
    }
    // After refusal 117 the unit falls back. Mark 8 then makes its later orders dig-ins until its
    // ratings have recovered, see queue_ai_order_board.
    if (ai_last_refusal_code == 117) {
        int h = board_retreat_when_too_weak(u);
        write_ai_log(LOG_AI_TRACE, "Ai unit %d in hexnum %d is too weak to attack now retreating to hex %d", u,
                     bu(u).hexnum, h);
        if (h >= 0) {
            process_copy(o, AI_ORD_MOVE_UNIT, h);
            mark(u, 8);
        }
    }
}

static bool is_move_or_fight(int c)
{
    return c == AI_ORD_GET_IN_LINE || c == AI_ORD_MOVE_UNIT || c == AI_ORD_FIGHT || c == AI_ORD_FORCED_FIGHT ||
           c == AI_ORD_GOTO_HIGH_POINT || c == AI_ORD_GET_IN_GROUP;
}

// On return o->order holds only what process_ai_order_board still has to do, so the queued record
// is changed on purpose and must not be prepared twice.
void prepare_ai_order_board(AiOrderRecord *o)
{
    // The codes 113, 114 and 117 tested further on must come from this order's clicks, not from an
    // earlier order.
    ai_last_refusal_code = -1;
    int u = o->unit_num;
    int code = o->order;
    if (code == AI_ORD_END_TURN) {
        // When the planner has queued more orders, this marker is neutralised and the list runs on
        // to the next one.
        if (plan_next_board_pass()) {
            o->order = AI_ORD_DO_NOTHING;
            return;
        }
        log_unit_movement_board();
        // The flag goes for both sides' units. It has to last until here, because it keeps units
        // that have fought out of the forced fights of a further pass.
        for (int k = 0; k < NumOfUnitsOnBoard; k++)
            clear_unit_status_bits(US_ATTACKED, k);
        return;
    }
    // A unit that left the list of units that may act (it dug in or rested)
    // is done for the half-turn: a move would find no list entry for it.
    if (!unit_ok(u) || !is_this_unit_selectable(CurrentPlayer, u) || find_moveable_list_entry(u, 0) < 0) {
        write_ai_log(LOG_AI_TRACE, "Skipping non selectable unit %d", u);
        o->order = AI_ORD_DO_NOTHING;
        return;
    }
    // Rallying replaces whatever was ordered, since a fleeing unit is refused both moves and
    // attacks.
    if (bu(u).status & US_FLEEING)
        o->order = code = AI_ORD_RALLY;
    if (is_move_or_fight(code)) {
        prepare_move_or_fight(o);
        // The move or fight is already done, so only a formation change, under the strict test,
        // may be left for processing.
        o->order = wants_formation_change_board(u, 1) ? AI_ORD_CHANGE_FORMATION : AI_ORD_DO_NOTHING;
        return;
    }
    switch (code) {
    case AI_ORD_DIG_IN:
        if (!(bu(u).status & US_DUG_IN) && is_this_unit_selectable(CurrentPlayer, u)) {
            select_for_order_board(o, o->sh);
            process_copy(o, AI_ORD_DIG_IN, o->sh);
            // Refusal 113 is answered by changing formation and digging in a second time. A unit
            // that was dug in from the start rests instead.
            if (ai_last_refusal_code == 113) {
                process_copy(o, AI_ORD_CHANGE_FORMATION, o->sh);
                process_copy(o, AI_ORD_DIG_IN, o->sh);
            }
        } else if (bu(u).status & US_DUG_IN) {
            process_copy(o, AI_ORD_REST_UNIT, o->sh);
        }
        if (bu(u).status & US_DUG_IN)
            mark(u, 2);
        // Everything was done through copies above, so processing must not dig in again.
        o->order = AI_ORD_DO_NOTHING;
        break;
    case AI_ORD_REST_UNIT:
    case AI_ORD_RALLY:
    case AI_ORD_CHANGE_FORMATION:
        if (code == AI_ORD_CHANGE_FORMATION && bu(u).unit_type == UNIT_TYPE_SPECIALIST) {
            o->order = AI_ORD_DO_NOTHING;
            break;
        }
        // These three orders keep their code. Only the selection happens here, and
        // process_ai_order_board does the rest.
        if (CurrentUnit != u) {
            select_for_order_board(o, o->ah);
            not_current_notice(u);
        }
        break;
    default:
        break;
    }
}

static void click_move_or_attack(AiOrderRecord *o, int u)
{
    if (bu(u).move_left <= 0)
        return;
    const BoardHexCell *c = board_cell_of_hex(o->ah);
    if (!c)
        return;
    int f = c->num_units_stacked > 0 ? c->unit_num[0] : -1;
    bool own = unit_ok(f) && bu(f).player == bu(u).player;
    // Only a hex held by the unit's own side is tested for entry. An enemy or empty hex goes
    // straight to the click, which makes its own checks.
    if (!own || can_unit_enter_hex(u, o->ah) == 1) {
        left_click_in_hex_board();
        restore_ai_unit_movement_board(u);
    }
    check_board_stacking();
}

// Whether an order other than a marker follows the current one: a marker
// re-queued behind markers only would never end the turn.
static bool orders_follow_marker()
{
    for (int i = current_ai_order_num + 1; i < num_of_ai_orders; i++)
        if (ai_orders[i].order != AI_ORD_END_TURN)
            return true;
    return false;
}

void process_ai_order_board(AiOrderRecord *o)
{
    global_current_ai_order = o;
    log_ai_order(LOG_AI_PROCESSING_ORDER, o);
    int u = o->unit_num;
    bool unit = unit_ok(u);
    switch (o->order) {
    case AI_ORD_DO_NOTHING:
        break;
    case AI_ORD_GET_IN_LINE:
    case AI_ORD_GOTO_HIGH_POINT:
        // Logged, not shown: a box would stop the computer's turn.
        write_ai_log(LOG_AI_TRACE, "Should never get here with this message order_type=(%d)", o->order);
        break;
    case AI_ORD_DIG_IN:
        if (unit)
            dig_in_or_rest_board(u, US_DUG_IN, 1041);
        break;
    case AI_ORD_REST_UNIT:
        if (unit)
            dig_in_or_rest_board(u, US_RESTED, 1041);
        break;
    case AI_ORD_FIGHT:
    case AI_ORD_FORCED_FIGHT:
        // Fights coming from prepare_move_or_fight arrive as move orders and do not pass this
        // test, which is why that function checks the flag itself.
        if (unit && !(bu(u).status & US_ATTACKED))
            click_move_or_attack(o, u);
        break;
    case AI_ORD_MOVE_UNIT:
    case AI_ORD_GET_IN_GROUP:
        if (unit)
            click_move_or_attack(o, u);
        break;
    case AI_ORD_CHARGE:
    case AI_ORD_RALLY:
        if (CurrentPlayer == 0)
            press_charge_button(hwndUnit1, 3, 861, 0);
        else
            press_charge_button(hwndUnit2, 7, 862, 0);
        break;
    case AI_ORD_CHANGE_FORMATION:
        if (unit && formation_allowed_here(u))
            change_formation_board(u, 1, 0);
        break;
    case AI_ORD_END_TURN:
        // Orders can still follow a marker that was not passed over, for example when the third
        // pass queued fights but no unit had danced. A new marker then goes behind them, and the
        // turn ends only once nothing but markers is left.
        if (orders_follow_marker()) {
            int sh = unit && is_board_hexnum(bu(u).hexnum) ? bu(u).hexnum : o->sh;
            append_ai_end_marker(unit ? u : 0, sh, o->ptr_to_group);
        } else {
            // The flag is up just while end_turn_board runs.
            ai_ending_turn = 1;
            end_turn_board(1041);
            ai_ending_turn = 0;
        }
        break;
    case AI_ORD_SELECT_UNIT:
        music_refill();
        right_click_in_hex_board();
        music_refill();
        break;
    default:
        // Logged, not shown: a box would stop the computer's turn.
        write_ai_log(LOG_AI_TRACE, "Got unknown ai order of (%d)", o->order);
        break;
    }
}

void finish_ai_order_board(AiOrderRecord *)
{
    global_current_ai_order = nullptr;
    if (current_ai_order_num >= 0 && current_ai_order_num < num_of_ai_orders)
        log_ai_order(LOG_AI_DONE_WITH_ORDER, &ai_orders[current_ai_order_num]);
    // The index moves on whatever the outcome, so a refused order is not repeated. Once it passes
    // the end of the list, get_next_ai_order_board adds a marker.
    current_ai_order_num++;
}
