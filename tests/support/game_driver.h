// What the probes that drive the whole program share. The game runs from
// its own WinMain; a driver thread asks the game's thread, between its
// messages, for one step, and the step reads the game's state and posts the
// next click (a button's click area, a control, a hex of the map window),
// the way a player's clicks arrive.
#pragma once

#include <vector>

#include <windows.h>

#include "shell/ui_controls.h"

// Runs the program (as with -i -s -v) while step() is called every 50 ms on
// the game's thread; step() answers true once the probe is done, and the
// program is then closed. After that many seconds the probe gives up (exit
// code 5). Returns WinMain's code.
int run_driven_game(const char *driver_class, int seconds, bool (*step)());

// A left (or right) click posted to a window's client point.
void post_click(HWND window, int x, int y, int right = 0);
// The visible full-screen window of the phase.
HWND phase_window();
// The centre of the click area with that id, posted to its window; 0 when
// the phase has no such area.
int click_area(int id);
// A click on a control of a screen's list, at its centre or at (dx, dy).
int click_control(HWND window, UiControl *list, int id, int dx = -1, int dy = -1);
// A click on a hex of the map window; 0 when the hex is not in the view.
int click_hex(int hex, int right);

// A unit on the map now (arrived and not lost).
int on_map(int unit);
// The player's side may click: its half-turn of the battle, no box up, no
// order under way.
int player_may_click(int human_side);

// The sides' turns as the driver sees them: a line when the side to move
// changes, and the steps of each computer half-turn ("computer turn over
// after <n> steps").
struct TurnWatch {
    int last_side = -1, computer_ticks = 0, computer_seen = 0;
};
// Watches one step; during the computer's half-turn the number of its
// steps before this one, otherwise -1.
int watch_turns(TurnWatch &w, int human_side);
// 0 while the driver lets ticks pass or a new phase has just come (its line
// "phase <n>" printed, its screen given time to paint); 1 when the driver
// may act.
int phase_settled(int *wait_ticks, int *last_phase);
// The slides: a click goes on ("slide").
void click_slide(HWND screen, int *wait_ticks);
// The description's Start ("description: start").
void click_description_start(HWND screen, int *wait_ticks);

// Asks for a screenshot ("shot <name> <x> <y>", the client origin) and
// holds the game's thread until the test wrote "<name>.done" in the working
// folder (30 seconds at the most).
void wait_for_shot(const char *name);

// One step of the battle selection towards the battle of that full name and
// side: -1 when it is not in the list, 0 after a click on its entry or side,
// 1 when both are chosen (the caller clicks Start).
int battle_selection_step(HWND screen, const char *battle, int side);

// The units of the player's half-turn, moved one at a time: a right click
// selects the next, a left click on the hex that goal() chooses moves it.
struct UnitMoves {
    std::vector<int> to_move;
    int acting = -1, from = -1, to = -1, ticks = 0, select_tries = 0;
    int moves_done = 0;
};
// The units of the unit cycle list of the side to move.
void start_unit_moves(UnitMoves &m);
// One step: waits for the last move to show, or selects or moves the next
// unit (goal() -1: it stays); 0 once no unit is left to move.
int unit_moves_step(UnitMoves &m, int (*goal)(int unit), int *wait_ticks);
