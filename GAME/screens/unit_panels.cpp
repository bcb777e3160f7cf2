// The two unit panels: their windows, the toggles of their boxes, the
// charge and rally button, and their painting into the back buffer.
#include "screens/unit_panels.h"

#include <windowsx.h>

#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "rules/formula_lookups.h"
#include "rules/rally.h"
#include "rules/unit_selection.h"
#include "screens/battle_pictures.h"
#include "screens/map_clicks.h"
#include "screens/message_bar.h"
#include "screens/name_change_dialog.h"
#include "screens/screen_windows.h"
#include "screens/ui_messages.h"
#include "screens/ui_windows.h"
#include "screens/unit_info_drawing.h"
#include "screens/unit_panels_board.h"
#include "board/board_tables.h"
#include "shell/blits.h"
#include "shell/errors.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/game_type.h"
#include "shell/mouse.h"
#include "shell/mouse_cursor_mode.h"
#include "shell/sound.h"
#include "shell/surfaces.h"
#include "shell/trace_log.h"
#include "shell/unit_sounds.h"

// Runs the two panel windows and the toggle states behind their boxes. Both window procedures lead
// to panel_proc, which turns a mouse click into an area id; a click on a box comes back as
// UM_PANEL_COMMAND, flips its state here and marks the window for repainting. Painting draws the
// groups into gScreenBuffer at the panel's own screen position and copies that area to the window.
// The charge button takes its own way through press_charge_button, which hands over to the board
// model when HexWorldMode is 0.
int gPanelToggles[8][3];

int refresh_unit_panel(int which)
{
    // An enemy unit that belongs to the player now on the move is dropped first, as after a change
    // of turn; otherwise the opposing panel would show one of the player's own units. Each model
    // looks the owner up in its own unit table.
    if (!HexWorldMode) {
        if (EnemyUnit >= 0 && EnemyUnit < NumOfUnitsOnBoard && s_unit_data[EnemyUnit].player == CurrentPlayer) {
            EnemyUnit = -1;
            EnemyUnitHex = -1;
        }
    } else if (is_unit_index(EnemyUnit) && gUnitDataTable[EnemyUnit].side == CurrentPlayer) {
        EnemyUnit = -1;
        EnemyUnitHex = -1;
    }
    // -1 means the panel of the player on the move and -2 the other one; any other value is taken
    // as the side itself.
    int side = which == -1 ? CurrentPlayer : which == -2 ? 1 - CurrentPlayer : which;
    HWND panel = side == 1 ? hwndUnit2 : hwndUnit1;
    // This just marks the window; the drawing follows with its next WM_PAINT.
    if (panel)
        InvalidateRect(panel, nullptr, FALSE);
    return 0;
}

// Sets the first three boxes by whether the side has a unit to show: 0 without one, and with one a
// disabled box goes up while a pressed one stays pressed.
static void update_toggles(int side, int base)
{
    bool has_unit = !HexWorldMode ? panel_unit_board(side) >= 0
                                  : side == CurrentPlayer ? is_unit_index(CurrentUnit) : is_unit_index(EnemyUnit);
    for (int k = 0; k < 3; k++) {
        int &s = gPanelToggles[base + k][2];
        if (!has_unit)
            s = 0;
        else if (s == 0)
            s = 1;
    }
    // The charge entry is set afresh, so a pressed button comes up here; the side not on the move
    // gets it disabled.
    gPanelToggles[base + 3][2] = side == CurrentPlayer ? 1 : 0;
}

void update_unit1_toggles()
{
    update_toggles(0, 0);
}

void update_unit2_toggles()
{
    update_toggles(1, 4);
}

int is_unit_data_toggled(int side)
{
    return gPanelToggles[side == 1 ? 5 : 1][2] == 2 ? 1 : 0;
}

