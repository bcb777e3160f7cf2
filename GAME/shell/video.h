// Video clips: the clip window of the class "SmackerWinClass" over the
// darkened game screen, its own message loop, and the combat clip queue.
#pragma once
#include <cstdint>

#include <windows.h>

struct SmkClip;
struct SmkBuffer;

constexpr UINT UM_VIDEO_DONE = 1284;
constexpr UINT UM_REDRAW_WINDOW = 1281;
constexpr int VIDEO_RAMP_FIRST = 214;
constexpr int VIDEO_RAMP_COUNT = 32;

// 1 while a clip plays (the modem poll waits meanwhile).
extern int VideoInProgress;
extern HWND gVideoWindow;
extern int gVideoRunning;
extern SmkClip *gVideoClip;
extern SmkBuffer *gVideoBuffer;
extern int gVideoX, gVideoY;
// Frames shown since start-up.
extern int gVideoFramesShown;

LRESULT CALLBACK video_wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// Plays one clip by name; restore darkens and restores the game screen.
int play_video_file(const char *name, int unused, int restore);
// Plays the queued clips, then empties the queue and redraws the screen.
void play_video_queue();

// Steps of the player.
int open_video_window(int darken);
int play_smacker_file(const char *path);
void close_video_window(int restore);
void video_idle_step();
void video_frame();
void video_paint();
void stop_video();
// Every colour c of the 6-bit palette maps to 245 - (r + g + b) / 6, and
// every pixel of the game screen takes its colour's mapping.
void darken_screen();
