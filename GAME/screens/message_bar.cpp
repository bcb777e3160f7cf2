// The message bar: the hint of the area under the mouse, after the filters
// of the panels, the charge button and the screens.
#include "screens/message_bar.h"

#include "modem/modem_game.h"
#include "screens/command_tent.h"
#include "screens/reinforcement_report.h"
#include "screens/scenario_description.h"
#include "screens/weapon_purchase.h"

#include <cstring>

#include "screens/battle_pictures.h"
#include "screens/map_hex_services.h"
#include "screens/screen_windows.h"
#include "screens/ui_messages.h"
#include "screens/unit_panels.h"
#include "shell/errors.h"
#include "shell/fonts.h"
#include "shell/game_state.h"
#include "shell/message_texts.h"
#include "shell/mouse.h"
#include "shell/surfaces.h"
#include "shell/blits.h"
#include "shell/window_helpers.h"

// Holds the id after filtering, so it can differ from the one asked for: 3105 asked for in phase
// 992 is kept as 3106.
int gShownHintId = -1;

// A negative text_index means the row has no MessageText and shows its fallback. A null fallback
// ends as the "Need a message" placeholder when the text is missing too.
struct HintRow {
    int first, last, text_index;   // ids first..last show MessageText from text_index on
    int step;                      // 1: consecutive texts, 0: one text for all
    const char *fallback;
};

// Searched from the top, and the first row whose range holds the id decides.
static const HintRow kHints[] = {
    {1000, 1000, 102, 0, "Toggle Unit Data"},       {1018, 1018, 102, 0, "Toggle Unit Data"},
    {1001, 1001, 103, 0, "Toggle Leader Data"},     {1019, 1019, 103, 0, "Toggle Leader Data"},
    {1002, 1002, 104, 0, "LC - Charge Mode, or Rally Routed Unit"},
    {1020, 1020, 104, 0, "LC - Charge Mode, or Rally Routed Unit"},
    {1003, 1003, 105, 0, "Toggle Terrain Data"},    {1021, 1021, 105, 0, "Toggle Terrain Data"},
    {1004, 1004, 108, 0, "Rest and Resupply this unit"},
    {1005, 1005, 109, 0, "Dig-in and Resupply this unit"},
    {1006, 1006, 110, 0, "Change Formations"},      {1007, 1007, 111, 0, "Toggle the Menu Bar"},
    {1008, 1008, 112, 0, "Go to the Command Tent"}, {1009, 1009, 113, 0, "End This Turn"},
    {1010, 1010, 122, 0, "  "},
    {1011, 1011, 106, 0, "Change Leader's Name"},   {1022, 1022, 106, 0, "Change Leader's Name"},
    {1012, 1012, 107, 0, "Change Unit's Name"},     {1023, 1023, 107, 0, "Change Unit's Name"},
    {1013, 1013, -1, 0, "LC - Move Unit to this hex"},
    {1014, 1014, -1, 0, "RC - Get Unit Info"},
    {1015, 1015, -1, 0, "LC - Move To Hex  RC - Get Unit Info"},
    {1016, 1016, -1, 0, "LC - Attack Hex   RC - Get Unit Info"},
    {1017, 1017, -1, 0, "LC - Toggle Unit Info Windows"},
    {1024, 1024, 98, 0, "Unit's Morale"},           {1028, 1028, 98, 0, "Unit's Morale"},
    {1025, 1025, 99, 0, "Unit's Health"},           {1029, 1029, 99, 0, "Unit's Health"},
    {1026, 1026, 100, 0, "Unit's Organization"},    {1030, 1030, 100, 0, "Unit's Organization"},
    {1027, 1027, 101, 0, "Unit Type"},              {1031, 1031, 101, 0, "Unit Type"},
    {1032, 1032, 95, 0, "Movement Points Remaining"}, {1035, 1035, 95, 0, "Movement Points Remaining"},
    {1033, 1033, 96, 0, "Unit's Firepower"},        {1036, 1036, 96, 0, "Unit's Firepower"},
    {1034, 1034, 97, 0, "Unit's Supply Points"},    {1037, 1037, 97, 0, "Unit's Supply Points"},
    {1038, 1038, 428, 0, "Zoom"},                   {1039, 1039, 429, 0, "Undo"},
    {1040, 1040, -1, 0, "Rally"},                   {1041, 1041, -1, 0, "Charge"},
    {2050, 2050, 124, 0, "Get next page of information"},
    {2051, 2051, 125, 0, "Get previous page of information"},
    {2052, 2052, 126, 0, "Exit this screen and continue"},
    {2071, 2074, 133, 1, nullptr},                  {2078, 2078, 140, 0, "Dismiss this Leader"},
    {2080, 2080, 142, 0, "Purchase the Selected Weapon"},
    {2081, 2084, 143, 1, nullptr},                  {2085, 2085, 93, 0, "Select Earlier Time"},
    {2086, 2086, 94, 0, "Select Later Time"},       {2200, 2204, 150, 1, nullptr},
    {3000, 3010, 438, 1, nullptr},                  {3098, 3098, 487, 0, "Edit and Create Scenarios"},
    {3099, 3099, 488, 0, "Quit Tarnwick 2"},        {3100, 3104, 471, 1, nullptr},
    {3105, 3105, 477, 0, "Start the Battle"},       {3106, 3106, 476, 0, "Continue the Battle"},
    {3250, 3250, -1, 0, "LC - Order a Charge"},     {3251, 3251, -1, 0, "LC - Rally this Routed Unit"},
    {3260, 3265, 500, 1, nullptr},                  {3266, 3277, 137, 0, "Select a weapon to purchase"}, {3278, 3278, 499, 0, "Purchase Weapons for All Unit Types"},
    {3279, 3281, 140, 0, "Dismiss this Leader"},
};

