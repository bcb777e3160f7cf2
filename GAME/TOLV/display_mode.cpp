// The optional switch of the display to 640 by 480 at start-up, undone at
// shutdown; it lasts only until it is changed back (not recorded).
#include "TOLV/program.h"

#include <cstring>

#include "shell/game_state.h"

// Walks the display's modes for one of 640 by 480 and for the size now in use, then changes to the
// first and can later change back to the second. The two flags record which structures were
// filled, so a mode that was not found leads to no change. restore_display_mode depends on the
// search having run first.
DEVMODEA GameDisplayMode;
DEVMODEA SavedDisplayMode;
static int have_game_mode;
static int have_saved_mode;

void switch_display_mode()
{
    if (!GameOptions.auto_resolution)
        return;
    HDC dc = GetDC(nullptr);
    if (!dc)
        return;
    int width = GetDeviceCaps(dc, HORZRES);
    int height = GetDeviceCaps(dc, VERTRES);
    int bits = GetDeviceCaps(dc, BITSPIXEL);
    ReleaseDC(nullptr, dc);

    DEVMODEA mode;
    memset(&mode, 0, sizeof mode);
    mode.dmSize = sizeof mode;
    for (DWORD i = 0; EnumDisplaySettingsA(nullptr, i, &mode); i++) {
        if ((int)mode.dmBitsPerPel != bits)
            continue;
        mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
        if (mode.dmPelsWidth == 640 && mode.dmPelsHeight == 480) {
            GameDisplayMode = mode;
            have_game_mode = 1;
        }
        // Neither match ends the search, so of several modes with the same size and depth the last
        // one listed is kept.
        if ((int)mode.dmPelsWidth == width && (int)mode.dmPelsHeight == height) {
            SavedDisplayMode = mode;
            have_saved_mode = 1;
        }
    }
    if (have_game_mode)
        ChangeDisplaySettingsA(&GameDisplayMode, 0);
}

void restore_display_mode()
{
    if (have_saved_mode)
        ChangeDisplaySettingsA(&SavedDisplayMode, 0);
}
