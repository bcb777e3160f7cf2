// The on/off option switches the menu commands call; each saves
// "flags.cfg" after a change.
#pragma once
#include <windows.h>

void toggle_auto_select(int unused);
void toggle_line_of_fire(HWND window);
void toggle_line_of_sight(HWND window);
void toggle_full_visibility(HWND window);
void toggle_grid();
void toggle_music(int unused);
void set_music_selection(int variant);
void toggle_sound_effects(int unused);
void toggle_video_clips(int unused);