// Does no filtering itself, so callers pass an id that has been through filter_hint_id. Null comes
// back just for negative ids; an id without a row gets the placeholder, which makes a gap in the
// table visible on screen.
const char *hint_text_for(int id)
{
    if (id < 0)
        return nullptr;
    for (const HintRow &h : kHints) {
        if (id < h.first || id > h.last)
            continue;
        // With step 1 the offset within the range picks the text: id 2073 in the row 2071 to 2074
        // gives 133 + 2 = 135. With step 0, ids 3266 to 3277 share text 137.
        int index = h.text_index < 0 ? -1 : h.text_index + (h.step ? id - h.first : 0);
        // An index out of range, a null entry and an empty text all count as missing and lead to
        // the fallback.
        if (index >= 0 && index < NUM_MESSAGE_TEXTS && MessageText[index] && MessageText[index][0])
            return MessageText[index];
        return h.fallback ? h.fallback : "Need a message";
    }
    return "Need a message";
}

// An area of a panel fails while that panel shows no unit of its own or
// its unit data box is down.
static bool panel_area_allows(HWND window)
{
    // This panel belongs to side 0. While side 1 plays it shows EnemyUnit, so a negative EnemyUnit
    // leaves it empty; while side 0 plays it shows the current unit, which is not tested here. The
    // second panel mirrors this.
    if (window == hwndUnit1)
        return !(CurrentPlayer == 1 && EnemyUnit < 0) && !is_unit_data_toggled(0);
    if (window == hwndUnit2)
        return !(CurrentPlayer == 0 && EnemyUnit < 0) && !is_unit_data_toggled(1);
    return true;
}

// The steps run in order on the same id, so the later tests see what the purchase filter returned.
// Any negative result means no hint, not only -1: a negative id is handed back as it is.
int filter_hint_id(int id)
{
    if (CurrentPhase == 989 && (id == 2050 || id == 2051) && !gReinfMorePages)
        return -1;
    if (CurrentPhase == 986)
        id = purchase_hint_filter(id);
    if (id < 0)
        return id;
    if (id == 1000 || id == 1001 || id == 1018 || id == 1019 || (id >= 1024 && id <= 1037)) {
        // The same hint id may belong to several areas, and one area whose panel refuses is enough
        // to drop the hint.
        for (int i = 0; i < NumOfMouseMsgBarAreas; i++)
            if (gMouseMsgBarAreas[i].hint == id && !panel_area_allows(gMouseMsgBarAreas[i].window))
                return -1;
    }
    // The description's scroll hints only while it can scroll that way.
    const bool scrolls = gDescLinesShown < gDescTotalLines;
    // With 10 of 25 lines shown, the hint for going back needs a first line of at least 1, and the
    // one for going on needs a first line below 15. When the text fits whole, both are dropped.
    if (id == 3100 && !(scrolls && gDescFirstLine >= 1))
        return -1;
    if (id == 3101 && !(scrolls && gDescFirstLine + gDescLinesShown < gDescTotalLines))
        return -1;
    // Either id is accepted, and the phase alone decides between starting and continuing the
    // battle.
    if (id == 3105 || id == 3106)
        id = CurrentPhase == 992 ? 3106 : 3105;
    // The charge button's text follows what the unit can do now: state 1 gives the rally hint,
    // state 2 the charge hint, anything else none. Edit mode counts as state 0 without asking.
    if (id == 1002 || id == 1020) {
        int state = gEditMode ? 0 : get_charge_or_rally_state();
        id = state == 1 ? 3251 : state == 2 ? 3250 : -1;
    }
    return id;
}

