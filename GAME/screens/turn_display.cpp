// The turn display: time of day, undo, zoom and end of turn; and the status
// caption of the top-level window.
#include "screens/turn_display.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <windowsx.h>

#include "shell/program_state.h"
#include "board/board_tables.h"
#include "board/combat_helpers.h"
#include "data/campaign_files.h"
#include "data/save_sets.h"
#include "board/turn_sequence.h"
#include "data/calendar.h"
#include "data/kaz_init.h"
#include "data/turn_time.h"
#include "data/world_grid.h"
#include "modem/modem_game.h"
#include "rules/order_bus.h"
#include "screens/battle_pictures.h"
#include "screens/map_clicks.h"
#include "screens/map_view.h"
#include "data/battle_info.h"
#include "rules/rest_dig_in.h"
#include "screens/screen_windows.h"
#include "screens/ui_messages.h"
#include "screens/ui_windows.h"
#include "shell/blits.h"
#include "shell/config.h"
#include "shell/errors.h"
#include "shell/fonts.h"
#include "shell/game_state.h"
#include "shell/game_type.h"
#include "shell/mouse.h"
#include "shell/sound.h"
#include "shell/surfaces.h"
#include "shell/trace_log.h"
#include "shell/window_helpers.h"
#include "ai/ai_rules_hooks.h"

// Builds the status caption of the top-level window and runs the turn panel with its time-of-day
// picture and its undo, zoom and end buttons. The panel is composed in gScreenBuffer and then
// copied to the window, for a repaint and for UM_REFRESH_PANEL alike. A click is looked up by id
// and becomes an order, a zoom or a menu command, unless the side to move sits at the other
// machine. HexWorldMode decides whether supply, time of day and the end of a turn go through the
// board model.
static const char *const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};

// The phases whose caption carries date, time, supply and morale. Phase 986 has a caption of its
// own and is tested earlier.
static bool battle_phase(int p)
{
    return p == 928 || p == 929 || p == 930 || p == 931 || p == 979 || p == 981 || p == 988 || p == 989 ||
           p == 990 || p == 991 || p == 992;
}

static const char *slot_text(int slot)
{
    // A slot outside the table gives an empty text, so the caption can still be formatted.
    return (slot >= 0 && slot < gNumTurnSlots) ? gTurnTimeTable[slot].time_text : "";
}

void build_turn_caption(char *out, int size)
{
    if (CurrentPhase == 986) {
        const char *campaign = "";
        if (CampaignGame)
            campaign = gCampaign.fullname[0] ? gCampaign.fullname : gCampaign.campaign;
        // The name is cut at 40 characters. HumanSide is checked because it indexes the supply
        // array; another value shows 0.
        std::snprintf(out, size, "Tarnwick II     %.40s    Army Supply = %d", campaign,
                      (HumanSide == 0 || HumanSide == 1) ? gBattleInfo.supply[HumanSide] : 0);
        return;
    }
    // During an AI turn only the plain title appears, which keeps that side's supply and morale
    // out of sight.
    if (!battle_phase(CurrentPhase) || is_ai_turn()) {
        std::snprintf(out, size, "Tarnwick II");
        return;
    }
    char date[64], remaining[32] = "";
    const char *time_text;
    // Here the date is fixed and the time comes from TimeOfDaySlot; modem and AI games derive both
    // from CurrentTurn.
    if (!modem_game && !is_ai_game_type()) {
        std::snprintf(date, sizeof date, "July 4, 1863");
        time_text = slot_text(TimeOfDaySlot);
    } else {
        TurnDate d;
        turn_to_date(&d, CurrentTurn);
        int month = d.month >= 0 && d.month < 12 ? d.month : 0;
        // Day and month count from 0 and the year from 1861: month 6, day 2, year 2 reads "July 3,
        // 1863".
        std::snprintf(date, sizeof date, "%s %d, %d", kMonths[month], d.day + 1, 1861 + d.year);
        time_text = slot_text(d.time_slot);
    }
    if (TurnTimeLimit) {
        // The limit is in minutes, the clock in seconds. A limit of 10 with 125 seconds gone
        // leaves 475, shown as 7:55; an overrun is held at 0.
        long left = long(TurnTimeLimit) * 60 - long(std::time(nullptr) - TurnStartTime);
        if (left < 0)
            left = 0;
        // The minutes have a precision of 0, which prints nothing for a zero: in the last minute
        // that field is two blanks.
        std::snprintf(remaining, sizeof remaining, "%2.d:%2.2d", int(left / 60), int(left % 60));
    }
    // Any player other than 1 counts as side 0, which keeps the array indexes below within 0 and
    // 1.
    int side = CurrentPlayer == 1 ? 1 : 0;
    // The board model keeps its own supply pool.
    int supply = HexWorldMode ? gBattleInfo.supply[side] : gSupplyPointsBoard[side];
    std::snprintf(out, size, "ZEL 2   %s   %s   Supply = %d, Army Morale = %d %s", date, time_text, supply,
                  gArmyMoralePoints[side], remaining);
}

void update_turn_display()
{
    char caption[256];
    build_turn_caption(caption, sizeof caption);
    // In edit mode the title comes from set_main_window_title and the caption built above is not
    // used.
    if (gEditMode)
        set_main_window_title();
    else if (TopLevelWindow)
        SetWindowTextA(TopLevelWindow, caption);
    if (hwndOverview) {
        // The default is written into the map description itself, not just into the window title,
        // so it stays there afterwards.
        if (!gMapDesc.description[0])
            std::snprintf(gMapDesc.description, sizeof gMapDesc.description, "map");
        SetWindowTextA(hwndOverview, gMapDesc.description);
    }
}

