// The handle variables of the screens' windows that no screen file owns.
// Every window procedure has a file of its own.
#include "screens/screen_windows.h"

HWND hwndOverview;
HWND hwndUnit1;
HWND hwndUnit2;
HWND hwndGeneric;
