// Clicks on the board map: the person at this machine, the modem peer's
// replayed clicks and the board computer opponent all come through here.
#pragma once
#include "screens/screen_services.h"

// 0, or 103 when a modem chat is open.
int left_click_in_hex_board();
// 0, or 103 when a modem chat is open or the peer has the move.
int right_click_in_hex_board();

// Draws the unit in the panel of its side (116 side 0, 117 side 1).
void show_unit_in_side_panel_board(int unit);
// Recomputes the icon of every unit stacked in the hex.
void refresh_hex_unit_icons_board(int hexnum);
// 1 when the unit may enter the hex; else 0 after saying why.
int check_enter_hex_board(int unit, int hexnum);
// Where a routed unit ordered to move retreats to, or -1.
int board_retreat_destination(int unit);
// The modem notices of a click (packets 24 and 23).
// 0, or the failed send's code: the modem game has ended and the click
// must stop.
int send_left_click_hex_to_peer(int hexnum);
int send_right_click_hex_to_peer(int hexnum);
// Set while a replayed right click of the peer runs, so that it is not sent back.
extern int gReplayingPeerClick;
// Empty hook that the board move calls (end_of_move_stub, its twin at the
// end of a move of both models, is in phase_tests.h).
void empty_move_hook_board();
