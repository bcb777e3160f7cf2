// The top-level window: its procedure, painting and the menu bar.
#pragma once
#include <windows.h>

// OverviewShown, BlackScreenPending and the panel rows are the screens'.
#include "screens/panel_layout.h"
#include "screens/ui_windows.h"
#include "shell/unit_sprites.h"
// The menu bar's state and the saved game's name are the shell's;
// set_menu_bar and redraw_main_screen are listed in the TOLV services.
#include "TOLV/tolv_services.h"
#include "shell/program_state.h"

constexpr DWORD TOP_LEVEL_STYLE = WS_MAXIMIZE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
// The top-level window's rectangle round a 640 by 480 client area.
void top_level_window_rect(RECT *frame);
LRESULT CALLBACK main_wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
int main_menu_command(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
int is_menu_bar_shown();
void paint_main_window(HWND window, HDC dc, const RECT *paint);
INT_PTR CALLBACK about_dlg_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
