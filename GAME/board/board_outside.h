// The board model's calls into the screens, sound, computer opponent and
// game messages, gathered in one place so that the board logic runs headless.
// Each forwards to the module that owns the operation.
#pragma once

void board_feed_music();
void board_redraw_map(int flag);
void board_refresh_unit_panels();
// The charge flag cleared and the toggles of both unit panels recomputed.
void board_update_panel_toggles();
// The side's next moveable unit made current after the unit's action.
void board_select_next_unit(int old_unit);
// The side's first moveable unit made current (the attacker was lost).
void board_select_first_moveable_unit();
void board_centre_on_hex_if_needed(int hexnum);
// The enemy unit selected as on the map, and the unit panel that shows its
// side refreshed.
void board_select_enemy_unit(int unit);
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
// In modem play, after a board combat: waits for the peer.
void board_sync_after_combat();

// Sounds of the board's actions: the error sound 1051 of a refused action,
// and the formation, dig-in, rest and time-of-day sounds by their module's
// fixed ids. A test may watch them through gBoardSoundHook (id or kind, unit
// or time class, on).
constexpr int BOARD_SOUND_ERROR = 1051;
constexpr int BOARD_SOUND_FORMATION = 1;
constexpr int BOARD_SOUND_DIG_IN = 2;
constexpr int BOARD_SOUND_REST = 3;
constexpr int BOARD_SOUND_TIME_OF_DAY = 4;
extern void (*gBoardSoundHook)(int sound, int arg, int on);
void board_play_error_sound();
void board_play_formation_sound(int unit);
void board_play_dig_in_sound(int unit);
void board_play_rest_sound(int unit);
void board_play_time_of_day_sound(int time_class, int on);

// Game message with its answer mode and box type; returns the answer.
int board_ask(int id, int mode, int box_type, const char *header, const char *text);
// 1 when a message about the side's units is shown at this machine: always
// in a two-player game, else only for the local side.
int board_side_sees_messages(int side);
void board_redraw_hex(int hexnum);
void board_update_turn_display();
// Combat smoke at the hex's screen position plus an offset, then shown.
void board_draw_smoke(int hexnum, int kind, int dx, int dy);
void board_show_smoke_and_wait(int ms);
// The game's wait (the music is fed meanwhile).
void board_wait_ms(int ms);
// Test seams: see each smoke cloud and each wait.
extern void (*gBoardSmokeHook)(int hexnum, int kind, int dx, int dy);
extern void (*gBoardWaitHook)(int ms);
void board_centre_on_hex(int hexnum, int forced);
// The rest choice of the board (1040-1044): asked when choice is -1.
int board_rest_choice(int unit, int kind, int choice);
void board_offer_commander_reassignment();
// End of the battle: the campaign end-of-battle step (statistics, saves,
// result screens).
void board_end_campaign_battle();
// Modem play: the packet of a board action to the peer and the pause and
// synchronisation after a formation change.
void board_send_packet(int packet, int value);
// Test seam: sees every board packet handed to the modem layer.
extern void (*gBoardPacketHook)(int packet, int value);
void board_sync_with_peer(int code);
// The top-level window while the computer moves (traced as the game does);
// the mouse cursor is shown with it, and hidden with it unless keep_cursor.
void board_enable_top_window(int enable, const char *trace, int keep_cursor = 0);
int board_top_window_enabled();
// The screens around a change of side: main screen, hex pictures of the
// time of day, palette, the phase's windows.
void board_redraw_main_screen();
void board_swap_day_night_pictures();
void board_rebuild_phase_windows(int phase);
