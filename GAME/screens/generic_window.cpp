// The dispatcher of the full-screen window classes and the steps all
// screens share.
#include "screens/generic_window.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "screens/battle_result.h"
#include "screens/battle_selection.h"
#include "screens/scenario_description.h"
#include "screens/panel_layout.h"
#include "screens/battle_pictures.h"
#include "screens/saved_overview.h"
#include "screens/screen_services.h"
#include "board/turn_sequence.h"
#include "screens/slides.h"
#include "screens/title_screen.h"
#include "shell/blits.h"
#include "shell/data_files.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/palette.h"
#include "shell/pictures.h"
#include "shell/surfaces.h"


// Hands each message of a full-screen window to the procedure of the phase in CurrentPhase, and
// holds the picture buffers and steps those procedures share. A screen usually loads its picture
// into the backdrop, sends the colours to the display, copies the backdrop into gScreenBuffer and
// shows that buffer. When a screen goes, screen_destroyed leaves black behind it.
static uint8_t backdrop_storage[SCREEN_BYTES];
static uint8_t picture_sheet_storage[SCREEN_BYTES];
static uint8_t preview_storage[SCREEN_BYTES];
// The pointers lead to static storage, which lasts as long as the program and must not be passed
// to free.
uint8_t *gBackdropBuffer = backdrop_storage;
uint8_t *gPictureSheet = picture_sheet_storage;
uint8_t *gPreviewBuffer = preview_storage;

int gSlideSequence;
int gSlideIndex;
int gReportFromCommandTent;

LRESULT CALLBACK generic_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // The phase is read again for every message, so after a phase change the next message to the
    // same window reaches another screen's procedure.
    switch (CurrentPhase) {
    case PHASE_TITLE: return title_window_proc(window, message, wparam, lparam);
    case PHASE_BATTLE_RESULT: return battle_result_window_proc(window, message, wparam, lparam);
    case PHASE_HOSPITAL_REPORT: return hospital_report_window_proc(window, message, wparam, lparam);
    case PHASE_ARMY_ROSTER: return army_roster_window_proc(window, message, wparam, lparam);
    case PHASE_WEAPON_PURCHASE: return weapon_purchase_window_proc(window, message, wparam, lparam);
    case PHASE_END_OF_CAMPAIGN: return campaign_result_window_proc(window, message, wparam, lparam);
    case PHASE_CASUALTY_REPORT: return casualty_report_window_proc(window, message, wparam, lparam);
    case PHASE_REINF_REPORT:
        return reinforcement_report_window_proc(window, message, wparam, lparam);
    case PHASE_REST_CHOICE: return rest_choice_proc(window, message, wparam, lparam);
    case PHASE_COMBAT_REPORT:
        // The combat report has two procedures; HexWorldMode 1 takes the first, any other value
        // the second.
        return HexWorldMode == 1 ? combat_report_screen(window, message, wparam, lparam)
                                 : show_combat_report(window, message, wparam, lparam);
    case PHASE_OBJECTIVES:
    case PHASE_BRIEFING: return scenario_desc_window_proc(window, message, wparam, lparam);
    case PHASE_BATTLE_SELECTION:
    case PHASE_CAMPAIGN_SELECTION: return battle_select_window_proc(window, message, wparam, lparam);
    case PHASE_CLOSING: return closing_screen_window_proc(window, message, wparam, lparam);
    default: break;
    }
    char text[128];
    // A phase without a case is reported with its number, and the message still gets the default
    // handling.
    snprintf(text, sizeof text, "Phase (%d) not handled in %s", CurrentPhase, __FILE_NAME__);
    assert_failed(0, text, __FILE_NAME__, __LINE__);
    return DefWindowProcA(window, message, wparam, lparam);
}

// With palette 0 the picture's own colours are ignored and gPaletteRgb6 stays as it was, which
// suits files read for their bytes, such as the remap table of the load/save window.
int load_screen_picture(const char *name, uint8_t *buffer, int palette)
{
    char *path = find_data_file(name, FT_PICS, 8);
    if (!path)
        return 1;
    int failed = load_lbm(path, buffer, palette ? gPaletteRgb6 : nullptr);
    // The path from find_data_file belongs to this function, so it is released whether the load
    // succeeded or not.
    free(path);
    return failed ? 1 : 0;
}

// Loading a picture fills gPaletteRgb6 and no more; its colours reach the display with this call.
void apply_screen_palette()
{
    set_palette_range(gPaletteRgb6, FIRST_PICTURE_COLOUR, NUM_PICTURE_COLOURS);
}

void copy_backdrop_to_screen()
{
    if (gScreenBuffer)
        memcpy(gScreenBuffer, gBackdropBuffer, SCREEN_BYTES);
}

void show_screen_frame()
{
    blit_screen();
}

void screen_destroyed()
{
    // Set before the shutdown test, so the mark is left even when the rest is skipped.
    BlackScreenPending = 1;
    if (ShuttingDown)
        return;
    if (gScreenBuffer)
        memset(gScreenBuffer, 0, SCREEN_BYTES);
    blit_screen();
}
