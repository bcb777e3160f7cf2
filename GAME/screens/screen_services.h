// What the shell's phases and menu commands ask of the screens besides the
// window table: the panel messages, map modes, unit cycling, overlays and
// highlights, the view centre, the overview picture, the slide show, the
// scenario lists and the load/save window.
#pragma once
#include <windows.h>

#include "screens/battle_selection.h"
#include "screens/generic_window.h"
#include "screens/load_save_window.h"
#include "screens/map_drawing.h"
#include "screens/map_modes.h"
#include "screens/map_view.h"
#include "screens/overview_windows.h"
#include "screens/phase_tests.h"
#include "screens/ui_messages.h"
#include "screens/unit_cycle.h"