// Null when the type table is not loaded or the index lies outside it. The callers then allow
// neither a charge nor a rally.
static const UnitTypeRecord *type_of_unit(int unit)
{
    int t = gUnitDataTable[unit].unittype_addr;
    return (gUnitTypeTable && t >= 0 && t < gNumUnitTypes) ? &gUnitTypeTable[t] : nullptr;
}

// The unit type's may-charge flag (its fourteenth value).
static bool type_may_charge(int unit)
{
    const UnitTypeRecord *t = type_of_unit(unit);
    return t && t->value_14 != 0;
}

int get_charge_or_rally_state()
{
    if (!is_unit_index(CurrentUnit))
        return 0;
    const UnitDataRecord &u = gUnitDataTable[CurrentUnit];
    const UnitTypeRecord *t = type_of_unit(CurrentUnit);
    // A unit in state 2 can be offered a rally and never a charge, and it needs its full move
    // allowance for that.
    if (u.state == 2)
        return t && u.move_points >= t->move_allowance ? 1 : 0;
    int cls = unit_class_of(CurrentUnit);
    // Class 1 must be in formation 1 with more than 6 move points; class 5 needs more than 9 in
    // whatever formation. A class 5 unit with 9 points gets 0, with 10 it gets 2.
    if (type_may_charge(CurrentUnit) &&
        ((cls == 1 && u.formation == 1 && u.move_points > 6) || (cls == 5 && u.move_points > 9)))
        return 2;
    return 0;
}

static HWND panel_window(int entry)
{
    return entry < 4 ? hwndUnit1 : hwndUnit2;
}

// State 0 is left alone, so a disabled box cannot be pressed.
static void toggle_entry(int entry)
{
    int &s = gPanelToggles[entry][2];
    if (s == 1)
        s = 2;
    else if (s == 2)
        s = 1;
}

// Orders or cancels a charge, or tries a rally when the unit is in state 2. A null panel is looked
// up from the entry. The check argument matters to the board model alone.
void press_charge_button(HWND panel, int entry, int click_id, int check)
{
    if (!panel)
        panel = panel_window(entry);
    if (!HexWorldMode) {
        press_charge_button_board(panel, entry, click_id, check);
        return;
    }
    if (!is_unit_index(CurrentUnit))
        return;
    const int unit = CurrentUnit;
    const UnitDataRecord &u = gUnitDataTable[unit];
    const int pool = (u.side == 0 || u.side == 1) ? gArmyMoralePoints[u.side] : 0;
    const UnitTypeRecord *t = type_of_unit(unit);
    if (!panel)
        panel = panel_window(entry);
    if (u.state != 2) {
        // A refused charge plays a sound and returns before the toggle or charge_flag is touched.
        if (u.move_points < 2 || !type_may_charge(unit) || (unit_class_of(unit) != 5 && u.formation != 1)) {
            play_sound(4, 1);
            return;
        }
        // The state is read before the command below flips it: a button that is still up means the
        // charge is being ordered, a pressed one that it is being cancelled.
        if (gPanelToggles[entry][2] == 1) {
            play_unit_sound(unit, 4, 1);
            charge_flag = 1;
        } else {
            charge_flag = 0;
        }
        // SendMessageA returns after panel_proc has handled the command, so the toggle is already
        // flipped when this function ends.
        if (panel)
            SendMessageA(panel, UM_PANEL_COMMAND, click_id, 0);
        return;
    }
    if (!t || u.move_points < t->move_allowance) {
        game_message(102, 3, 0, "NOTICE", "Sir, you already tried that once.\nThe men just will not do it.");
        return;
    }
    // The button counts as pressed during the attempt; the second call below releases it on both
    // outcomes, so the two calls must stay paired.
    toggle_entry(entry);
    int cost = GetRallyCost(unit);
    // A pool equal to the cost is enough: cost 5 with 5 points goes ahead, with 4 it is refused.
    if (pool < cost)
        game_message(102, 3, 0, "Morale in camp is too low for that General.",
                     "%d Army morale points are needed.  You have %d.\nUnable to rally\n", cost, pool);
    else
        AutoRallyUnit(unit, 0);
    toggle_entry(entry);
    refresh_unit_panel(entry < 4 ? 0 : 1);
}

