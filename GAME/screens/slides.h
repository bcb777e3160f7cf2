// The slide shows of phase 996: the introduction before a scenario
// description (sequence 1) and the closing slides (sequence 0).
#pragma once
#include <windows.h>

LRESULT CALLBACK closing_screen_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// The slides of a sequence (0 for another number) and their pictures.
int slide_count(int sequence);
const char *slide_picture(int sequence, int index);
