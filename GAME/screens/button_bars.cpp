// Button bar 1 (dig in, rest, formation), button bar 2 (command tent, menu
// bar) and the rest choice window of phase 990.
#include "screens/modal_loop.h"
#include "screens/button_bars.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <windowsx.h>

#include "shell/program_state.h"
#include "TOLV/tolv_services.h"
#include "board/board_tables.h"
#include "board/formation_rest.h"
#include "data/terrain_effects.h"
#include "data/unit_tables.h"
#include "rules/formation.h"
#include "rules/formula_lookups.h"
#include "rules/order_bus.h"
#include "screens/battle_pictures.h"
#include "screens/map_modes.h"
#include "screens/map_view.h"
#include "data/battle_info.h"
#include "rules/rest_dig_in.h"
#include "screens/screen_windows.h"
#include "screens/turn_display.h"
#include "screens/ui_messages.h"
#include "screens/ui_windows.h"
#include "shell/blits.h"
#include "shell/fonts.h"
#include "shell/game_state.h"
#include "shell/game_type.h"
#include "shell/mouse.h"
#include "shell/pictures.h"
#include "shell/phases.h"
#include "shell/sound.h"
#include "shell/surfaces.h"
#include "shell/trace_log.h"
#include "shell/wait_message.h"
#include "shell/window_helpers.h"

// When not negative, the next left click that bar 1 accepts uses this id instead of the area under
// the mouse, then sets it back to -1.
int gPendingBar1Click = -1;

// A bar button's press: its pressed picture, then its up picture, on its
// click area.
static void press_picture(int up, int area)
{
    // The pressed pictures lie IGB_PRESSED places after their up pictures in the sprite table, so
    // both must keep the same order.
    animate_button_press(up + IGB_PRESSED, up, gInGameButtonSprites, -1, -1, area, -1);
}

static int valid_current()
{
    return is_unit_index(CurrentUnit);
}

// Opens the modal rest window when supply is below full_supply + 2, and otherwise answers 1044, no
// supply, at once. With full_supply 10, a unit at 11 is asked and one at 12 is not. The unit must
// be a valid index, as it is not tested here.
static int resupply_choice(int unit, int kind)
{
    const UnitDataRecord &u = gUnitDataTable[unit];
    if (u.supply < weapon_of(unit)->full_supply + 2)
        return run_rest_choice_window(unit, kind, -1);
    return 1044;
}

// The board model's bar 1: its own dig-in, rest and formation routines,
// which test the unit and say why they refuse.
static void bar1_click_board(int id)
{
    const int unit = CurrentUnit;
    if (unit < 0 || unit >= NumOfUnitsOnBoard)
        return;
    if (id == 853) {
        trace_log(LOG_TRACE, "PM UI_DIG_IN_BUTTON");
        dig_in_or_rest_board(unit, 64, -1);
    } else if (id == 854) {
        trace_log(LOG_TRACE, "PM UI_REST_BUTTON");
        press_picture(IGB_REST, 854);
        dig_in_or_rest_board(unit, 128, -1);
    } else if (id == 855) {
        trace_log(LOG_TRACE, "PM UI_FORMATION_BUTTON");
        press_picture(IGB_FORM, 855);
        change_formation_board(unit, 1, 0);
    }
}

