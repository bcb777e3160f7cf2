// The screens' windows: the window procedures of the phase windows' classes
// (their handle variables are in shell/view_state.h), the interface sprites
// and the start of the game.
#pragma once
#include <windows.h>

#include "screens/screen_services.h"
#include "shell/view_state.h"

LRESULT CALLBACK main_map_window_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK unit1_wnd_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK unit2_wnd_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK message_bar_wnd_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK button_bar1_wnd_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK button_bar2_wnd_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK turn_display_wnd_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK command_tent_wnd_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK generic_window_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK load_save_wnd_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK msg_box_new_wnd_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK overview_wnd_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK kaz_overview_wnd_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK game_intro_wnd_proc(HWND, UINT, WPARAM, LPARAM);

// The interface sprites cut at start-up.
void load_button_sprites();
void load_panel_sprites();
void load_in_game_button_sprites();
void cut_map_overlay_sprites();

// Plays the intro unless switched off, enters the title phase and shows
// the top-level window.
void start_game_intro();
