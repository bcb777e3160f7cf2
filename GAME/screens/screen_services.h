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

// What the combat rules ask of the screens: the pictures of a fight over the
// map, each drawn at a hex and copied to the window at once (the rules make
// the pauses). The volley smoke is the puff of an assault at the attacked
// hex; the muzzle smoke is the firing side's, beside a battery's hex; the
// ranged target marks the hex a shot falls on.
void show_volley_smoke(int hex);
void show_muzzle_smoke(int hex, int side);
void show_ranged_target(int hex);

// What the board model asks of the battle screens: the first moveable unit
// made current after its attacker was lost, a board hex centred when it is
// not well inside the view, and the combat smoke at a board hex (a cloud of
// draw_smoke at the hex's screen position plus an offset) with the map view
// copied to the window.
void select_first_moveable_unit_board(int side);
void centre_on_hex_if_needed(int hexnum);
void draw_smoke_at_board_hex(int hexnum, int kind, int dx, int dy);
void show_map_view();
