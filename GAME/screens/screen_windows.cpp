// Least form of the battle screens: their windows only take the default
// handling. The full-screen screens, the load/save window and the credits
// have files of their own.
#include "screens/screen_windows.h"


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
DEFAULT_PROC(msg_box_new_wnd_proc)
DEFAULT_PROC(overview_wnd_proc)
DEFAULT_PROC(kaz_overview_wnd_proc)
#undef DEFAULT_PROC

void cut_map_overlay_sprites() {}

void update_turn_display() {}