// Bar 1's commands branch by model. The board model acts directly through its own routines, while
// the hex-world model tests the unit, shows the press and posts an order. Zoom is taken before the
// edit mode test, so its press shows in edit mode too.
static void bar1_click(int id)
{
    if (id == 895) {
        // The zoom command's press, drawn on the turn display's button.
        animate_button_press(-1, -1, gInGameButtonSprites, -1, -1, 895, -1);
        return;
    }
    if (gEditMode)
        return;
    if (!HexWorldMode) {
        bar1_click_board(id);
        return;
    }
    if (id == 853 && valid_current()) {
        trace_log(LOG_TRACE, "PM UI_DIG_IN_BUTTON");
        int unit = CurrentUnit;
        // Class 2 units fortify instead of digging in. They get a different test and picture, and
        // no resupply question: the order carries 0 for the choice and 1 in the next argument.
        if (unit_class_of(unit) == 2) {
            if (check_engineers_can_fortify(unit)) {
                press_picture(IGB_FORT, 853);
                post_order(build_dig_in_order(unit, 0, 1, 1));
            }
        } else if (check_can_dig_in(unit)) {
            press_picture(IGB_DIG_IN, 853);
            // The rest window, if needed, runs to its end while the arguments are computed, so the
            // order is posted after the player has chosen.
            post_order(build_dig_in_order(unit, resupply_choice(unit, 64), 0, 1));
        }
    } else if (id == 854 && valid_current()) {
        trace_log(LOG_TRACE, "PM UI_REST_BUTTON");
        if (check_can_rest(CurrentUnit)) {
            press_picture(IGB_REST, 854);
            post_order(build_rest_order(CurrentUnit, resupply_choice(CurrentUnit, 128), 0, 1));
        }
    } else if (id == 855 && valid_current()) {
        trace_log(LOG_TRACE, "PM UI_FORMATION_BUTTON");
        if (can_change_formation(CurrentUnit, 0)) {
            press_picture(IGB_FORM, 855);
            post_order(build_formation_order(CurrentUnit, 1));
        }
    }
}

// Composes the bar in the back buffer at the window's place on the screen and copies it in one
// piece at the end. Without loaded pictures it falls back to a plain field and short words.
static void paint_bar(HWND window, int bar)
{
    if (!gScreenBuffer)
        return;
    POINT o = window_origin(window);
    RECT r;
    GetClientRect(window, &r);
    if (screen_parts_loaded())
        draw_sprite_in_window(window, bar == 1 ? (CurrentPhase == 928 ? SP_BAR1_BG : SP_BAR1_BG_929)
                                        : (CurrentPhase == 928 ? SP_BAR2_BG : SP_BAR2_BG_929),
                              gScreenPartSprites, 0, 0);
    else
        fill_rect_pitch(gScreenBuffer, 640, 0, o.x, o.y, r.right, r.bottom, 248);
    // IGB_FORM_OFF is tested because it is the highest picture number this code counts on; a
    // shorter table switches the bar to text.
    bool pictures = gNumInGameButtons > IGB_FORM_OFF && gInGameButtonSprites[0].pixels;
    const bool board_unit = !HexWorldMode && CurrentUnit >= 0 && CurrentUnit < NumOfUnitsOnBoard;
    if (bar == 1 && (CurrentPhase == 928 || CurrentPhase == 929) && board_unit) {
        // The board's routines test the unit when pressed: all three show.
        if (pictures) {
            draw_sprite_in_window(window, IGB_DIG_IN, gInGameButtonSprites, 3, 2);
            draw_sprite_in_window(window, IGB_REST, gInGameButtonSprites, 40, 2);
            draw_sprite_in_window(window, IGB_FORM, gInGameButtonSprites, 77, 2);
        }
    } else if (bar == 1 && (CurrentPhase == 928 || CurrentPhase == 929) && HexWorldMode && valid_current()) {
        // Here the unit is tested at paint time and a refused command shows its off picture. The
        // class 2 choice must match the one in bar1_click, or the button would show another
        // command than it runs.
        int unit = CurrentUnit;
        bool dig = unit_class_of(unit) == 2 ? engineers_can_fortify(unit) : can_dig_in(unit);
        bool rest = can_rest(unit);
        bool form = can_change_formation_quiet(unit, 0);
        if (pictures) {
            int dig_up = unit_class_of(unit) == 2 ? IGB_FORT : IGB_DIG_IN;
            draw_sprite_in_window(window, dig ? dig_up : IGB_DIG_IN_OFF, gInGameButtonSprites, 3, 2);
            draw_sprite_in_window(window, rest ? IGB_REST : IGB_REST_OFF, gInGameButtonSprites, 40, 2);
            draw_sprite_in_window(window, form ? IGB_FORM : IGB_FORM_OFF, gInGameButtonSprites, 77, 2);
        } else if (gSmallFont) {
            draw_text(dig ? "Dig" : "---", gSmallFont, gScreenBuffer, o.x + 6, o.y + 6, nullptr, 0);
            draw_text(rest ? "Rest" : "----", gSmallFont, gScreenBuffer, o.x + 42, o.y + 6, nullptr, 0);
            draw_text(form ? "Form" : "----", gSmallFont, gScreenBuffer, o.x + 79, o.y + 6, nullptr, 0);
        }
    } else if (bar == 2) {
        if (pictures) {
            draw_sprite_in_window(window, IGB_TENT, gInGameButtonSprites, 3, 2);
            draw_sprite_in_window(window, IGB_MENU, gInGameButtonSprites, 40, 2);
        } else if (gSmallFont) {
            draw_text("Tent", gSmallFont, gScreenBuffer, o.x + 5, o.y + 6, nullptr, 0);
            draw_text("Menu", gSmallFont, gScreenBuffer, o.x + 42, o.y + 6, nullptr, 0);
        }
    }
    blit_screen_rect(o.x, o.y, r.right, r.bottom, o.x, o.y);
}