int time_of_day_picture(int side)
{
    int slot = TimeOfDaySlot;
    int cls = (slot >= 0 && slot < gNumTurnSlots) ? gTurnTimeTable[slot].time_class : -1;
    // The board model keeps its own time-of-day table.
    if (!HexWorldMode)
        cls = board_time_class();
    // Maps the time class to a picture within a side's group of four. Class 1 is picture 3, so
    // side 1 gets 4 + 3 = 7, the last of the eight.
    static const int kPicture[4] = {1, 3, 0, 2};
    int num = (cls >= 0 && cls <= 3) ? kPicture[cls] : -1;
    // An unknown class trips the assertion and then returns -1, on which the painter leaves the
    // picture out.
    if (!(num > -1)) {
        KAZ_ASSERT(num > -1);
        return -1;
    }
    return (side ? 1 : 0) * 4 + num;
}

static void paint_turn_display(HWND window)
{
    if (!gScreenBuffer)
        return;
    POINT o = window_origin(window);
    RECT r;
    GetClientRect(window, &r);
    if (screen_parts_loaded())
        draw_sprite_in_window(window, CurrentPhase == 929 ? SP_TURN_BG_929 : SP_TURN_BG, gScreenPartSprites, 0, 0);
    else
        fill_rect_pitch(gScreenBuffer, 640, 0, o.x, o.y, r.right, r.bottom, 248);
    int tod = time_of_day_picture(CurrentPlayer);
    // The sheet must reach the last of the eight time-of-day pictures and have its pixels loaded;
    // otherwise the buttons fall back to plain text.
    const bool pictures = gNumInGameButtons > IGB_TIME_OF_DAY + 7 && gInGameButtonSprites[0].pixels;
    if (tod >= 0 && pictures)
        draw_sprite_in_window(window, IGB_TIME_OF_DAY + tod, gInGameButtonSprites, 3, 2);
    if (pictures) {
        // Undo has no greyed form: the pressed picture stands for it.
        draw_sprite_in_window(window, undo_available ? IGB_UNDO : IGB_UNDO + 1, gInGameButtonSprites, 36, 2);
        draw_sprite_in_window(window, IGB_ZOOM, gInGameButtonSprites, 73, 2);
        draw_sprite_in_window(window, IGB_END, gInGameButtonSprites, 143, 2);
    } else if (gSmallFont) {
        draw_text(undo_available ? "Undo" : "----", gSmallFont, gScreenBuffer, o.x + 38, o.y + 6, nullptr, 0);
        draw_text("Zoom", gSmallFont, gScreenBuffer, o.x + 75, o.y + 6, nullptr, 0);
        draw_text("End", gSmallFont, gScreenBuffer, o.x + 145, o.y + 6, nullptr, 0);
    }
    blit_screen_rect(o.x, o.y, r.right, r.bottom, o.x, o.y);
}

static bool remote_side_to_move()
{
    return modem_game && LocalSide != CurrentPlayer;
}

LRESULT CALLBACK turn_display_wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // In other phases even WM_CREATE gets default handling, so no first refresh is posted.
    if (CurrentPhase != 928 && CurrentPhase != 929 && CurrentPhase != 979) {
        if (message == WM_PAINT)
            trace_log(LOG_TRACE, "Phase (%d) not handled in %s", CurrentPhase, __FILE_NAME__);
        return DefWindowProcA(window, message, wparam, lparam);
    }
    switch (message) {
    case WM_CREATE:
        // Posted rather than sent, so the panel is drawn after the creation has finished.
        PostMessageA(window, UM_REFRESH_PANEL, 0, 0);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_NCHITTEST:
    case WM_MOUSEMOVE:
        return mouse_window_hook(window, message, wparam, lparam);
    case WM_PAINT:
        paint_turn_display(window);
        // The painter does not call BeginPaint, so the window is validated here; otherwise
        // WM_PAINT would repeat without end.
        ValidateRect(window, nullptr);
        return 0;
    case UM_REFRESH_PANEL:
        // Drawn and copied to the window whole, not validated (a pending
        // repaint only draws the same again).
        paint_turn_display(window);
        return 0;
    case WM_LBUTTONDOWN: {
        // Phase 979 shows the panel but takes no clicks.
        if (CurrentPhase != 928 && CurrentPhase != 929)
            return 0;
        int index = -1;
        int id = find_mouse_click_area(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam), window, &index);
        if (id == 871) {
            // The turn cannot be ended while editing or placing; unlike a click during the remote
            // side's turn, this is refused without a sound.
            if (gEditMode || gPlacingActive)
                return 0;
            if (remote_side_to_move()) {
                play_sound(1051, 1);
                return 0;
            }
            animate_button_press(IGB_END + 1, IGB_END, gInGameButtonSprites, -1, -1, 871, -1);
            // Outside the board model the turn ends through a posted order, while the board model
            // ends it directly.
            if (HexWorldMode)
                post_order(build_end_turn_order(CurrentPlayer));
            else
                end_turn_board(-1);
        } else if (id == 895) {
            if (remote_side_to_move())
                return 0;
            animate_button_press(IGB_ZOOM + 1, IGB_ZOOM, gInGameButtonSprites, -1, -1, 895, -1);
            toggle_zoom();
        } else if (id == 896) {
            if (!undo_available || remote_side_to_move()) {
                play_sound(1051, 1);
                return 0;
            }
            animate_button_press(IGB_UNDO + 1, IGB_UNDO, gInGameButtonSprites, -1, -1, 896, -1);
            // Undo goes through the top-level window's command handler, so without that window
            // only the button animation happens.
            if (TopLevelWindow)
                SendMessageA(TopLevelWindow, WM_COMMAND, 40131, 0);
        }
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}
