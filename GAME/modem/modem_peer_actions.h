// What the packet loop asks of the board model and the screens to carry out
// the peer's actions, gathered in one place. Each forwards to the routine
// that owns the action.
#pragma once

// The board's right click in a hex for the peer: select the unit there.
void peer_select_in_hex(int hexnum);
// The board's left click in a hex for the peer: move or attack.
void peer_click_in_hex(int hexnum);
// The end of the peer's half-turn with its rest choice.
void peer_end_turn(int rest_choice);
void peer_put_unit_to_sleep();
void peer_dig_in(int rest_choice);
void peer_rest(int rest_choice);
void peer_change_formation();
// The charge button of the side to move's unit panel.
void peer_press_charge_button(int side);
// Button 0 done, 1 previous, 2 next of the commander reassignment box.
void peer_press_reassign_button(int button);
void peer_select_next_unit();
void peer_select_prev_unit();
// The campaign end-of-battle step.
void peer_end_battle();
// Loads the battle of a scenario path (both machines start it alike);
// 1 when loaded.
int peer_start_loaded_battle(const char *path);
// Starts a saved game from its file; 1 when loaded.
int peer_start_game_from_file(const char *path);
// Closes the title screen on the machine that did not choose the battle
// and, for a scenario, starts the selected battle; 1 when done.
int peer_close_title(int saved_game);