static LRESULT bar_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam, int bar)
{
    // Outside these three phases all messages get default handling. That includes phase 990, so
    // the bars take no clicks while the rest window is open.
    if (CurrentPhase != 928 && CurrentPhase != 929 && CurrentPhase != 979) {
        if (message == WM_PAINT)
            trace_log(LOG_TRACE, "Phase (%d) not handled in %s", CurrentPhase, __FILE_NAME__);
        return DefWindowProcA(window, message, wparam, lparam);
    }
    switch (message) {
    case WM_CREATE:
        // Posted rather than painted here, so the first drawing waits until the window has been
        // created.
        PostMessageA(window, UM_REFRESH_PANEL, 0, 0);
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as erased; paint_bar covers the whole bar, and an erase before it
        // would flicker.
        return 1;
    case WM_NCHITTEST:
    case WM_MOUSEMOVE:
        return mouse_window_hook(window, message, wparam, lparam);
    case WM_PAINT:
        paint_bar(window, bar);
        // paint_bar does not use BeginPaint, so the area has to be validated by hand, or Windows
        // would keep sending WM_PAINT.
        ValidateRect(window, nullptr);
        return 0;
    case UM_REFRESH_PANEL:
        // Drawn and copied to the window whole, not validated (a pending
        // repaint only draws the same again).
        paint_bar(window, bar);
        return 0;
    case WM_LBUTTONDOWN: {
        if (!may_player_act(1))
            return 0;
        int index = -1;
        int id = find_mouse_click_area(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam), window, &index);
        if (bar == 1) {
            if (gPendingBar1Click >= 0) {
                id = gPendingBar1Click;
                // Cleared before the command runs, so the stored id serves for one click even if
                // that command opens a modal window.
                gPendingBar1Click = -1;
            }
            bar1_click(id);
        } else if (id == 857) {
            press_picture(IGB_MENU, 857);
            set_menu_bar(1, 0);
        } else if (id == 858 && !gEditMode) {
            press_picture(IGB_TENT, 858);
            // The menu bar's state must be saved before the next call hides it, or the hidden
            // state would be what is remembered.
            RestoreMenuBar = MenuBarShown;
            set_menu_bar(0, -1);
            change_phase(978);
        }
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

LRESULT CALLBACK button_bar1_wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return bar_proc(window, message, wparam, lparam, 1);
}

LRESULT CALLBACK button_bar2_wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return bar_proc(window, message, wparam, lparam, 2);
}

// ---- Rest choice -------------------------------------------------------

static struct {
    // The state of the one rest window, filled by run_rest_choice and used by rest_choice_proc.
    // There is a single copy, so two rest windows cannot run at once. The model is borrowed and
    // must outlive the modal loop.
    const RestChoiceModel *model;
    int unit;
    int kind;
    RestChoiceRows rows;
    // The modal loop watches this flag, and rest_done sets it to 0 to end the loop.
    int running;
    // A row code or 871 (Done) handed over by the keyboard, or -1 to work from the mouse position.
    int pending_click;
    int first_paint;
    char header[4][64];
    char row_text[5][64];
} gRest;