// Draws the panel's groups into the back buffer and copies the panel to
// its window; 0 when there is nothing to draw.
static int draw_unit_panel(HWND panel, int which, int side)
{
    if (!panel || !gScreenBuffer)
        return 0;
    // The panel has the same place in the back buffer as on the screen, so this origin serves for
    // drawing and as the source of the copy.
    POINT o = window_origin(panel);
    // The range starts out empty, so a value of which that is not handled below draws no group.
    int first = 0, last = -1;
    if (which == -1 || which == -2 || which == -3) {
        draw_panel_background(side, o.x, o.y);
        first = which == -2 ? 4 : 0;
        last = which == -1 ? 3 : 7;
    } else if (which >= 0 && which <= 7) {
        first = last = which;
    }
    // The group number decides the side here, so with -3 groups 0 to 3 are drawn for side 0 and 4
    // to 7 for side 1.
    for (int g = first; g <= last; g++)
        draw_panel_group(g, g < 4 ? 0 : 1, o.x, o.y);
    HDC dc = GetDC(panel);
    if (dc) {
        blit_screen_to_dc(dc, 0, 0, 320, 74, o.x, o.y);
        ReleaseDC(panel, dc);
    }
    return 1;
}

void paint_unit_panel(HWND panel, int which, int side)
{
    // The drawing uses GetDC, which unlike BeginPaint does not clear the update region. Without
    // ValidateRect Windows would go on sending WM_PAINT.
    if (draw_unit_panel(panel, which, side))
        ValidateRect(panel, nullptr);
}

// Paints the panel of the unit's own side at once instead of waiting for WM_PAINT. The button bars
// and the turn display are refreshed first, even when the unit number is not valid.
void show_unit_in_panel(int unit)
{
    HWND windows[3] = {hwndButtonBar1, hwndButtonBar2, hwndTurnDisplay};
    for (HWND w : windows)
        if (w)
            SendMessageA(w, UM_REFRESH_PANEL, 0, 0);
    if (!is_unit_index(unit))
        return;
    int side = gUnitDataTable[unit].side;
    int group = find_ui_window(side == 1 ? 117 : 116);
    HWND panel = side == 1 ? hwndUnit2 : hwndUnit1;
    // Outside the battle phases, and in a run without the top-level window
    // (the table stands alone), there is no panel to paint.
    if (group < 0 || !TopLevelWindow)
        return;
    if (!panel) {
        KAZ_ASSERT(UiWindow[group].handle != NULL);
        return;
    }
    paint_unit_panel(panel, side == 1 ? -2 : -1, side);
    paint_unit_panel(panel, side == 1 ? -2 : -1, side);
}

void select_and_show_unit(int old_unit, int new_unit)
{
    if (old_unit < 0 && new_unit < 0)
        return;
    // The selection comes first, so that the refreshes work from the new units; both panels are
    // marked because either may be affected.
    select_current_unit(old_unit, new_unit, 0);
    refresh_unit_panel(0);
    refresh_unit_panel(1);
}

