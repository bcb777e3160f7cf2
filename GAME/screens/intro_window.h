// The start of the game (intro clip, then the title) and the credits
// window of phase 980.
#pragma once
#include <windows.h>

constexpr int NUM_CREDIT_PICTURES = 6;   // "credit0.lbm" .. "credit5.lbm"

void start_game_intro();
LRESULT CALLBACK game_intro_wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// The credits' state: the next picture's number, the timer ticks left
// before it, and whether the exit has run.
extern int gCreditNext;
extern int gCreditCountdown;
extern int gCreditLeaving;