static const char *const kRowNames[5] = {"Over Supply", "Full Supply", "Half Supply", "Qrtr Supply", "No Supply"};
// Screen order of the rows (top to bottom) and the computing order.
static const int kComputeOrder[5] = {1040, 1044, 1043, 1042, 1041};

// Tells whether over supply is ruled out because full supply has not been reached. One unit is
// judged by its own supply. For all units together (no valid index) it is judged by cost: over
// supply costing the same as full supply counts as required.
static bool full_supply_required(int unit)
{
    if (is_unit_index(unit))
        return gUnitDataTable[unit].supply < weapon_of(unit)->full_supply;
    return resupply_cost(-1, 1040) == resupply_cost(-1, 1041);
}

// k is the row, 0 for code 1040 up to 4 for 1044, and null means nothing stands against it. With
// two adjacent enemy hexes rows 0 and 1 are limited, and with three rows 2 and 3 as well. Without
// a valid unit no enemies are counted.
const char *rest_choice_reason(int unit, int k)
{
    const int code = 1040 + k;
    const int enemies = is_unit_index(unit) ? count_adjacent_enemy_hexes(unit) : 0;
    if (code == 1040 && full_supply_required(unit))
        return "Full Supply required";
    bool limited = false;
    if (code == 1040 || code == 1041)
        limited = enemies >= 2;
    else if (code == 1042 || code == 1043)
        limited = enemies >= 3;
    return limited ? "Limited by Enemy" : nullptr;
}

// A reason replaces the cost. Row 1 at cost 12 reads "Full Supply - 12" with a pool of 20, "Full
// Supply - 12 lack of supply" with a pool of 8, and "Full Supply - Limited by Enemy" with that
// reason. A k outside 0 to 4 gives an empty string.
void format_rest_choice_row(char *out, int size, int k, int cost, int pool, const char *reason)
{
    static const char *const kFormats[5] = {"Over Supply - %s", "Full Supply - %s", "Half Supply - %s",
                                            "Qrtr Supply - %s", "No Supply   - %s"};
    if (k < 0 || k > 4) {
        std::snprintf(out, size, "%s", "");
        return;
    }
    char value[40];
    if (reason)
        std::snprintf(value, sizeof value, "%s", reason);
    else
        std::snprintf(value, sizeof value, "%d", cost);
    if (!reason && cost > pool)
        std::snprintf(out, size, "%s - %d lack of supply", kRowNames[k], cost);
    else
        std::snprintf(out, size, kFormats[k], value);
}

void compute_rest_choice_rows(int unit, RestChoiceRows *rows)
{
    int side = CurrentPlayer == 1 ? 1 : 0;
    int pool = gBattleInfo.supply[side];
    rows->chosen = -1;
    rows->top = -1;
    // Each enabled row overwrites chosen, so the order of the codes sets the default: full supply
    // if possible, then half, then quarter. With a pool of 10 and costs of 12 for full, 9 for half
    // and 6 for quarter, chosen goes from 1043 to 1042 and stays there. Over supply, tested first,
    // stays the default only if no other row is enabled.
    for (int code : kComputeOrder) {
        int k = code - 1040;
        int c = resupply_cost(unit, code);
        bool blocked = code != 1044 && rest_choice_reason(unit, k) != nullptr;
        rows->cost[k] = c;
        // A row that costs nothing counts as disabled. For "No Supply" this does not matter to the
        // player, since row_allowed lets it through without looking here.
        rows->enabled[k] = c != 0 && c <= pool && !blocked;
        if (rows->enabled[k]) {
            rows->chosen = code;
            if (rows->top < 0 && code != 1044)
                rows->top = code;
        }
    }
    // Nothing can be bought, so the choice falls back to no supply and chosen is a valid code in
    // any case.
    if (rows->chosen < 0)
        rows->chosen = 1044;
    if (rows->enabled[0])
        rows->top = 1040;
    if (rows->top < 0)
        rows->top = 1044;
}

