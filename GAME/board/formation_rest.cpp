// Board formation change, dig in and rest.
#include "board/formation_rest.h"

#include <cstdio>

#include "board/board_outside.h"
#include "board/board_tables.h"
#include "board/combat_helpers.h"
#include "board/combat_state.h"
#include "board/health_formulas.h"
#include "board/leader_wounds.h"
#include "board/morale_formulas.h"
#include "board/move_area.h"
#include "board/moveable_units.h"
#include "board/unit_placement.h"
#include "data/save_state_block.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/random.h"
#include "shell/trace_log.h"

int find_leader_in_db(int leader_id) { return board_leader_index(leader_id); }

// The error sound is left out under AutoPlay, but the message is passed on in either case.
static void refuse(int id, const char *header, const char *text)
{
    if (!AutoPlay)
        board_play_error_sound();
    board_game_message(id, header, text);
}

// A single leftover point is dropped: 6 points less a cost of 5 leave 1, which becomes 0. Callers
// compare the cost with move_left beforehand, as nothing here stops it from going negative.
static void spend(BoardUnitRecord &u, int cost)
{
    u.move_left -= cost;
    if (u.move_left == 1)
        u.move_left = 0;
}

// Reads the cost from the terrain the unit stands on and its class. 0 means the action is
// impossible there, and a unit without a map cell gets 0 as well, so callers refuse it.
static int hex_cost(int unit, int column)
{
    const BoardUnitRecord &u = s_unit_data[unit];
    const BoardHexCell *c = board_cell_of_hex(u.hexnum);
    return c ? terrain_class_value(c->terrain, column, get_unit_class_board(unit)) : 0;
}

// Runs through the refusals in order, and the first that applies decides the message; nothing is
// spent before all have passed. A return of 1 does not prove a change, because a specialist also
// gets 1 with its moves and formation untouched.
int change_formation_board(int unit, int redraw, int quiet)
{
    trace_log(LOG_TRACE, "Change Formation (%d)", unit);
    if (unit == -1) {
        refuse(99, "ILLEGAL ACTION", "Please choose a unit first.");
        return 0;
    }
    KAZ_ASSERT(unit >= 0 && unit < NumOfUnitsOnBoard);
    if (unit < 0 || unit >= NumOfUnitsOnBoard)
        return 0;
    BoardUnitRecord &u = s_unit_data[unit];
    if (u.unit_type == UNIT_TYPE_SPECIALIST) {
        refuse(99, "NOTICE", "Specialists have only one formation.");
        return 1;
    }
    int cost = hex_cost(unit, TERR_FORMATION_COST);
    if (cost == 0) {
        refuse(99, "ILLEGAL ACTION", "This unit cannot change formation on this terrain.");
        return 0;
    }
    if (u.move_left <= 0) {
        refuse(102, "ILLEGAL ACTION", "Sir, the men are exhausted,\nand cannot obey.");
        return 0;
    }
    if (u.move_left < cost) {
        refuse(102, "ILLEGAL ACTION",
               "Sir, we have done plenty already,\nand there is only so much time in a day.\nTry again later.");
        return 0;
    }
    if (u.status & US_FLEEING) {
        refuse(115, "ILLEGAL ACTION", "Sorry, General, but they must be rallied first!");
        return 0;
    }
    if (u.status & US_RALLYING) {
        refuse(102, "ILLEGAL ACTION", "Sir, the men are recovering now,\nand incapable of anything else.");
        return 0;
    }
    if (board_unit_visible(unit))
        board_play_formation_sound(unit);
    spend(u, cost);
    // Changing formation gives up a dug-in position and the rested state.
    clear_unit_status_bits(US_DUG_IN | US_RESTED, unit);
    // Formations 0 and 1 swap. Any other value is only logged and kept, though the move points are
    // already spent.
    if (u.formation == 0 || u.formation == 1)
        u.formation = (int8_t)(1 - u.formation);
    else
        trace_log(LOG_TRACE, "We got some other type of formation of unit_num=%d  and unit_type=%d, and formation=%d",
                  unit, u.unit_type, u.formation);
    // These formulas run after the swap, so they see the new formation; the icon and the move area
    // below depend on that order as well.
    set_new_org_and_health(unit, f_unit_org_changed_formation(unit), f_unit_health_changed_formation(unit), 0, 1);
    u.icon = get_unit_icon_board(unit);
    compute_move_area(unit, 0);
    board_refresh_unit_panels();
    if (redraw)
        board_redraw_map(1);
    // A quiet call skips the packet, the pause and the wait for the peer.
    if (modem_game_active() && !quiet) {
        if (board_side_sees_messages(CurrentPlayer))
            board_send_packet(BOARD_CHANGE_FORMATION_PACKET, unit);
        // Multiplying before dividing keeps the whole-number result useful: a draw of 16384 gives
        // 150 ms, while dividing first would give 0.
        int pause = rt_rand() * 300 / 32768;
        trace_log(LOG_TRACE, "Formation change pause %d ms", pause);
        board_wait_ms(pause);
        board_sync_with_peer(23);
    }
    // Inside a combat the attacker stays current; the combat's caller
    // selects the next unit once the combat is over.
    if (u.move_left <= 0 && !combat_in_progress) {
        remove_from_moveable_list(unit, 0);
        board_select_next_unit(unit);
    }
    return 1;
}

