// Phase changes: the phase number says which screen or mode is live; each
// phase has a fixed table of windows and of click, cursor and hint areas.
#pragma once
#include <cstdint>

#include <windows.h>

constexpr int MAX_NUM_UI_WINDOWS = 40;
constexpr uint32_t UI_CLICK_GROUP = 1000;   // style of a click group

// One window or click group of the current phase.
struct UiWindowRecord {
    int32_t id;
    int32_t x, y, width, height;   // a group's rectangle is inside its window
    uint32_t style;
    HWND handle;
    const char *class_name;
    const char *title;
    int32_t child_id;
    int32_t parent_id;             // a group's window
};

extern UiWindowRecord UiWindow[MAX_NUM_UI_WINDOWS];
extern int NumOfUiWindows;

// Leaves the current phase and enters the given one.
void change_phase(int phase);
// Tears the old phase down; returns the old number of hint areas.
int leave_phase(int old_phase, int new_phase);
int setup_phase_windows(int phase);
// The battle phases' set-up: also starts timer 17 under a turn time limit
// when a new half-turn begins.
int setup_battle_phase_windows(int phase);
// Fills UiWindow for the phase without creating anything: the count, or
// -1 for a phase without a table.
int build_ui_window_table(int phase);
// Fills the table, creates and shows the windows; returns the count.
int load_ui_windows(int phase);
int load_mouse_click_areas(int phase);
// The cursor areas of a phase (900: start-up, none); returns their count.
int load_mouse_cursor_areas(int phase);
int load_mouse_msg_bar_areas(int phase);
// The map view geometry, once per run.
void init_view_defaults();
// 1 for the phases that sit over a battle and keep its turn clock.
int phase_keeps_battle(int phase);
// Stops timer 17 and forgets the half-turn it was started for.
void stop_turn_clock();
// Starts timer 17 for a battle half-turn under a time limit, unless it
// already runs for this half-turn.
void start_turn_clock(int phase);
int turn_clock_running();

extern int gMapViewX, gMapViewY, gMapViewW, gMapViewH;
extern int gScrollPixelX, gScrollPixelY;
