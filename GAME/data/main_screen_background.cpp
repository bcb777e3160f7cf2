/*
 * Loads the main screen's picture and palette and makes the screen ready for a full redraw. The
 * picture goes into gBackgroundPicture first and is then copied over gScreenBuffer, after which
 * the view, the palette and the panels are set and a map redraw is requested.
 */
#include "data/main_screen_background.h"

#include <cstdlib>
#include <cstring>

#include "data/kaz_init.h"
#include "data/turn_time.h"
#include "screens/screen_services.h"
#include "shell/view_state.h"
#include "shell/data_files.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/palette.h"
#include "shell/phases.h"
#include "shell/pictures.h"
#include "shell/screen_buffers.h"
#include "shell/surfaces.h"
#include "shell/tile_geometry.h"
#include "shell/window_helpers.h"
#include "shell/program_state.h"

int BlackScreenPending;

static bool is_night_slot()
{
    // The range tests come first because they guard the table index; a slot outside the table
    // counts as day.
    return TimeOfDaySlot >= 0 && TimeOfDaySlot < gNumTurnSlots && gTurnTimeTable[TimeOfDaySlot].time_class == 1;
}

void load_main_screen_background(int move_panels)
{
    load_main_screen_picture(move_panels, is_night_slot());
}

void load_main_screen_picture(int move_panels, bool night)
{
    if (!gScreenBuffer)
        return;
    const char *name = MenuBarShown ? (night ? "nmainsc2.lbm" : "mainscr2.lbm")
                                    : (night ? "nmainscr.lbm" : "mainscrn.lbm");
    char *path = find_data_file(name, FT_PICS, 8);
    // The order of the tests matters: load_lbm runs only with a path and a buffer to fill.
    if (!path || !gBackgroundPicture || load_lbm(path, gBackgroundPicture, gPaletteRgb6) != 0) {
        fatal_error(-73, path ? path : name, "main_screen_background.cpp", 313);
        free(path);
        return;
    }
    free(path);
    // The request works once: the flag is cleared here, so later loads do not start black.
    if (BlackScreenPending) {
        black_screen(TopLevelWindow);
        BlackScreenPending = 0;
    }
    memcpy(gScreenBuffer, gBackgroundPicture, SCREEN_BYTES);
    init_view_defaults();
    clamp_map_scroll();
    set_palette_range(gPaletteRgb6, 10, 236);
    if (move_panels) {
        shift_panels_for_menu();
        set_view_origin(gViewLeftCol, gViewTopRow);
    }
    if (!MenuBarShown && gHalfZoom && gEditMode)
        clamp_view_origin();
    refresh_panel_windows();
    request_map_redraw(1);
}
