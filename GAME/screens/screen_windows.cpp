// Least form of the full-screen windows: they take only the default
// handling (the generic window hands the rest choice and the combat report
// to their procedures) and the start of the game goes straight to the title
// phase. The battle screen's windows have files of their own.
#include "screens/screen_windows.h"

#include "screens/button_bars.h"
#include "screens/combat_report.h"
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
DEFAULT_PROC(command_tent_wnd_proc)
DEFAULT_PROC(load_save_wnd_proc)
DEFAULT_PROC(msg_box_new_wnd_proc)
DEFAULT_PROC(game_intro_wnd_proc)
#undef DEFAULT_PROC

LRESULT CALLBACK generic_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (CurrentPhase == 990 && HexWorldMode)
        return rest_choice_proc(window, message, wparam, lparam);
    if (CurrentPhase == 991 && HexWorldMode)
        return combat_report_screen(window, message, wparam, lparam);
    return DefWindowProcA(window, message, wparam, lparam);
}

void start_game_intro()
{
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    if (!SkipIntroVideo)
        play_video_file("intro1.smk", 0, 0);
    change_phase(PHASE_TITLE);
    ShowWindow(TopLevelWindow, SW_SHOWNORMAL);
}