// The window picture (260 by 163 at (0, 0)) and the row marker (7 by 7 at
// (261, 18)) of "comb_rpt.lbm".
constexpr int REST_W = 260, REST_H = 163, MARKER_SIZE = 7;
static uint8_t gRestPicture[REST_W * REST_H];
static uint8_t gRestMarker[MARKER_SIZE * MARKER_SIZE];
static int gRestPictureLoaded;

// Returns 0 once the picture is held and -1 otherwise. A later call after success does no work,
// while one after a failure tries again. The caller may ignore the result, as painting tests
// gRestPictureLoaded.
int load_rest_choice_picture()
{
    if (gRestPictureLoaded)
        return 0;
    // Without the sheet (a folder of test pictures) the window is a plain
    // field, as the combat report's.
    char path[300];
    make_picture_path(path, sizeof path, "comb_rpt.lbm");
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)
        return -1;
    uint8_t *sheet = static_cast<uint8_t *>(std::malloc(640 * 480));
    if (!sheet)
        return -1;
    if (load_pics_picture("comb_rpt.lbm", sheet, 640, 480) == 0) {
        // The sheet is 640 bytes wide and the kept picture 260, so it has to be copied row by row.
        // The marker is cut the same way from column 261, row 18.
        for (int row = 0; row < REST_H; row++)
            std::memcpy(gRestPicture + row * REST_W, sheet + row * 640, REST_W);
        for (int row = 0; row < MARKER_SIZE; row++)
            std::memcpy(gRestMarker + row * MARKER_SIZE, sheet + (18 + row) * 640 + 261, MARKER_SIZE);
        // Set after both pieces are cut, so the flag vouches for the picture and the marker
        // together.
        gRestPictureLoaded = 1;
    }
    std::free(sheet);
    return gRestPictureLoaded ? 0 : -1;
}

// Draws from its arguments alone and not from gRest. It expects four header lines and five rows,
// each of 64 characters. A chosen code outside 1040 to 1044 draws no marker.
void paint_rest_choice_window(HWND window, const char (*header)[64], const char (*rows)[64], int chosen)
{
    if (!gScreenBuffer)
        return;
    POINT o = window_origin(window);
    if (gRestPictureLoaded)
        copy_rect_clipped(gScreenBuffer, o.x, o.y, 640, gRestPicture, 0, 0, REST_W, REST_H, REST_W, nullptr);
    else
        fill_rect_pitch(gScreenBuffer, 640, 0, o.x, o.y, REST_W, REST_H, 248);
    if (gSmallFont) {
        for (int i = 0; i < 4; i++)
            draw_text(header[i], gSmallFont, gScreenBuffer, o.x + 16, o.y + 10 + 10 * i, nullptr, 0);
        // Rows are 18 pixels apart, so row 2 is written at y 58 + 36 = 94. The marker and the
        // click areas in rest_choice_proc use the same step and must move along with it.
        for (int k = 0; k < 5; k++)
            draw_text(rows[k], gSmallFont, gScreenBuffer, o.x + 47, o.y + 58 + 18 * k, nullptr, 0);
        if (!gRestPictureLoaded)
            draw_text("Done", gSmallFont, gScreenBuffer, o.x + 222, o.y + 144, nullptr, 0);
    }
    int k = chosen - 1040;
    if (k >= 0 && k <= 4) {
        if (gRestPictureLoaded)
            copy_rect_transparent(gScreenBuffer, o.x + 19, o.y + 58 + 18 * k, 640, gRestMarker, 0, 0, MARKER_SIZE,
                                  MARKER_SIZE, MARKER_SIZE, nullptr);
        else
            fill_rect_pitch(gScreenBuffer, 640, 0, o.x + 19, o.y + 58 + 18 * k, 7, 7, 255);
    }
    blit_screen();
}

// The button position (220, 140) matches the Done area that rest_choice_proc tests.
void press_rest_choice_done(HWND window)
{
    POINT o = window_origin(window);
    animate_button_press(IGB_DONE_PRESSED, IGB_DONE, gInGameButtonSprites, o.x + 220, o.y + 140, 871, -1);
}

