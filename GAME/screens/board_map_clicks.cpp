// Left and right clicks on the board map. There is no order bus on the
// board: the handlers check the click and call the board's own move, attack
// and selection routines. The hex comes from the point under the mouse, from
// the modem peer (checked against the map first) or from the computer
// opponent's current order.
#include "screens/board_map_clicks.h"

#include <initializer_list>

#include "ai/ai_board.h"
#include "board/board_outside.h"
#include "board/board_tables.h"
#include "board/combat_log.h"
#include "board/combat_state.h"
#include "board/flight_rally.h"
#include "board/leader_wounds.h"
#include "board/morale_formulas.h"
#include "board/move_area.h"
#include "board/moveable_units.h"
#include "board/reinforcements.h"
#include "board/spotting.h"
#include "board/turn_sequence.h"
#include "board/unit_placement.h"
#include "modem/modem_game.h"
#include "modem/modem_packet.h"
#include "modem/modem_play.h"
#include "shell/waits.h"
#include "screens/board_map_drawing.h"
#include "screens/map_clicks.h"
#include "screens/map_hex_services.h"
#include "screens/map_view.h"
#include "screens/commander_reassignment.h"
#include "screens/screen_windows.h"
#include "screens/ui_messages.h"
#include "screens/ui_windows.h"
#include "screens/unit_cycle.h"
#include "screens/unit_panels.h"
#include "screens/unit_panels_board.h"
#include "shell/errors.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/game_type.h"
#include "shell/message_texts.h"
#include "shell/mouse.h"
#include "shell/mouse_cursor_mode.h"
#include "shell/random.h"
#include "shell/surfaces.h"
#include "shell/trace_log.h"

// Holds a copy of gRemoteClick, set only while right_click_in_hex_board calls
// send_right_click_hex_to_peer, so that a click which came from the peer is not sent back to it.
// The left click path needs no such flag because its send routine tests gRemoteClick itself.
int gReplayingPeerClick;

// Yields the built-in text when the index is outside the table or the entry is null, so callers
// can hand the result straight to a "%s" format.
static const char *text_of(int index, const char *fallback)
{
    return (index >= 0 && index < NUM_MESSAGE_TEXTS && MessageText[index]) ? MessageText[index] : fallback;
}

// A range test only; the -1 used for "no unit" fails it, which is why it guards the s_unit_data
// lookups here.
static int is_unit(int unit)
{
    return unit >= 0 && unit < NumOfUnitsOnBoard;
}

// A hex of the map in use (the scenario's columns and rows).
static int is_map_hex(int hexnum)
{
    // A hex number is column * 100 + row, so 1207 is column 12, row 7. A scenario size that is
    // zero, negative or larger than the board is replaced by the full board size, which keeps
    // later world_map indexing within the array.
    if (!is_board_hexnum(hexnum))
        return 0;
    int cols = ScenarioData.x_hex > 0 && ScenarioData.x_hex <= BOARD_COLS ? ScenarioData.x_hex : BOARD_COLS;
    int rows = ScenarioData.y_hex > 0 && ScenarioData.y_hex <= BOARD_ROWS ? ScenarioData.y_hex : BOARD_ROWS;
    return hexnum / 100 < cols && hexnum % 100 < rows;
}

// Only the value 1 counts; any other AutoPlay setting takes the mouse path in clicked_hex.
static int computer_plays()
{
    return AutoPlay == 1;
}

// The clicked hex: 1 with the hex, 0 when there is none. *refused is set
// when the handler is to return at once.
static int clicked_hex(int left, int *hexnum, int *refused)
{
    *refused = 0;
    int hex = -1;
    // The peer's click takes precedence over both other sources, so a replayed click never reads
    // the local mouse or the computer's order.
    if (gRemoteClick) {
        hex = gRemoteClickHex;
        if (!is_map_hex(hex)) {
            // A hex from the peer is data: one outside the map changes nothing.
            trace_log(LOG_TRACE, "peer click on board hex %d outside the map refused", hex);
            return 0;
        }
    } else if (computer_plays()) {
        if (modem_game) {
            // In a modem game the hex is taken from the mouse point even with AutoPlay at 1. Only
            // this test sets *refused; the left handler then returns 0 and the right handler 103.
            if (!may_player_act(0)) {
                *refused = 1;
                return 0;
            }
            int c = -1, r = -1;
            if (!screen_to_map_hex(gClickX, gClickY, &c, &r))
                return 0;
            hex = c * 100 + r;
        } else {
            // The two clicks of one computer order use different hexes: the right click picks the
            // unit's hex, the left click names its target.
            hex = left ? get_ai_order_target_hex() : get_ai_order_unit_hex();
        }
    } else {
        int c = -1, r = -1;
        if (!screen_to_map_hex(gClickX, gClickY, &c, &r))
            return 0;
        hex = c * 100 + r;
    }
    // Mouse and computer hexes are checked here, as the peer's was above. On failure *hexnum keeps
    // the caller's -1.
    if (!is_map_hex(hex))
        return 0;
    *hexnum = hex;
    return 1;
}

