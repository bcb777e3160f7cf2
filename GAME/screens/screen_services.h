// What the shell's phases and menu commands ask of the screens besides the
// window table: the panel messages, map modes, unit cycling, overlays and
// highlights, the view centre, the overview picture, the slide show, the
// scenario lists and the load/save window.
#pragma once
#include <windows.h>

#include "screens/battle_selection.h"
#include "screens/board_map_clicks.h"
#include "screens/generic_window.h"
#include "screens/load_save_window.h"
#include "screens/map_drawing.h"
#include "screens/map_modes.h"
#include "screens/map_view.h"
#include "screens/overview_windows.h"
#include "screens/phase_tests.h"
#include "screens/ui_messages.h"
#include "screens/unit_cycle.h"

// What the board model asks of the battle screens: the first moveable unit
// made current after its attacker was lost, a board hex centred when it is
// not well inside the view, and the combat smoke at a board hex (a cloud of
// draw_smoke at the hex's screen position plus an offset) with the map view
// copied to the window.
void select_first_moveable_unit_board(int side);
void centre_on_hex_if_needed(int hexnum);
void draw_smoke_at_board_hex(int hexnum, int kind, int dx, int dy);
void show_map_view();