// Rows run on the screen 1040, 1041, 1042, 1043, 1044 top to bottom; no
// row above the top row and no disabled row may be picked, "No Supply"
// always.
static bool row_allowed(int code)
{
    if (code == 1044)
        return true;
    // The range is tested first, so that the index code - 1040 stays within the four rows above
    // "No Supply".
    return code >= 1040 && code <= 1043 && code >= gRest.rows.top && gRest.rows.enabled[code - 1040];
}

// Hands over the choice, ends the modal loop and closes the window. The choice stays in
// gRest.rows.chosen, where run_rest_choice reads it after the loop.
static void rest_done(HWND window)
{
    // A model without apply leaves the choice to the return value of run_rest_choice.
    if (gRest.model && gRest.model->apply)
        gRest.model->apply(gRest.unit, gRest.rows.chosen);
    press_rest_choice_done(window);
    gRest.running = 0;
    trace_log(9999, "#30       EnableWindow(hwndMain, TRUE)");
    // The main window is enabled before this one is destroyed. Otherwise Windows finds it disabled
    // and may activate a window of another program.
    if (hwndMain)
        EnableWindow(hwndMain, TRUE);
    if (TopLevelWindow)
        SetActiveWindow(TopLevelWindow);
    DestroyWindow(window);
    update_turn_display();
}