static HWND panel_of_side(int side)
{
    return side == 1 ? hwndUnit2 : hwndUnit1;
}

// ---- Small services -------------------------------------------------------------

void empty_move_hook_board() {}

// Recomputes only the stored icons; the caller has to redraw the hex afterwards for them to show.
void refresh_hex_unit_icons_board(int hexnum)
{
    BoardHexCell *cell = board_cell_of_hex(hexnum);
    if (!cell)
        return;
    for (int k = 0; k < cell->num_units_stacked && k < MAX_STACKED; k++)
        if (is_unit(cell->unit_num[k]))
            s_unit_data[cell->unit_num[k]].icon = get_unit_icon_board(cell->unit_num[k]);
}

// Turns the answer of can_unit_enter_hex into yes or no. Codes 2 to 4 tell the player why entry is
// refused, while any other code except 1 refuses without a message.
int check_enter_hex_board(int unit, int hexnum)
{
    const char *text = nullptr;
    switch (can_unit_enter_hex(unit, hexnum)) {
    case 1: return 1;
    case 2: text = text_of(194, "It is too crowded in there."); break;
    case 3: text = text_of(196, "General, we can not position two artillery brigades together."); break;
    case 4:
        text = text_of(195, "Sir, if you try to squeeze two combat brigades in one area,\n"
                            "neither one will do us a lick of good.");
        break;
    default: return 0;
    }
    game_message(99, 3, 0, text_of(382, "NOTICE"), "%s", text);
    return 0;
}

// Picks a hex for a unit that will only move rearward. It returns -1 when the unit already stands
// in its reinforcement area, when no area is found, or when no enterable hex turns up;
// left_click_own_or_empty then reports that the unit can go no further.
int board_retreat_destination(int unit)
{
    if (!is_unit(unit))
        return -1;
    const BoardUnitRecord &u = s_unit_data[unit];
    if (is_unit_in_reinf_area(unit, u.player))
        return -1;
    int area = find_nearest_reinf_area(unit);
    if (area < 0 || area >= NumOfReinfAreas)
        return -1;
    const ReinfAreaRecord &a = ReinfAreas[area];
    // Two fallbacks are kept during the scan: the first enterable hex whose mark is 2, and the
    // last hex that is on the board at all. If 1203 is full, 1204 is enterable with mark 2 and
    // 1205 is enterable with mark 0, then 1205 is returned at once. Were 1205 full too, the goal
    // would be 1204.
    int remembered = -1, last = -1;
    for (int k = 0; k < a.num_hexes && k < MAX_REINF_HEXES; k++) {
        int hex = a.hexes[k];
        const BoardHexCell *cell = board_cell_of_hex(hex);
        if (!cell)
            continue;
        last = hex;
        if (can_unit_enter_hex(unit, hex) != 1)
            continue;
        if (cell->mark != 2)
            return hex;
        if (remembered < 0)
            remembered = hex;
    }
    int goal = remembered >= 0 ? remembered : last;
    if (goal < 0)
        return -1;
    // The goal may itself be full or marked 2, so it only steers this search and is not returned
    // directly.
    int found = find_enterable_hex_near(unit, u.hexnum, goal);
    return found >= 0 ? found : -1;
}

// A nonzero result tells the caller to drop the click. Without a modem game it returns 0 at once
// and the click goes ahead locally.
int send_left_click_hex_to_peer(int hexnum)
{
    if (!modem_game)
        return 0;
    // The peer replays the click through here: both machines then meet.
    if (LocalSide == CurrentPlayer && !gRemoteClick) {
        modem_packet_value = hexnum;
        int result = send_action_to_peer(SELECT_DEST_HEX, "In send left click");
        if (result)
            return result;
    }
    sync_up_with_peer(34);
    // modem_game was set on entry but is read again, because the game may have ended while
    // synchronising; in that case 1 is returned and the click is abandoned.
    return modem_game ? 0 : 1;
}

