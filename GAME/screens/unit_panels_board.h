// The board model's side of the unit panels.
#pragma once
#include <windows.h>

// The board unit that the panel of side shows (current unit of the side to
// move, else the target), -1 none.
int panel_unit_board(int side);
// Releases the charge entry of the unit's side and clears its charge mode.
void sync_unit_panel_toggle_board(int unit);
// 1 when the panels show a substitute for the unit's leader.
int leader_is_hidden_board(int unit);
// The leader record the panels show for the unit (its own or the
// substitute), -1 none.
int shown_leader_board(int unit);
void press_charge_button_board(HWND panel, int entry, int click_id, int check);
