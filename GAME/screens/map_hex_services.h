// What the shell's map drawing, move animation and mouse layer ask of the
// battle screens, now listed in screen_services.h; the board's fog of war is
// the board's, the message bar's handle the shell's.
#pragma once
#include "board/board_services.h"
#include "screens/screen_services.h"
#include "screens/ui_windows.h"   // hwndMessage
