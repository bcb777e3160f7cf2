// The hex-world map's mouse clicks: selection, moves and attacks.
#pragma once

// The point of the last mouse message in top-level client coordinates.
extern int gClickX, gClickY;
// A click of the modem peer carries its hex instead of a point.
extern int gRemoteClick, gRemoteClickHex;
// Commander attachment mode (menu 40095).
extern int gAttachMode;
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
