// The board model's side of the unit panels: which unit a panel shows, the
// charge and rally button, the release of a unit's charge toggle and the
// substitute leader that hides a commander from the other side.
#include "screens/unit_panels_board.h"

#include <cstdio>

#include "board/board_outside.h"
#include "board/board_tables.h"
#include "board/combat_rule_bodies.h"
#include "board/formation_rest.h"
#include "board/health_formulas.h"
#include "board/morale_formulas.h"
#include "board/moveable_units.h"
#include "board/unit_placement.h"
#include "modem/modem_game.h"
#include "modem/modem_packet.h"
#include "screens/map_hex_services.h"
#include "screens/screen_windows.h"
#include "screens/ui_messages.h"
#include "screens/unit_cycle.h"
#include "screens/unit_panels.h"
#include "shell/board_sounds.h"
#include "shell/errors.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/game_type.h"

// Decides for the board model which unit and which leader a panel shows, and carries out a press
// of its charge and rally button. The press works on CurrentUnit: a unit that is not fleeing gets
// its charge order set or cleared, a fleeing one goes through the rally steps, paid from
// gArmyMoralePoints. The order itself lives in the unit's status bits, while the button picture
// lives in gPanelToggles, so the two must change together. The leader functions serve the drawing
// code, which shows a successor in place of a hidden commander.
static int is_board_unit(int unit)
{
    return unit >= 0 && unit < NumOfUnitsOnBoard;
}

// The side on the move shows CurrentUnit and the other side EnemyUnit. An index outside the
// board's units becomes -1, which the callers take as an empty panel.
int panel_unit_board(int side)
{
    int u = side == CurrentPlayer ? CurrentUnit : EnemyUnit;
    return is_board_unit(u) ? u : -1;
}

void sync_unit_panel_toggle_board(int unit)
{
    if (!is_board_unit(unit))
        return;
    // Entries 3 and 7 are the charge buttons of the two sides. The button is released and the
    // charging bit cleared together, so picture and order agree; a disabled button keeps its
    // state.
    int entry = s_unit_data[unit].player == 1 ? 7 : 3;
    if (gPanelToggles[entry][2] == 2)
        gPanelToggles[entry][2] = 1;
    clear_unit_record_status_bits(unit, US_CHARGING);
}

int leader_is_hidden_board(int unit)
{
    if (!is_board_unit(unit))
        return 0;
    const BoardUnitRecord &u = s_unit_data[unit];
    KAZ_ASSERT(u.leader >= 0 && u.leader < num_of_leaders_in_db);
    // The range is tested again, so that a bad index gives 0 should the program go on after the
    // assertion.
    if (u.leader < 0 || u.leader >= num_of_leaders_in_db)
        return 0;
    const BoardLeaderRecord &l = leader_db_info[u.leader];
    int hidden;
    // With a modem or computer opponent the local side's own leaders stay visible, and the others
    // are hidden while the opponent moves. In game type 3 the leaders of the side not on the move
    // are hidden. Otherwise the turn alone decides, for both sides.
    if (modem_game || is_ai_game_type())
        hidden = u.player == LocalSide ? 0 : LocalSide != CurrentPlayer;
    else if (GameType == 3)
        hidden = u.player != CurrentPlayer;
    else
        hidden = LocalSide != CurrentPlayer;
    // Hiding needs a successor id to show instead, and it ends once combat_flag is set.
    return hidden && l.successor_id >= 1 && l.combat_flag == 0;
}

int shown_leader_board(int unit)
{
    if (!is_board_unit(unit))
        return -1;
    int leader = s_unit_data[unit].leader;
    if (leader < 0 || leader >= num_of_leaders_in_db)
        return -1;
    if (leader_is_hidden_board(unit)) {
        // successor_id is an id, not an index, so it has to be looked up. If that finds nothing,
        // the real leader is shown.
        int successor = find_leader_in_db(leader_db_info[leader].successor_id);
        if (successor >= 0 && successor < num_of_leaders_in_db)
            return successor;
    }
    return leader;
}

// Flips the button through the panel's own command, which also marks the panel for repainting.
// Without a window nothing is flipped.
static void toggle(HWND panel, int click_id)
{
    if (panel)
        SendMessageA(panel, UM_PANEL_COMMAND, click_id, 0);
}

// The computer answers from the cost stored before asking.
static int ask_rally_question(int cost)
{
    gPendingMoraleCost = cost;
    return game_message(111, 3, 4, "Rally Question",
                        "You might talk them into reforming, General, but\n it will take %d Army morale points "
                        "to do it.\nDo you wish to try?",
                        cost);
}

