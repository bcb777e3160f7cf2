// The top-level window: its procedure, painting and the menu bar.
#pragma once
#include <windows.h>

// OverviewShown, BlackScreenPending and the panel rows are the screens'.
#include "screens/panel_layout.h"
#include "screens/ui_windows.h"
#include "shell/unit_sprites.h"

extern int MenuBarShown;
extern int gMenuBarSpace;        // 0 hidden, minus the menu height shown
extern int RestoreMenuBar;
extern char gSaveGameName[260];
extern HWND hwndTerrainTool;     // the editor's terrain tool window
extern int game_in_progress;

constexpr DWORD TOP_LEVEL_STYLE = WS_MAXIMIZE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
// The top-level window's rectangle round a 640 by 480 client area.
void top_level_window_rect(RECT *frame);
LRESULT CALLBACK main_wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
int main_menu_command(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// mode 0 toggles, 1 shows, -1 hides, -2 only recomputes gMenuBarSpace.
void set_menu_bar(int draw, int mode);
int is_menu_bar_shown();
void redraw_main_screen(int relayout);
void paint_main_window(HWND window, HDC dc, const RECT *paint);
INT_PTR CALLBACK about_dlg_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