// -1 while the screen parts are not loaded, which makes the drawing fall back to a plain fill.
static int message_bar_background()
{
    if (!screen_parts_loaded())
        return -1;
    return CurrentPhase == 929 ? SP_MESSAGE_BG_929 : SP_MESSAGE_BG;
}

// Draws into the screen buffer only, so the caller must copy the bar to its window afterwards. The
// background is repainted on each call, which is what removes the previous text.
void draw_message_bar_text(HWND bar, const char *text)
{
    if (!bar || !gScreenBuffer)
        return;
    POINT o = window_origin(bar);
    RECT r;
    GetClientRect(bar, &r);
    int bg = message_bar_background();
    if (CurrentPhase == 978 && gTentMessageBarCell) {
        // The tent's own picture under the bar.
        for (int y = 0; y < TENT_BAR_H && o.y + y < 480; y++)
            for (int x = 0; x < TENT_BAR_W && o.x + x < 640; x++)
                if (o.x + x >= 0 && o.y + y >= 0)
                    gScreenBuffer[(o.y + y) * 640 + o.x + x] = gTentMessageBarCell[y * TENT_BAR_W + x];
    } else if (bg >= 0) {
        // The whole bar is cleared first: the old text never shows beside
        // the new where the strip leaves a pixel undrawn.
        fill_rect_pitch(gScreenBuffer, 640, 0, o.x, o.y, r.right, r.bottom, 0);
        draw_sprite_in_window(bar, bg, gScreenPartSprites, 0, 0);
    } else {
        fill_rect_pitch(gScreenBuffer, 640, 0, o.x, o.y, r.right, r.bottom, 7);
    }
    // The text comes last, over the background. An empty text leaves the bare bar, which is how
    // clear_bar wipes it.
    if (text && text[0] && gSmallFont)
        draw_text_at_window(bar, text, gSmallFont, gScreenBuffer, -1, 20, 6);
}

// The bar's picture to the window; validated unless a pending repaint is
// left to come (a refresh leaves it: validating asks the system each time).
static void show_bar(bool validate)
{
    if (validate)
        repaint_window_from_buffer(hwndMessage);
    else
        blit_window_from_buffer(hwndMessage);
}

static void clear_bar(bool validate)
{
    // Reset before the window test, so no hint counts as shown even when the bar does not exist.
    gShownHintId = -1;
    if (!hwndMessage)
        return;
    draw_message_bar_text(hwndMessage, "");
    show_bar(validate);
}

void clear_message_bar(HWND bar)
{
    KAZ_ASSERT(bar == hwndMessage);
    clear_bar(true);
}

// 1 when the bar was drawn and shown.
static int show_hint(HWND bar, int hint_id, bool validate)
{
    // While the modem chat is open the bar is left alone, so hints do not draw over it. The 0
    // tells the refresh handler that nothing was shown and that it has to validate the window
    // itself.
    if (!hwndMessage || modem_chat_open())
        return 0;
    KAZ_ASSERT(bar == hwndMessage);
    // In these phases the bar keeps whatever it shows, and gShownHintId stays unchanged.
    if (CurrentPhase == 8 || CurrentPhase == 945 || CurrentPhase == 948)
        return 0;
    int id = filter_hint_id(hint_id);
    // A filtered-out hint wipes the bar instead of leaving the old text, and this counts as shown.
    if (id < 0) {
        clear_bar(validate);
        return 1;
    }
    gShownHintId = id;
    draw_message_bar_text(hwndMessage, hint_text_for(id));
    show_bar(validate);
    return 1;
}

// The result can be dropped here because the paint handler validates the window in any case.
void show_area_help_text(HWND bar, int hint_id)
{
    show_hint(bar, hint_id, true);
}

LRESULT CALLBACK message_bar_wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_PAINT:
        // Outside phase 986 the filter hands -3 back unchanged, so a repaint clears the bar and
        // does not bring the last hint back.
        if (window == hwndMessage)
            show_area_help_text(window, -3);
        // Needed even when show_hint returned early: an area left invalid would make Windows send
        // WM_PAINT again and again.
        ValidateRect(window, nullptr);
        return 0;
    case UM_REFRESH_PANEL:
        // Drawn and copied whole; a repaint still pending does it again.
        if (window != hwndMessage || !show_hint(window, -3, false))
            ValidateRect(window, nullptr);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_NCHITTEST:
    case WM_MOUSEMOVE:
        return mouse_window_hook(window, message, wparam, lparam);
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}
