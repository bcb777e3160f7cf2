// Video clips.
#pragma once
#include <windows.h>

// 1 while a clip plays (the modem poll waits meanwhile).
extern int VideoInProgress;

LRESULT CALLBACK video_wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// Plays one clip by name; restore darkens and restores the game screen.
int play_video_file(const char *name, int unused, int restore);
