// Least form of the board model's rest choice and combat report, which the
// dispatcher serves: they take the default handling.
#include "screens/generic_window.h"

#define DEFAULT_PROC(name)                                                        \
    LRESULT CALLBACK name(HWND window, UINT message, WPARAM wparam, LPARAM lparam) \
    {                                                                             \
        return DefWindowProcA(window, message, wparam, lparam);                   \
    }
DEFAULT_PROC(rest_choice_proc_board)
DEFAULT_PROC(show_combat_report)
#undef DEFAULT_PROC
