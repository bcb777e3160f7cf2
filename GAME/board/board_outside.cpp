// Forwarders from the board model to the modules around it. Where those
// modules do not offer an operation yet, the forwarder does the least.
#include "board/board_outside.h"

#include "board/board_tables.h"

#include "data/board_campaign_carry.h"
#include "board/board_services.h"
#include "rules/combat_rules.h"
#include "rules/unit_selection.h"
#include "modem/modem_services.h"
#include "shell/unit_animation.h"
#include "shell/waits.h"
#include "TOLV/tolv_services.h"
#include "screens/screen_services.h"
#include "board/turn_sequence.h"
#include "shell/board_terrain.h"
#include "shell/mouse.h"
#include "shell/phases.h"
#include "shell/board_sounds.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/game_type.h"
#include "shell/sound.h"
#include "shell/trace_log.h"
#include "shell/wait_message.h"

void board_feed_music() { music_refill(); }
void board_redraw_map(int flag) { request_map_redraw(flag); }
void board_refresh_unit_panels()
{
    refresh_unit_panel(0);
    refresh_unit_panel(1);
}
void board_update_panel_toggles()
{
    charge_flag = 0;
    update_unit1_toggles();
    update_unit2_toggles();
}
void board_select_next_unit(int old_unit) { select_next_unit(CurrentPlayer, old_unit, 1, 0); }
void board_select_first_moveable_unit() { select_first_moveable_unit_board(CurrentPlayer); }
void board_centre_on_hex_if_needed(int hexnum) { centre_on_hex_if_needed(hexnum); }
// The panel is the one opposite the unit's player number: a unit of player 0 refreshes panel 1,
// one of player 1 panel 0. The range check protects the unit table, so an index such as -1 is
// passed to the selection but refreshes no panel.
void board_select_enemy_unit(int unit)
{
    select_unit_board(EnemyUnit, unit, 0);
    if (unit >= 0 && unit < NumOfUnitsOnBoard)
        refresh_unit_panel(s_unit_data[unit].player == 0 ? 1 : 0);
}
void board_animate_unit_move(int unit, int from_hex, int to_hex) { animate_unit_move(from_hex, to_hex, unit); }
int board_unit_visible(int unit) { return unit_is_visible_board(unit); }
// AutoPlay has to be exactly 1 here; other nonzero values do not count as the computer moving.
int board_computer_moves() { return AutoPlay == 1 && is_ai_game_type(); }
void board_play_move_sound(int unit) { play_unit_move_sound(unit, 1); }
void board_stop_move_sound(int unit) { play_unit_move_sound(unit, 0); }

void board_game_message(int id, const char *header, const char *text)
{
    // The text goes in as data: it may hold a name from a file or the peer.
    game_message(id, 0, 0, header, "%s", text);
}

void board_wait_message(const char *text)
{
    trace_log(LOG_TRACE, "wait message %s", text);
    wait_message(2, "%s", text);
}

void board_sync_after_move() { sync_up_with_peer(9); }
// Both machines fought the same combat; the long wait allows for the
// questions the combat put to the players.
void board_sync_after_combat()
{
    // The modem test is made here, whereas board_sync_after_move leaves it to the function it
    // calls.
    if (modem_game)
        sync_up_with_peer_long_wait(17);
}

// ---- Sounds ----------------------------------------------------------------

void (*gBoardSoundHook)(int sound, int arg, int on);

// Reports a sound to the hook, if one is set, before it is played. The hook only watches and does
// not replace the sound.
static void sound_seen(int sound, int arg, int on)
{
    if (gBoardSoundHook)
        gBoardSoundHook(sound, arg, on);
}

void board_play_error_sound()
{
    sound_seen(BOARD_SOUND_ERROR, -1, 1);
    play_sound(BOARD_SOUND_ERROR, 1);
}

void board_play_formation_sound(int unit)
{
    sound_seen(BOARD_SOUND_FORMATION, unit, 1);
    play_formation_sound(unit, 1);
}

void board_play_dig_in_sound(int unit)
{
    sound_seen(BOARD_SOUND_DIG_IN, unit, 1);
    play_dig_in_sound(unit, 1);
}

void board_play_rest_sound(int unit)
{
    sound_seen(BOARD_SOUND_REST, unit, 1);
    play_rest_sound(unit, 1);
}

void board_play_time_of_day_sound(int time_class, int on)
{
    sound_seen(BOARD_SOUND_TIME_OF_DAY, time_class, on);
    play_time_of_day_sound(time_class, on);
}

// ---- Messages and the screens around a turn ------------------------------------

int board_ask(int id, int mode, int box_type, const char *header, const char *text)
{
    // A null header becomes an empty one, and the "%s" keeps percent signs in the text from being
    // read as a format.
    return game_message(id, mode, box_type, header ? header : "", "%s", text);
}