// Has the same return meaning as the left click version, but does not synchronise afterwards.
int send_right_click_hex_to_peer(int hexnum)
{
    if (!modem_game)
        return 0;
    if (LocalSide == CurrentPlayer && !gReplayingPeerClick) {
        modem_packet_value = hexnum;
        int result = send_action_to_peer(SELECT_SOURCE_HEX, "In send right click");
        if (result)
            return result;
    }
    // The wait is scaled from the random value: 16384 gives 16384 * 150 / 32768 = 75 ms.
    busy_wait_ms(rt_rand() * 150 / 32768);
    return 0;
}

// ---- Selection ------------------------------------------------------------------

void show_unit_in_side_panel_board(int unit)
{
    if (!is_unit(unit))
        return;
    // Side 1 goes with window 117, hwndUnit2 and panel code -2; any other player value is treated
    // as side 0 with 116, hwndUnit1 and -1.
    const int side = s_unit_data[unit].player == 1 ? 1 : 0;
    const int group = find_ui_window(side ? 117 : 116);
    HWND panel = panel_of_side(side);
    // Without the battle screen's windows (a run without the top-level
    // window, or a phase over the battle such as the combat report) there is
    // no panel to draw into.
    const int battle_phase = CurrentPhase == 928 || CurrentPhase == 929 || CurrentPhase == 979;
    if (group < 0 || !TopLevelWindow || !battle_phase) {
        // A missing window group is an error only when the battle screen ought to be up; in other
        // phases the call simply does nothing.
        if (TopLevelWindow && battle_phase)
            KAZ_ASSERT(group > -1);
        return;
    }
    if (!panel) {
        KAZ_ASSERT(UiWindow[group].handle != NULL);
        return;
    }
    // SendMessageA returns only after the window has handled the message, so the button bars and
    // turn display are refreshed before the unit panel is painted.
    for (HWND w : {hwndButtonBar1, hwndButtonBar2, hwndTurnDisplay})
        if (w)
            SendMessageA(w, UM_REFRESH_PANEL, 0, 0);
    paint_unit_panel(panel, side ? -2 : -1, side);
}

void select_unit_board(int old_unit, int new_unit, int centre)
{
    // Runs before new_unit is checked, so a charging unit's panel toggle is synchronised even when
    // nothing new is selected.
    if (is_unit(old_unit) && (s_unit_data[old_unit].status & US_CHARGING))
        sync_unit_panel_toggle_board(old_unit);
    if (!is_unit(new_unit))
        return;
    BoardUnitRecord &n = s_unit_data[new_unit];
    // The unit's side decides which selection changes. CurrentUnitHex and EnemyUnitHex are not
    // touched here; the right click handler sets them before calling.
    const int own = n.player == CurrentPlayer;
    if (own)
        CurrentUnit = new_unit;
    else
        EnemyUnit = new_unit;
    n.icon = get_unit_icon_board(new_unit);
    if (!centre && is_unit(old_unit)) {
        s_unit_data[old_unit].icon = get_unit_icon_board(old_unit);
        redraw_hex(s_unit_data[old_unit].hexnum);
    }
    // An enemy that is not visible still becomes EnemyUnit, but gets no panel and no redraw.
    if (unit_is_visible_board(new_unit)) {
        show_unit_in_side_panel_board(new_unit);
        if (!centre)
            redraw_hex(n.hexnum);
        else
            center_view_on_hex(n.hexnum);
        if (modem_game && LocalSide == CurrentPlayer)
            modem_packet_value = n.hexnum;
    }
    if (own)
        compute_move_area(new_unit, 1);
    // Selecting a corps commander in phase 979 prepares the board for the left click that names
    // his new unit. The fill has to come before mark_radius_board, or it would overwrite the
    // radius marks. left_click_reassignment accepts only hexes whose mark is 0.
    if (CurrentPhase == 979 && own && n.leader >= 0 && n.leader < num_of_leaders_in_db &&
        leader_db_info[n.leader].corps_commander) {
        gReassignUnit = new_unit;
        fill_board_marks(1);
        mark_radius_board(n.arrx, n.arry, 14, 0, 1);
        refresh_commander_box();
    }
    refresh_mouse_cursor();
}

