// The window table of the current phase: its windows and click groups, the
// handle variable of each window id, and the battle phases' table.
#pragma once
#include <cstdint>

#include <windows.h>

constexpr int MAX_NUM_UI_WINDOWS = 40;
constexpr uint32_t UI_CLICK_GROUP = 1000;   // style of a click group

struct UiWindowRecord {
    int32_t id;
    int32_t x, y, width, height;
    uint32_t style;
    HWND handle;
    const char *class_name;
    const char *title;
    int32_t child_id;
    int32_t parent_id;
};

extern UiWindowRecord UiWindow[MAX_NUM_UI_WINDOWS];
extern int NumOfUiWindows;

extern HWND hwndCommandTent, hwndGameIntro, hwndTitle, hwndBattleSelect, hwndScenarioDesc;
extern HWND hwndLoadSave, hwndButtonBar1, hwndButtonBar2, hwndTurnDisplay, hwndClosingScreen;
// 1 while the overview window is to be shown (menu "Overview Map").
extern int OverviewShown;

// The handle variable of a window id, or null when the id has none.
HWND *ui_window_handle_slot(int id);
void create_ui_windows(int count);
void show_ui_windows(int count);
void destroy_ui_windows();
void clear_ui_window_handle(int index);
int find_ui_window(int id);
int get_ui_window_rect(int id, int with_parent, RECT *out);
int find_parent_group(int id);
int get_click_area_rect(int click_id, int ignored, RECT *out);

// Writes the 16 entries of phases 928 and 929 from index 0 for the side to
// move (the bottom row's order follows it); returns the count. The shell's
// window-table builder calls it, then create_ui_windows and
// show_ui_windows with the count.
int fill_battle_window_table(int side_to_move);
// Fills, creates and shows the battle windows; returns the count, which the
// caller stores in NumOfUiWindows.
int load_battle_ui_windows(int side_to_move);