// Modem play is tested first, so there LocalSide alone decides. Against the computer the human's
// side sees messages: in game type 0 side 0 gets 1 and side 1 gets 0. Where the computer plays
// both, neither side does.
int board_side_sees_messages(int side)
{
    if (modem_game)
        return LocalSide == side;
    if (is_ai_game_type()) {
        // The computer plays side 1 in game types 0 and 10, side 0 in 1 and
        // 11, both in 2 and 12.
        switch (GameType) {
        case 0:
        case 10: return side == 0;
        case 1:
        case 11: return side == 1;
        default: return 0;
        }
    }
    // Neither modem nor computer: both players sit at this machine.
    return 1;
}

void board_redraw_hex(int hexnum) { redraw_hex(hexnum); }
void board_update_turn_display() { update_turn_display(); }

void (*gBoardSmokeHook)(int hexnum, int kind, int dx, int dy);
void (*gBoardWaitHook)(int ms);

// Draws one cloud without showing the map view; board_show_smoke_and_wait does that, so several
// clouds can be drawn before one pause.
void board_draw_smoke(int hexnum, int kind, int dx, int dy)
{
    if (gBoardSmokeHook)
        gBoardSmokeHook(hexnum, kind, dx, dy);
    draw_smoke_at_board_hex(hexnum, kind, dx, dy);
}

// A hook sees the length of the wait but does not shorten it.
void board_wait_ms(int ms)
{
    if (gBoardWaitHook)
        gBoardWaitHook(ms);
    busy_wait_ms(ms);
}

void board_show_smoke_and_wait(int ms)
{
    show_map_view();
    board_wait_ms(ms);
}

// forced can only switch forcing on: with 0 the current gForceCentre still applies. The old value
// is put back afterwards so that one forced centring does not affect later ones.
void board_centre_on_hex(int hexnum, int forced)
{
    trace_log(LOG_TRACE, "centre on board hex %d (forced %d)", hexnum, forced);
    int saved = gForceCentre;
    gForceCentre = forced ? 1 : saved;
    center_view_on_hex(hexnum);
    gForceCentre = saved;
}

int board_rest_choice(int unit, int kind, int choice)
{
    trace_log(LOG_TRACE, "board rest choice unit %d kind %d choice %d", unit, kind, choice);
    return run_rest_choice_window_board(unit, kind, choice);
}

void board_offer_commander_reassignment() { offer_commander_reassignment_board(CurrentPlayer); }

void board_end_campaign_battle()
{
    trace_log(LOG_TRACE, "end of the board battle, turn %d", CurrentTurn);
    log_modem_battle_end();
    end_campaign_battle();
}

void (*gBoardPacketHook)(int packet, int value);

// Traces the packet and shows it to the hook before the modem test, so both see it in a game
// without a modem too. It is transmitted only with a modem game and an open port.
void board_send_packet(int packet, int value)
{
    trace_log(LOG_TRACE, "board packet %d (%d)", packet, value);
    if (gBoardPacketHook)
        gBoardPacketHook(packet, value);
    if (!modem_game || !modem_port)
        return;
    // transmit_packet takes only the packet number; the value travels in this global and must be
    // set before the call.
    modem_packet_value = value;
    int result = transmit_packet(packet);
    // A peer that no longer answers ends the modem game.
    if (result)
        modem_peer_lost("In board packet", result);
}

void board_sync_with_peer(int code)
{
    trace_log(LOG_TRACE, "board sync %d", code);
    sync_up_with_peer(code);
}

// Without a top-level window it returns before touching the cursor or the trace. keep_cursor
// matters only when disabling; enabling shows the cursor regardless.
void board_enable_top_window(int enable, const char *trace, int keep_cursor)
{
    if (!TopLevelWindow)
        return;
    if (enable)
        show_mouse_cursor();
    else if (!keep_cursor)
        hide_mouse_cursor();
    trace_log(9999, "%s", trace);
    EnableWindow(TopLevelWindow, enable ? TRUE : FALSE);
}

// No window counts as enabled. board_rebuild_phase_windows relies on this, as it then makes no
// EnableWindow call on a null handle.
int board_top_window_enabled() { return !TopLevelWindow || IsWindowEnabled(TopLevelWindow); }

void board_redraw_main_screen() { redraw_main_screen(0); }

void board_swap_day_night_pictures() { load_board_terrain_graphics(); }

// Runs the phase change with the top window enabled and restores the disabled state afterwards, so
// input stays blocked if it was blocked before. EnableWindow is called directly because
// board_enable_top_window would also change the mouse cursor.
void board_rebuild_phase_windows(int phase)
{
    bool disabled = !board_top_window_enabled();
    if (disabled)
        EnableWindow(TopLevelWindow, TRUE);
    change_phase(phase);
    // Only a window found disabled is disabled again; one that was enabled is left alone.
    if (disabled)
        EnableWindow(TopLevelWindow, FALSE);
}

