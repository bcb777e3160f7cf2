// The button bars of the battle screen and the rest choice window.
#pragma once
#include <windows.h>

#include "screens/screen_services.h"

// Set by the menu commands Dig In, Rest and Formation (853 to 855).
extern int gPendingBar1Click;
LRESULT CALLBACK rest_choice_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// The state of the rest choice window after its set-up (for tests).
struct RestChoiceRows {
    int cost[5];       // 1040 to 1044
    int enabled[5];
    int chosen;        // the default code, or 1044
    int top;           // the highest row that may be picked
};
void compute_rest_choice_rows(int unit, RestChoiceRows *rows);
// Why row k (code 1040 + k) is blocked for the unit (or all units, -1), or
// null: "Full Supply required" or "Limited by Enemy".
const char *rest_choice_reason(int unit, int k);
// The text of row k: the cost, its lack against the pool, or the reason.
void format_rest_choice_row(char *out, int size, int k, int cost, int pool, const char *reason);

// The window's picture, both models: "comb_rpt.lbm" with its two cells (the
// window and the row marker); 0, or -1 when the sheet did not load.
int load_rest_choice_picture();
void paint_rest_choice_window(HWND window, const char (*header)[64], const char (*rows)[64], int chosen);
// The "Done" button's press at its place in the window.
void press_rest_choice_done(HWND window);

// The one rest choice window of both models (phase 990, rest_choice_proc):
// a model gives its rows, its pool, its reasons and what the choice does.
struct RestChoiceModel {
    void (*compute_rows)(int unit, RestChoiceRows *rows);
    int (*supply_pool)();
    // Why row k is blocked, or null; null for a model without reasons.
    const char *(*reason)(int unit, int k);
    // Applies the chosen code when the window closes; null: the caller does.
    int (*apply)(int unit, int code);
    // Called once the rows are set, before the window opens; may be null.
    void (*opened)(int unit, int kind);
    bool clear_map_mode;   // the map mode is dropped while the window is up
};
// Sets the rows up for the unit (or all units, -1), runs the window and
// returns the chosen code; 1044 at once when no row can be picked.
int run_rest_choice(const RestChoiceModel *model, int unit, int kind);
