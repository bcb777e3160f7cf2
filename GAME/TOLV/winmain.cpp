// The program's entry: start-up in its fixed order, the main loop, the end.
#include <windows.h>

#include "TOLV/program.h"
#include "ai/ai_log.h"
#include "board/combat_log.h"
#include "data/campaign_catalogue.h"
#include "data/kaz_init.h"
#include "data/save_sets.h"
#include "screens/screen_windows.h"
#include "shell/config.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/message_texts.h"
#include "shell/trace_log.h"

// Carries the program from its settings to its exit code. WinMain loads settings and texts, turns
// away a second copy, prepares the game state, switches the display on the platforms it tests for,
// and shows a splash box while the window and graphics are built; the main loop then supplies the
// code to return. close_startup_box uses SendMessage, so the box is destroyed and hModeless
// cleared before the call returns. Once the display has been switched, both a failed start-up and
// the normal end restore it.
static void close_startup_box()
{
    if (hModeless)
        SendMessageA(hModeless, WM_CLOSE, 0, 0);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show)
{
    read_ini_settings();
    GameType = 6;
    parse_command_line(command_line);
    // A module that is already set is kept; otherwise the dialogs and menus come from the
    // executable itself.
    if (!ResourceModule)
        ResourceModule = instance;
    load_string_table();
    // The help box is made of the texts just loaded.
    show_pending_command_line_help();
    CreateDirectoryA("logs", nullptr);
    set_internal_revision();
    if (previous)
        return 0;
    GlobalInst = instance;
    trace_log(LOG_NEW_GAME, "Here is the start of the game");
    write_combat_log(LOG_COMBAT_NEW_GAME, "Here is the start of the game");
    write_ai_log(LOG_NEW_GAME, "Here is the start of the game");

    if (is_already_running()) {
        MessageBoxA(nullptr, message_text(373), "Error", MB_ICONEXCLAMATION | MB_OK);
        return 0;
    }
    parse_campaign_data("data.dat");
    pre_init_game();

    int display_switched = 0;
    OSVERSIONINFOA version;
    // GetVersionExA fails unless the size is filled in first.
    version.dwOSVersionInfoSize = sizeof version;
    if (GetVersionExA(&version) && (version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS ||
                                    version.dwPlatformId == VER_PLATFORM_WIN32_NT)) {
        display_switched = 1;
        switch_display_mode();
    }

    hModeless = CreateDialogA(ResourceModule, MAKEINTRESOURCEA(126), nullptr, splash_dlg_proc);
    KAZ_ASSERT(hModeless);
    if (!check_colour_depth(instance) ||
        !init_instance(instance, previous, show, command_line)) {
        close_startup_box();
        if (display_switched)
            restore_display_mode();
        return 0;
    }
    kaz_init();
    KAZ_ASSERT(hModeless);
    close_startup_box();
    ShowWindow(TopLevelWindow, SW_SHOWNORMAL);
    start_game_intro();

    // The autosave writes its files while the next phase goes on.
    gAutosaveOnItsOwnThread = 1;
    int code = run_main_loop();
    // With the autosave on its own thread, a save can still be under way when the loop ends.
    finish_recent_game_save();

    if (display_switched)
        restore_display_mode();
    trace_log(LOG_GAME_ENDED, "AND Here is the end of the game");
    write_combat_log(LOG_COMBAT_GAME_ENDED, "AND Here is the end of the game");
    write_ai_log(LOG_GAME_ENDED, "AND Here is the end of the game");
    return code;
}