// kind is the status bit itself, US_RESTED or US_DUG_IN: it picks the cost column and is later set
// on the unit. For another kind the cost stays -1, which is reported and returns 0.
int dig_in_or_rest_board(int unit, int kind, int rest_choice)
{
    trace_log(LOG_TRACE, kind == US_DUG_IN ? "Dig in Unit (%d)" : "Rest Unit (%d)", unit);
    if (unit == -1) {
        refuse(99, "ILLEGAL ACTION", "Please select a unit first.");
        return 0;
    }
    KAZ_ASSERT(unit >= 0 && unit < NumOfUnitsOnBoard);
    if (unit < 0 || unit >= NumOfUnitsOnBoard)
        return 0;
    BoardUnitRecord &u = s_unit_data[unit];
    int cost = -1;
    if (kind == (int)US_RESTED)
        cost = hex_cost(unit, TERR_REST_COST);
    else if (kind == (int)US_DUG_IN)
        cost = hex_cost(unit, TERR_DIG_IN_COST);
    if (cost == -1) {
        assert_failed(0, "move_cost != -1", __FILE_NAME__, __LINE__);
        return 0;
    }
    if (cost == 0) {
        refuse(113, "ILLEGAL ACTION",
               "You are either on the wrong terrain,\nor in the wrong formation,\nto dig in and defend.");
        return 0;
    }
    if (u.move_left <= 0) {
        refuse(102, "ILLEGAL ACTION", "Sir, our men lack the strength to obey.");
        return 0;
    }
    // Both actions need a full allowance, so a unit that has spent even one point this turn is
    // refused.
    if (u.move_left != u.move_allowance) {
        refuse(102, "ILLEGAL ACTION",
               "Sir, we have done plenty already,\nand there is only so much time in a day. \nTry again later.");
        return 0;
    }
    // Since move_left equals the allowance here, this catches terrain that costs more than the
    // unit's whole turn.
    if (u.move_left < cost) {
        refuse(102, "ILLEGAL ACTION", "Sir, we can not prepare cover in this terrain!");
        return 0;
    }
    if (u.status & US_FLEEING) {
        refuse(115, "ILLEGAL ACTION", "Sorry, General. We love our country so much,\n we are running back to it!");
        return 0;
    }
    if (u.status & US_RALLYING) {
        refuse(102, "ILLEGAL ACTION", "Sir, the men are in no condition to do this.");
        return 0;
    }
    if (board_unit_visible(unit)) {
        if (kind == (int)US_DUG_IN)
            board_play_dig_in_sound(unit);
        else
            board_play_rest_sound(unit);
    }
    // The bit is set before the rest formulas are called, so they see the unit as already resting
    // or dug in.
    set_unit_status_bits((uint32_t)kind, unit);
    int org = f_unit_rested_this_turn_org(unit);
    int health = f_unit_rested_this_turn_health(unit);
    int tc = board_time_class();
    // Only in time classes 0 and 2 does the action also change the morale history, which is then
    // clamped because the addition could take it out of range.
    if (tc == 0 || tc == 2) {
        u.morale_history += f_history_modifier(unit, HM_EVENING_DAWN_REST, 0, 0, 0);
        clamp_morale_history(unit);
    }
    set_new_org_and_health(unit, org, health, 0, 1);
    spend(u, cost);
    int applied = 1044;
    // Supply already at full_supply + 2 skips the rest choice and keeps the default value.
    // Otherwise the value board_rest_choice returns is what the packet carries to the peer.
    if (u.supply != board_unit_weapon(unit)->full_supply + 2)
        applied = board_rest_choice(unit, kind, rest_choice);
    if (modem_game_active() && board_side_sees_messages(CurrentPlayer))
        board_send_packet(kind == (int)US_DUG_IN ? BOARD_DIG_IN_PACKET : BOARD_REST_PACKET, applied);
    board_refresh_unit_panels();
    // The unit is done for now even with points left: an allowance of 10 and a cost of 4 leave 6,
    // yet it goes off the moveable list. A formation change does this only when no points remain.
    remove_from_moveable_list(unit, 0);
    board_select_next_unit(unit);
    return 1;
}
