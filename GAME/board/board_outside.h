// The board model's calls into the screens, sound, computer opponent and
// game messages, gathered in one place so that the board logic runs headless.
// Each forwards to the module that owns the operation.
#pragma once

void board_feed_music();
void board_redraw_map(int flag);
void board_refresh_unit_panels();
void board_select_next_unit();
void board_centre_on_hex_if_needed(int hexnum);
void board_animate_unit_move(int unit, int from_hex, int to_hex);
// 1 when the viewer may see the unit (fog of war of the map drawing).
int board_unit_visible(int unit);
// 1 when the computer plays the side to move outside a modem game.
int board_computer_moves();
void board_play_move_sound(int unit);
void board_stop_move_sound(int unit);
// Game message (id, header, text): the text is passed as data, never as a format.
void board_game_message(int id, const char *header, const char *text);
void board_wait_message(const char *text);
// In a modem game, after a move: both machines agree before going on.
void board_sync_after_move();