static LRESULT panel_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam, int side)
{
    const int base = side ? 4 : 0;
    const int which = side ? -2 : -1;
    // Outside these three phases each message, WM_CREATE included, goes to the default handling,
    // so the toggles are neither set up nor painted.
    if (CurrentPhase != 928 && CurrentPhase != 929 && CurrentPhase != 979) {
        if (side == 1 && message == WM_PAINT)
            trace_log(LOG_TRACE, "Phase (%d) not handled in %s", CurrentPhase, __FILE_NAME__);
        return DefWindowProcA(window, message, wparam, lparam);
    }
    switch (message) {
    case WM_CREATE:
        if (side)
            update_unit2_toggles();
        else
            update_unit1_toggles();
        // The states were set just above; this fills in the entry's index and its base picture,
        // which lies three further on for side 1.
        for (int k = 0; k < 4; k++) {
            gPanelToggles[base + k][0] = base + k;
            static const int kBase[4] = {SP_PORTRAIT_BOX, SP_INFO_BOX, SP_TERRAIN_BOX, SP_CHARGE_BOX};
            gPanelToggles[base + k][1] = kBase[k] + (side ? 3 : 0);
        }
        return 0;
    case WM_PAINT:
        // During shutdown nothing is drawn, but the window is still validated so that WM_PAINT
        // does not come again.
        if (ShuttingDown) {
            ValidateRect(window, nullptr);
            return 0;
        }
        paint_unit_panel(window, which, side);
        refresh_mouse_cursor();
        return 0;
    case WM_ERASEBKGND:
        // Tells Windows the background is done. The panel is copied over whole, so erasing it
        // first would just flicker.
        return 1;
    case WM_NCHITTEST:
    case WM_MOUSEMOVE:
        return mouse_window_hook(window, message, wparam, lparam);
    case UM_REFRESH_PANEL:
        // Drawn and copied to the window whole. It is not validated: that
        // asks the system each time, and a repaint still pending (an
        // exposure) only draws the same again.
        draw_unit_panel(window, which, side);
        return 0;
    case UM_PANEL_COMMAND: {
        // Each id flips its own box, and the charge id counts just on the side's own turn. The id
        // 65535 flips the three upper boxes together, each from its own state, and leaves the
        // charge button alone.
        int id = int(wparam);
        if (id == (side ? 865 : 863))
            toggle_entry(base);
        else if (id == (side ? 849 : 848))
            toggle_entry(base + 1);
        else if (id == (side ? 866 : 864))
            toggle_entry(base + 2);
        else if (id == (side ? 862 : 861) && CurrentPlayer == side)
            toggle_entry(base + 3);
        else if (id == 65535)
            for (int k = 0; k < 3; k++)
                toggle_entry(base + k);
        refresh_unit_panel(side);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        // A click is dropped when the player may not act now.
        if (!may_player_act(1))
            return 0;
        int index = -1;
        int id = find_mouse_click_area(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam), window, &index);
        if (id == (side ? 849 : 848) || id == (side ? 865 : 863) || id == (side ? 866 : 864)) {
            if (side == 0 && id == 848 && hwndMessage)
                clear_message_bar(hwndMessage);
            // Box clicks go through the same command that other code can send, so flipping and
            // repainting happen in one place.
            SendMessageA(window, UM_PANEL_COMMAND, id, 0);
        } else if (id == (side ? 862 : 861) && CurrentPlayer == side) {
            trace_log(LOG_TRACE, side ? "PM UI_CLICK_TOGGLE_CHARGE_2" : "PM UI_CLICK_TOGGLE_CHARGE_1");
            // The check argument of 1 makes the board model test whose turn it is and inform a
            // modem peer.
            press_charge_button(window, base + 3, id, 1);
        } else if (id == 648 && !gEditMode) {
            trace_log(LOG_TRACE, side ? "PM UI_CLICK_LDR_NAME_CHANGE2" : "PM UI_CLICK_LDR_NAME_CHANGE");
            // State 0 means the box has no unit, so there is no name to change and the dialog
            // stays closed.
            if (gPanelToggles[base][2] != 0)
                run_name_change_dialog(TopLevelWindow, base);
        } else if (id == 868 && !gEditMode) {
            trace_log(LOG_TRACE, side ? "PM UI_CLICK_UNIT_NAME_CHANGE2" : "PM UI_CLICK_UNIT_NAME_CHANGE");
            if (gPanelToggles[base + 1][2] != 0)
                run_name_change_dialog(TopLevelWindow, base + 1);
        }
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

// The two window procedures differ just in the side they pass on.
LRESULT CALLBACK unit1_wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return panel_proc(window, message, wparam, lparam, 0);
}

LRESULT CALLBACK unit2_wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return panel_proc(window, message, wparam, lparam, 1);
}

