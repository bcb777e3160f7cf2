// Least form of the screens: their windows only take the default handling
// and the start of the game goes straight to the title phase.
#include "screens/screen_windows.h"

#include "shell/config.h"
#include "shell/game_state.h"
#include "shell/phases.h"
#include "shell/video.h"

HWND hwndOverview;
HWND hwndUnit1;
HWND hwndUnit2;
HWND hwndGeneric;

#define DEFAULT_PROC(name)                                                        \
    LRESULT CALLBACK name(HWND window, UINT message, WPARAM wparam, LPARAM lparam) \
    {                                                                             \
        return DefWindowProcA(window, message, wparam, lparam);                   \
    }
DEFAULT_PROC(main_map_window_proc)
DEFAULT_PROC(unit1_wnd_proc)
DEFAULT_PROC(unit2_wnd_proc)
DEFAULT_PROC(message_bar_wnd_proc)
DEFAULT_PROC(button_bar1_wnd_proc)
DEFAULT_PROC(button_bar2_wnd_proc)
DEFAULT_PROC(turn_display_wnd_proc)
DEFAULT_PROC(command_tent_wnd_proc)
DEFAULT_PROC(generic_window_proc)
DEFAULT_PROC(load_save_wnd_proc)
DEFAULT_PROC(msg_box_new_wnd_proc)
DEFAULT_PROC(overview_wnd_proc)
DEFAULT_PROC(kaz_overview_wnd_proc)
DEFAULT_PROC(game_intro_wnd_proc)
#undef DEFAULT_PROC

void load_button_sprites() {}
void load_panel_sprites() {}
void load_in_game_button_sprites() {}
void cut_map_overlay_sprites() {}

void start_game_intro()
{
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    if (!SkipIntroVideo)
        play_video_file("intro1.smk", 0, 0);
    change_phase(PHASE_TITLE);
    ShowWindow(TopLevelWindow, SW_SHOWNORMAL);
}

void update_turn_display() {}
