// Resets of the game's globals: the module's own state at start-up, and the
// game state before every game (options only the first time).
#include "shell/game_reset.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "board/board_services.h"
#include "data/data_services.h"
#include "shell/view_state.h"
#include "ai/ai_services.h"
#include "modem/modem_services.h"
#include "shell/data_files.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/mouse_cursor_mode.h"
#include "shell/palette.h"
#include "shell/phases.h"
#include "shell/screen_buffers.h"
#include "shell/program_state.h"

// Fills the 29-slot clock table and puts the shared globals back to their starting values.
// reset_game_state rebuilds the table on each call, but sets the AI state and the option bytes on
// its first call alone, so later games keep the options in force. reset_module_state is
// independent of it and touches just the buffer mode and the black palette.
TimeOfDayRecord gTimeOfDayTable[NUM_TIME_OF_DAY_SLOTS];

// Times are minutes since midnight and the end is inclusive: 419 is written as "06:59", which with
// its terminator fills the six bytes.
static void set_slot(int slot, int minutes, int start_min, int end_min, int kind)
{
    TimeOfDayRecord &r = gTimeOfDayTable[slot];
    r.minutes = minutes;
    std::snprintf(r.start, sizeof r.start, "%02d:%02d", start_min / 60, start_min % 60);
    std::snprintf(r.end, sizeof r.end, "%02d:%02d", end_min / 60, end_min % 60);
    r.kind = kind;
}

void build_time_of_day_table()
{
    set_slot(0, 60, 6 * 60, 6 * 60 + 59, TIME_KIND_DAWN);
    for (int s = 1; s <= 24; s++) {
        // Slot 1 starts at 420 (07:00) and slot 24 at 420 + 23 * 30 = 1110 (18:30), ending at
        // 18:59, right before dusk.
        int start = 7 * 60 + (s - 1) * 30;
        set_slot(s, 30, start, start + 29, TIME_KIND_DAY);
    }
    set_slot(25, 60, 19 * 60, 19 * 60 + 59, TIME_KIND_DUSK);
    // The night is split at midnight so that no slot wraps. The three spans last 240, 160 and 200
    // minutes, together the same 600 as three times 200.
    set_slot(26, 200, 20 * 60, 23 * 60 + 59, TIME_KIND_NIGHT);
    set_slot(27, 200, 0, 2 * 60 + 39, TIME_KIND_NIGHT);
    set_slot(28, 200, 2 * 60 + 40, 5 * 60 + 59, TIME_KIND_NIGHT);
}

void reset_module_state()
{
    BufferMode = RESOURCE_MODE_GAME;
    std::memset(gBlackPalette, 0, sizeof gBlackPalette);
}

void reset_game_state()
{
    static bool s_options_set;

    hwndMyMsgBox = nullptr;
    build_time_of_day_table();

    CurrentUnit = EnemyUnit = -1;
    CurrentUnitHex = EnemyUnitHex = -1;
    CurrentTurn = 1;
    CurrentPlayer = 0;
    TimeOfDaySlot = 0;
    AutoPlay = 0;
    NumMoveableUnits = 0;
    NumOfUnitsOnBoard = 0;
    gStateCarried[0] = -1;

    CommonDirectory = "common\\";

    gViewLeftCol = 0;
    gViewTopRow = 0;
    // The same origin that set_zoomed_scroll_origin computes for column 0 and row 0.
    gScrollPixelX = -gMapViewX;
    gScrollPixelY = -gMapViewY;

    gMouseCursorMode = 0;
    gMenuBarSpace = 0;
    ShuttingDown = 0;

    NumOfReinfAreas = 0;
    for (ReinfAreaRecord &area : ReinfAreas)
        area.area_active = 0;

    clear_modem_message_replies();

    std::memset(BoardBattleTallies, 0, sizeof BoardBattleTallies);
    std::memset(BoardCaptureTallies, 0, sizeof BoardCaptureTallies);
    for (int i = 2; i <= 4; i++)
        gStateCarried[i] = 0;

    // The positions follow GameOptionsRecord: byte 8 at 0 is the Beginner level, byte 11 at 1
    // turns FOW on. Bytes not listed keep their values.
    if (!s_options_set) {
        s_options_set = true;
        reset_ai_state();
        uint8_t *options = game_option_bytes();
        for (int i : {0, 1, 11, 17, 18, 19, 21, 24, 25})
            options[i] = 1;
        for (int i : {2, 3, 8, 10, 29})
            options[i] = 0;
    }
}