// ---- Left click -----------------------------------------------------------------

static void left_click_reassignment(int hex)
{
    const int col = hex / 100, row = hex % 100;
    trace_log(LOG_TRACE, "LC RCC in hex arrx = (%d) arry = (%d) in phase %d, overlay=%d", col, row, CurrentPhase,
              world_map[col][row].mark);
    // Stricter than in the movement phases, where only mark 2 refuses a click: any nonzero mark
    // does so here. The computer's refused click is still sent, so that in a modem game both
    // machines reach the same synchronising point.
    if (world_map[col][row].mark != 0) {
        if (computer_plays())
            send_left_click_hex_to_peer(hex);
        else
            board_play_error_sound();
        return;
    }
    trace_log(LOG_TRACE, "LC in hex (%d) in phase %d", hex, CurrentPhase);
    if (send_left_click_hex_to_peer(hex))
        return;
    // The new command must lie in a hex held by the current player; an empty hex gets the same
    // notice as an enemy one.
    if (get_hex_owner_board(hex, -1, -1) == CurrentPlayer) {
        reassign_commander_board(gReassignUnit, col, row);
        refresh_unit_panel(-1);
    } else {
        game_message(99, 3, 0, text_of(382, "NOTICE"), "%s",
                     text_of(184, "General, both armies take dim views\nof turncoats during a battle."));
    }
}

// The hex's first unit when the other side has spotted it (its spotted
// bit, whatever the visibility option), else -1.
static int first_unit_spotted(int hex)
{
    // Looks at the first unit of the stack only. An empty hex and an unspotted first unit both
    // give -1, so callers cannot tell them apart.
    const BoardHexCell *cell = board_cell_of_hex(hex);
    if (!cell || cell->num_units_stacked < 1 || !is_unit(cell->unit_num[0]))
        return -1;
    return (s_unit_data[cell->unit_num[0]].spotted & SPOTTED_BIT) ? cell->unit_num[0] : -1;
}

static void move_and_redraw(int unit, int hex, int attack, int retreat)
{
    int moved = 0;
    move_unit_on_world_map(unit, hex, attack, 0, retreat, &moved);
    // Icons are recomputed before the redraw, so the hex is drawn with the stack as it stands
    // after the move.
    refresh_hex_unit_icons_board(hex);
    redraw_hex(hex);
}

// The checks run in order and the first that fails ends the click: fleeing, morale, night, line of
// fire, leader levels. After them, artillery fires from where it stands, while other units attack
// by moving into the hex with the attack flag set.
static void left_click_enemy(int u, int hex)
{
    const BoardUnitRecord &r = s_unit_data[u];
    const char *notice = text_of(382, "NOTICE");
    if (r.status & US_FLEEING) {
        game_message(115, 3, 0, text_of(393, "ILLEGAL ACTION"), "%s",
                     text_of(185, "Sorry, General, but they must be rallied first!"));
        return;
    }
    if (!f_ok_to_move_morale(u, r.hexnum, hex)) {
        game_message(102, 3, 0, notice, "%s",
                     text_of(186, "We cannot go in, Sir.\n The lads will never stand for it."));
        return;
    }
    if (board_time_class() == 3) {
        game_message(102, 3, 0, notice, "%s",
                     text_of(187, "Sir, I can scarce see my hand, let alone the enemy.\nNo army can fight by night.\n"
                                  "If you must move us, then so be it.\nI say let them as can, sleep."));
        return;
    }
    // For an unspotted enemy first is -1, so the line of fire notice is skipped. Artillery then
    // stops silently at the later test on first, while other units go on to the attacking move.
    const int first = first_unit_spotted(hex);
    if (first >= 0 && !artillery_can_fire_at_hex(u, hex)) {
        game_message(102, 3, 0, notice, "%s",
                     text_of(322, "General, the lay of the land is against us.\nWe lack a clear line of fire."));
        return;
    }
    if (!check_leader_levels_board(u, CurrentPlayer))
        return;
    if (r.unit_type != UNIT_TYPE_ARTILLERY) {
        move_and_redraw(u, hex, 1, 0);
        return;
    }
    if (first < 0)
        return;
    // Zero means the attack is allowed; any other code selects the message shown.
    int code = can_we_attack_this_hex(u, hex, 0, nullptr);
    if (code != 0) {
        show_combat_error_message(code);
        return;
    }
    write_combat_log(104, "CurrentUnit=%d, attacking hexnum=%d", u, hex);
    // With no enemy selected, the target's first unit becomes the selection, and its panel is
    // refreshed before the combat is carried out.
    if (EnemyUnit == -1) {
        EnemyUnitHex = hex;
        EnemyUnit = first;
        refresh_unit_panel(-2);
    }
    do_the_combat_board(u, r.hexnum, hex);
    // Movement left is read after the combat. A unit with none left is taken off the moveable list
    // before the next one is selected, and only if it is still the current unit.
    if (u == CurrentUnit && s_unit_data[u].move_left <= 0) {
        remove_from_moveable_list(u, 1);
        select_next_unit(CurrentPlayer, u, 1, 1);
    }
    write_combat_log(105, "%s", "");
    refresh_unit_panel(0);
    refresh_unit_panel(1);
}

