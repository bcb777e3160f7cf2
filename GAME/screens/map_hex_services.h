// The hex positions, hex marks and message bar that the shell draws through
// (declared in screen_services.h), with the board's fog of war and the
// message bar's handle, for the screens' own map drawing.
#pragma once
#include "board/board_services.h"
#include "screens/screen_services.h"
#include "screens/ui_windows.h"   // hwndMessage
