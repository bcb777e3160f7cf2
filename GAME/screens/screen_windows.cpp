// Least form of the screens without files of their own: their windows only
// take the default handling. The battle screen's windows, the full-screen
// screens, the load/save window and the credits have files of their own.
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
#undef DEFAULT_PROC
