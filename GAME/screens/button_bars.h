// The button bars of the battle screen and the rest choice window.
#pragma once
#include <windows.h>

// Set by the menu commands Dig In, Rest and Formation (853 to 855).
extern int gPendingBar1Click;
// The rest choice (1040 to 1044) for a unit or all units (-1); kind 64 dig
// in, 128 rest.
int run_rest_choice_window(int unit, int kind, int choice);
LRESULT CALLBACK rest_choice_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// The state of the rest choice window after its set-up (for tests).
struct RestChoiceRows {
    int cost[5];       // 1040 to 1044
    int enabled[5];
    int chosen;        // the default code, or 1044
    int top;           // the highest row that may be picked
};
void compute_rest_choice_rows(int unit, RestChoiceRows *rows);