// own is 1 when the current player holds the clicked hex and 0 when nobody does. It selects the
// wording of the notices and whether the stacking check is made.
static void left_click_own_or_empty(int u, int hex, int own)
{
    const BoardUnitRecord &r = s_unit_data[u];
    const char *notice = text_of(382, "NOTICE");
    if (r.status & US_FLEEING) {
        game_message(115, 3, 0, text_of(393, "ILLEGAL ACTION"), "%s",
                     own ? text_of(188, "Sorry, General, the men are running\nlike jackrabbits from a hounddog.")
                         : text_of(191, "Sorry, General, the men are running\nlike the Devil hisself was on they heels."));
        return;
    }
    int destination = hex, retreat = 0;
    if (!f_ok_to_move_morale(u, r.hexnum, hex)) {
        // A unit that fails the morale test may still withdraw. Any answer other than 6 leaves it
        // where it is; with 6 the clicked hex is replaced by the one from
        // board_retreat_destination and the move is flagged as a retreat.
        int answer = game_message(
            116, 3, 4, notice, "%s",
            own ? text_of(189, "If these boys can move at all, it will be to the rear.\n"
                               "Should they try to retreat wherever they can?")
                : text_of(192, "If these boys can move anywhere, it will be rearward.\n"
                               "Should they try to retreat wherever they can?"));
        if (answer != 6)
            return;
        destination = board_retreat_destination(u);
        retreat = 1;
        if (destination < 0) {
            game_message(102, 3, 0, notice, "%s",
                         own ? text_of(190, "The brigade has reached the supply wagons.")
                             : text_of(193, "Unit has retreated as far as it can."));
            return;
        }
    }
    if (own && !check_enter_hex_board(u, destination))
        return;
    if (!check_leader_levels_board(u, CurrentPlayer))
        return;
    move_and_redraw(u, destination, 0, retreat);
}

// Returns 103 only while the modem chat is open and 0 in all other cases, so the result does not
// tell whether the click did anything.
int left_click_in_hex_board()
{
    if (modem_chat_open())
        return 103;
    int hex = -1, refused = 0;
    int found = clicked_hex(1, &hex, &refused);
    if (refused)
        return 0;
    if (CurrentPhase != 928 && CurrentPhase != 929 && CurrentPhase != 979)
        return 0;
    if (!found)
        return 0;
    if (CurrentPhase == 979) {
        left_click_reassignment(hex);
        return 0;
    }
    const int col = hex / 100, row = hex % 100;
    trace_log(LOG_TRACE, "LC in hex arrx = (%d) arry = (%d) in phase %d, overlay=%d", col, row, CurrentPhase,
              world_map[col][row].mark);
    // Mark 2 closes a hex to left clicks in phases 928 and 929. The computer's click is passed to
    // the peer all the same, while a player hears the error sound.
    if (world_map[col][row].mark == 2) {
        if (computer_plays())
            send_left_click_hex_to_peer(hex);
        else
            board_play_error_sound();
        return 0;
    }
    // The click goes to the peer before anything changes on this board, so a failed send leaves
    // the local game as it was.
    if (send_left_click_hex_to_peer(hex))
        return 0;
    // A click on the hex already selected is no move order; it sends a command to the player's
    // unit panel instead.
    if (hex == CurrentUnitHex) {
        if (HWND panel = panel_of_side(CurrentPlayer))
            SendMessageA(panel, UM_PANEL_COMMAND, 65535, 0);
        refresh_unit_panel(CurrentPlayer);
        return 0;
    }
    // The unit is copied because combat may move CurrentUnit on to the next unit while the
    // handlers still work with this one.
    const int u = CurrentUnit;
    if (!is_unit(u))
        return 0;
    const int owner = get_hex_owner_board(hex, -1, -1);
    // A negative owner means nobody holds the hex, so it is handled as an empty one.
    if (owner >= 0 && owner != CurrentPlayer)
        left_click_enemy(u, hex);
    else
        left_click_own_or_empty(u, hex, owner == CurrentPlayer);
    return 0;
}

