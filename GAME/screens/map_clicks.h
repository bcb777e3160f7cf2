// The hex-world map's mouse clicks: selection, moves and attacks.
#pragma once

// The point of the last mouse message in top-level client coordinates.
extern int gClickX, gClickY;
// A click of the modem peer carries its hex instead of a point.
extern int gRemoteClick, gRemoteClickHex;
// Commander attachment and editor placing wait on gPlacingActive.
#include "editor/placing_state.h"
// 1 while the current unit is set to charge.
extern int charge_flag;   // rules/combat_rules.cpp

// flag 1: Shift held or a double click. Both return 0; the right click 103
// when it must wait.
int map_left_click(int flag);
int map_right_click(int flag);
void post_attack_order(int hex);
// The hex of the unit of the computer's current hex-world order, -1 when no
// order is being carried out: a right click during the computer's turn
// takes it.
int ai_order_unit_hex();
void show_unit_information(int column, int row);
// Text of the information box of one hex (what show_unit_information shows).
void format_unit_information(int column, int row, char *out, int size);

// Editor mode (editor_map_clicks.cpp). found: the point lies on a hex.
int editor_map_left_click(int column, int row, int found, int flag);
int editor_map_right_click(int column, int row, int found, int flag);
// mode 1 selects the unit of the hex (of the turn shown), 0 moves CurrentUnit
// there; 1 when it did.
int editor_select_or_move_unit(int column, int row, int mode);
// The first unit of the hex and turn (layer above 0), the first unit of the
// hex other than CurrentUnit (layer 0), else CurrentUnit.
int find_editor_unit(int column, int row, int layer);
