// Forwarders from the board model to the modules around it. Where those
// modules do not offer an operation yet, the forwarder does the least:
// nothing is drawn or animated and every unit counts as visible.
#include "board/board_outside.h"

#include "modem/modem_play.h"
#include "screens/map_view.h"
#include "shell/board_sounds.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/game_type.h"
#include "shell/sound.h"
#include "shell/trace_log.h"
#include "shell/wait_message.h"

void board_feed_music() { music_refill(); }
void board_redraw_map(int flag) { request_map_redraw(flag); }
void board_refresh_unit_panels() {}
void board_select_next_unit() {}
void board_centre_on_hex_if_needed(int) {}
void board_animate_unit_move(int, int, int) {}
int board_unit_visible(int) { return 1; }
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