// With check set, the press must pass the turn test and may be sent to a modem peer; with 0 it is
// carried out directly.
void press_charge_button_board(HWND panel, int entry, int click_id, int check)
{
    if (check && (modem_game || is_ai_game_type()) && LocalSide != CurrentPlayer)
        return;
    const int unit = CurrentUnit;
    if (!is_board_unit(unit))
        return;
    // The peer presses the same button on its board before either acts.
    if (check && modem_game && LocalSide == CurrentPlayer &&
        send_action_to_peer(PRESS_CHARGE_BUTTON_PACKET, "In press charge button"))
        return;
    BoardUnitRecord &u = s_unit_data[unit];
    if (!(u.status & US_FLEEING)) {
        // Artillery and units without moves left cannot charge. The error sound is left out during
        // AutoPlay.
        if (u.move_left <= 0 || u.unit_type == UNIT_TYPE_ARTILLERY) {
            if (!AutoPlay)
                board_play_error_sound();
            return;
        }
        // Read before the button is flipped: any state but 2 means the press orders a charge, and
        // 2 means it takes the order back.
        const int up = gPanelToggles[entry][2] != 2;
        if (up && unit_is_visible_board(unit))
            play_unit_order_sound_a(unit, 1);
        if (up)
            u.status |= US_CHARGING;
        else
            u.status &= ~US_CHARGING;
        toggle(panel, click_id);
        return;
    }
    // In a modem game both machines ask for each notice: the owner's machine
    // shows it and sends the answer, the other one takes that answer.
    const int sees = modem_game || board_side_sees_messages(u.player);
    // US_RALLIED marks an attempt already paid for. It is set below whatever the outcome, whereas
    // a refusal for cost or a declined question leaves it clear, so the player can ask again.
    if (u.status & US_RALLIED) {
        if (sees)
            game_message(102, 3, 0, "NOTICE", "%s", "Sir, you already tried that once.\nThe men just will not do it.");
        return;
    }
    // Presses the button for the length of the attempt. The branches below all run on to the
    // matching call at the end; a return between the two would leave it pressed.
    toggle(panel, click_id);
    if (unit_is_visible_board(unit))
        play_unit_order_sound_b(unit, 1);
    const int side = u.player == 1 ? 1 : 0;
    const int cost = get_rally_pts(unit);
    // This must come before the comparison with the pool, where -1 would pass as an affordable
    // cost.
    if (cost == -1) {
        if (sees)
            game_message(102, 3, 0, "NOTICE", "%s",
                         "These boys have one thing on their mind,\n and that is home.  Give 'em some time\n"
                         " and try again later.");
    } else if (cost > gArmyMoralePoints[side]) {
        if (sees)
            game_message(102, 3, 0, "Morale in camp is too low for that General.",
                         "%d Army morale points are needed.  You have %d.\nUnable to rally\n", cost,
                         gArmyMoralePoints[side]);
    } else if (ask_rally_question(cost) == 6) {
        // Only the answer 6 leads here. The points are taken before the morale check and are not
        // given back when it fails.
        gArmyMoralePoints[side] -= cost;
        board_update_turn_display();
        u.status |= US_RALLYING | US_RALLIED;
        // Both formulas run while US_RALLYING is set, and the bit is cleared before the morale
        // check. The new organisation is stored before the health formula is called, so keep this
        // order.
        u.organization = (int8_t)f_unit_flee_rally_org(unit);
        u.health = (int8_t)f_unit_flee_rally_health(unit);
        u.status &= ~US_RALLYING;
        // A result of 2 or more leaves the unit fleeing; 0 or 1 ends its flight.
        int result = morale_check_with_possible_retreat_or_flee(-1, unit, 0, 0);
        if (result >= 2) {
            if (sees)
                game_message(102, 3, 0, "Too Bad",
                             "%s still doesn't want to fight.\nYour glib tongue may impress them, however.\n"
                             "Spend %d Army Morale Points to gain 5 morale points?",
                             u.name, cost);
        } else {
            if (sees)
                game_message(102, 3, 0, "Out of Flee",
                             "To the flag, boys!\nShow them what you are made of !\n\n%s has rallied and will reform.",
                             u.name);
            // The fleeing bit is cleared before the icon is chosen and the hex redrawn, so that
            // both work from the new status.
            u.status &= ~(US_RALLYING | US_FLEEING);
            u.icon = get_unit_icon_board(unit);
            redraw_hex(u.hexnum);
        }
        // An attempt uses up the unit's moves whether it succeeds or not. The unit leaves the
        // moveable list before the next one is selected.
        u.move_left = 0;
        remove_from_moveable_list(unit, 0);
        select_next_unit(CurrentPlayer, unit, 1, 0);
    }
    toggle(panel, click_id);
}
