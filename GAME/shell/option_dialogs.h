// The Options dialog (190) and the Game Speed dialog (131).
#pragma once
#include <windows.h>

INT_PTR CALLBACK options_dlg_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
void init_options_dialog(HWND dialog);
INT_PTR CALLBACK speed_control_dlg_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// The new value of a scroll-bar option for a scroll code (SB_*), the thumb
// position and the old value, kept within 0 and max; home gives max.
int scroll_option_value(int code, int thumb, int value, int max);
// 1 when the code changes the value (not thumb tracking or end scroll).
int scroll_code_changes(int code);
// Runs the Options dialog over the owner (modal).
void run_options_dialog(HWND owner);