LRESULT CALLBACK rest_choice_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint and EndPaint just validate the area here; the drawing goes through the back
        // buffer and is copied from there.
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        paint_rest_choice_window(window, gRest.header, gRest.row_text, gRest.rows.chosen);
        if (gRest.first_paint) {
            gRest.first_paint = 0;
            SetCursor(LoadCursor(nullptr, IDC_ARROW));
        }
        return 0;
    }
    case WM_LBUTTONDOWN: {
        int id = gRest.pending_click;
        gRest.pending_click = -1;
        if (id < 0) {
            int x = GET_X_LPARAM(lparam), y = GET_Y_LPARAM(lparam);
            // Neighbouring rows share one pixel line, and as the loop does not stop at a hit, the
            // lower row wins. At y 69 both row 0 (51 to 69) and row 1 (69 to 87) match, and the id
            // becomes 1041.
            for (int k = 0; k < 5; k++)
                if (x >= 6 && x <= 166 && y >= 51 + 18 * k && y <= 69 + 18 * k)
                    id = 1040 + k;
            if (x >= 220 && x <= 255 && y >= 140 && y <= 158)
                id = 871;
        }
        if (id == 871) {
            rest_done(window);
        } else if (id >= 1040 && id <= 1044 && row_allowed(id)) {
            gRest.rows.chosen = id;
            // Asks for a repaint without erasing; the marker moves when WM_PAINT comes.
            InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
    }
    case WM_KEYDOWN: {
        // Keys become a click with a stored id, so keyboard and mouse share the same rules. The
        // arrows and Tab go one row up or down: from 1042, Up asks for 1041 and does nothing if
        // that row is not allowed.
        bool shift = GetKeyState(VK_SHIFT) < 0;
        int chosen = gRest.rows.chosen;
        int target = -1;
        if (wparam == VK_RETURN || wparam == VK_SPACE)
            target = 871;
        else if ((wparam == VK_UP || (wparam == VK_TAB && shift)) && chosen > 1040)
            target = chosen - 1;
        else if ((wparam == VK_DOWN || (wparam == VK_TAB && !shift)) && chosen < 1044)
            target = chosen + 1;
        if (target == 871 || (target > 0 && row_allowed(target))) {
            gRest.pending_click = target;
            // SendMessageA runs the click before it returns, so the stored id is used up at once.
            // If it was Done the window no longer exists afterwards, and it must not be touched
            // below this call.
            SendMessageA(window, WM_LBUTTONDOWN, 0, 0);
        }
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

// Fills gRest, shows the window in phase 990 and waits for the choice, then restores phase and map
// mode and returns a code from 1040 to 1044. compute_rows and supply_pool are required in the
// model, while reason, opened and apply may be null. A negative unit stands for all units that did
// not move.
int run_rest_choice(const RestChoiceModel *model, int unit, int kind)
{
    gRest.model = model;
    gRest.unit = unit;
    gRest.kind = kind;
    gRest.pending_click = -1;
    gRest.first_paint = 1;
    // The rows must be computed before the texts, which take their costs from them.
    model->compute_rows(unit, &gRest.rows);
    const int pool = model->supply_pool();
    std::snprintf(gRest.header[0], sizeof gRest.header[0], "%s", "");
    std::snprintf(gRest.header[1], sizeof gRest.header[1], "Supply Points Available = %d", pool);
    std::snprintf(gRest.header[2], sizeof gRest.header[2], "%s",
                  unit >= 0 ? "Enter amount to resupply:" : "Enter amount to resupply all units that");
    std::snprintf(gRest.header[3], sizeof gRest.header[3], "%s", unit >= 0 ? "" : "did not move this turn");
    bool any = false;
    for (int k = 0; k < 5; k++) {
        const RestChoiceRows &r = gRest.rows;
        const char *reason = k == 4 || !model->reason ? nullptr : model->reason(unit, k);
        format_rest_choice_row(gRest.row_text[k], sizeof gRest.row_text[k], k, r.cost[k], pool, reason);
        any = any || r.enabled[k];
    }
    if (model->opened)
        model->opened(unit, kind);
    load_rest_choice_picture();
    // With no row enabled there is nothing to choose, so the answer is 1044 without a window.
    // opened has already been called by then, but apply is not.
    if (!any)
        return 1044;
    // Both values are read before clear_map_mode and change_phase alter them, as they are needed
    // to go back afterwards.
    const int old_phase = CurrentPhase, old_mode = get_map_mode();
    trace_log(9999, "#31       EnableWindow(hwndMain, FALSE)");
    if (hwndMain)
        EnableWindow(hwndMain, FALSE);
    if (model->clear_map_mode)
        clear_map_mode();
    change_phase(990);
    // Tested after the change to phase 990. With no window the modal loop must not start, since
    // nothing could set running to 0.
    if (hwndGeneric) {
        SetFocus(hwndGeneric);
        gRest.running = 1;
        hide_mouse_cursor();
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        run_modal_screen_loop(&gRest.running, 0, 0);
        show_mouse_cursor();
    } else if (model->apply) {
        // Without the window (no top-level window) the default is taken.
        model->apply(unit, gRest.rows.chosen);
    }
    // Repeats what rest_done did, because the path without a window never reaches rest_done and
    // would leave the main window disabled.
    if (hwndMain)
        EnableWindow(hwndMain, TRUE);
    change_phase(old_phase);
    set_map_mode(old_mode);
    request_map_redraw(1);
    return gRest.rows.chosen;
}

// Must pick the side as compute_rest_choice_rows does, or the header would show another pool than
// the one the rows are tested against.
static int hex_world_supply_pool()
{
    return gBattleInfo.supply[CurrentPlayer == 1 ? 1 : 0];
}

// The hex-world rows have reasons; the caller applies the choice.
static const RestChoiceModel kHexWorldRest = {compute_rest_choice_rows, hex_world_supply_pool, rest_choice_reason,
                                              nullptr, nullptr, false};

int run_rest_choice_window(int unit, int kind, int choice)
{
    // A choice already made is passed straight through and no window opens; resupply_choice passes
    // -1 to ask the player.
    if (choice >= 0)
        return choice;
    // Three adjacent enemy hexes block rows 0 to 3. Just "No Supply" is then left, and if that
    // costs 0 no row is enabled and run_rest_choice returns 1044 without opening the window.
    if (is_unit_index(unit) && count_adjacent_enemy_hexes(unit) >= 3)
        wait_message(1, "We cannot get supplies past the enemy.\nThe unit is on its own, Sir.");
    return run_rest_choice(&kHexWorldRest, unit, kind);
}
