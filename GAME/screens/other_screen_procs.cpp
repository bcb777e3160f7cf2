// Least form of the screens that the dispatcher serves and that are built
// elsewhere (between-battle reports, weapon purchase, army roster, rest
// choice and combat report of the board model): they take the default
// handling.
#include "screens/generic_window.h"

#define DEFAULT_PROC(name)                                                        \
    LRESULT CALLBACK name(HWND window, UINT message, WPARAM wparam, LPARAM lparam) \
    {                                                                             \
        return DefWindowProcA(window, message, wparam, lparam);                   \
    }
DEFAULT_PROC(hospital_report_window_proc)
DEFAULT_PROC(army_roster_window_proc)
DEFAULT_PROC(weapon_purchase_window_proc)
DEFAULT_PROC(campaign_result_window_proc)
DEFAULT_PROC(reinforcement_report_window_proc)
#undef DEFAULT_PROC
