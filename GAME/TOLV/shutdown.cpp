// The one-time shutdown: every route to the end of the program comes here.
#include "TOLV/program.h"

#include <cstdio>

#include "TOLV/main_window.h"
#include "data/save_sets.h"
#include "modem/modem_session.h"
#include "ai/ai_turn.h"
#include "modem/modem_packet.h"
#include "modem/modem_port.h"
#include "shell/config.h"
#include "shell/fonts.h"
#include "shell/game_state.h"
#include "shell/screen_buffers.h"
#include "shell/sound.h"
#include "shell/surfaces.h"
#include "shell/ui_controls.h"

// Takes the program down in two layers: shutdown_program guards against a second run and removes
// the windows, and shutdown_modules releases buffers, fonts and sound on the way. The disconnect
// packet goes out before the modem game is ended, while there is still a session to carry it. The
// recent save is finished first, before the game buffers are freed.
void shutdown_modules()
{
    if (modem_port) {
        transmit_packet(DISCONNECT_PACKET);
        end_modem_game();
    }
    free_game_buffers();
    free_fonts();
    shutdown_windows();
    sound_shutdown();
    free_ai_groups();
    save_flags_cfg();
    free_medium_unit_sprites();
    fflush(nullptr);
}

void shutdown_program()
{
    static int done;
    if (done)
        return;
    // Set before any window is destroyed, since DestroyWindow runs window procedures that could
    // lead back here.
    done = 1;
    ShuttingDown = 1;
    finish_recent_game_save();
    if (hwndTerrainTool) {
        DestroyWindow(hwndTerrainTool);
        hwndTerrainTool = nullptr;
    }
    if (hModeless) {
        DestroyWindow(hModeless);
        hModeless = nullptr;
    }
    release_game_surfaces(TopLevelWindow);
    shutdown_modules();
    if (TopLevelWindow)
        DestroyWindow(TopLevelWindow);
    restore_display_mode();
    PostQuitMessage(0);
}