// ---- Right click ----------------------------------------------------------------

int right_click_in_hex_board()
{
    // Right clicks select units and never move them. As with left clicks, 103 is returned while
    // the chat is open, but here it is also returned when clicked_hex refuses the click.
    if (modem_chat_open())
        return 103;
    int hex = -1, refused = 0;
    int found = clicked_hex(0, &hex, &refused);
    if (refused)
        return 103;
    if (CurrentPhase != 928 && CurrentPhase != 929 && CurrentPhase != 979)
        return 0;
    if (!found)
        return 0;
    const int col = hex / 100, row = hex % 100;
    const BoardHexCell &cell = world_map[col][row];
    // An empty hex (or a broken stack) selects nothing.
    if (cell.num_units_stacked <= 0 || !is_unit(cell.unit_num[0]))
        return 0;
    const int player = get_hex_owner_board(hex, -1, -1);
    if (player < 0)
        return 0;
    trace_log(LOG_TRACE, "RC in hex arrx = (%d) arry = (%d) in phase %d", col, row, CurrentPhase);
    const int replaying = gRemoteClick;
    gReplayingPeerClick = replaying;
    const int failed = send_right_click_hex_to_peer(hex);
    gReplayingPeerClick = 0;
    if (failed)
        return 0;
    // Enemy units cannot be selected during reassignment; the panels are only refreshed, although
    // the click has already gone to the peer.
    if (CurrentPhase == 979 && player != CurrentPlayer) {
        refresh_unit_panels();
        return 0;
    }
    const int second = cell.num_units_stacked > 1 && is_unit(cell.unit_num[1]) ? cell.unit_num[1] : -1;
    if (player != CurrentPlayer) {
        const int old_hex = EnemyUnitHex;
        int unit = cell.unit_num[0];
        // Repeated clicks alternate between two stacked units. With units 4 and 9 in the hex, the
        // first click selects 4, the second finds 4 selected and takes 9, and the third finds 9
        // selected and returns to 4.
        if (hex == old_hex && second >= 0 && cell.unit_num[0] == EnemyUnit)
            unit = second;
        EnemyUnitHex = hex;
        // With the FOW option on, an unspotted unit cannot be selected, and the earlier enemy hex
        // is put back so that it still matches EnemyUnit.
        if (GameOptions.FOW && !(s_unit_data[unit].spotted & SPOTTED_BIT)) {
            EnemyUnitHex = old_hex;
            return 0;
        }
        select_unit_board(EnemyUnit, unit, 0);
        if (is_unit(CurrentUnit) && s_unit_data[CurrentUnit].unit_type == UNIT_TYPE_ARTILLERY)
            refresh_unit_panel(-1);
        refresh_unit_panel(-2);
        board_redraw_map(1);
        refresh_unit_panels();
        return 0;
    }
    // Wakes the whole stack, not just the unit about to be selected.
    for (int k = 0; k < cell.num_units_stacked && k < MAX_STACKED; k++)
        if (is_unit(cell.unit_num[k]))
            clear_unit_status_bits(US_ASLEEP, cell.unit_num[k]);
    // The former hex must be saved before it is overwritten, since the test below needs it to
    // recognise a repeated click.
    const int old_hex = CurrentUnitHex;
    CurrentUnitHex = hex;
    int unit = cell.unit_num[0];
    // Alternates as for enemy stacks, but only when exactly two units share the hex; with any
    // other count the first unit is selected.
    if (hex == old_hex && cell.num_units_stacked == 2 && second >= 0 && cell.unit_num[0] == CurrentUnit)
        unit = second;
    select_unit_board(CurrentUnit, unit, 0);
    refresh_unit_panels();
    return 0;
}
