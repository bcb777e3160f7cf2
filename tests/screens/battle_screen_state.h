// What the battle screen shows at the moment, printed for the screenshot
// checks: where the bottom-row windows and panels stand, the states that
// choose their pictures, and the marked hexes that lie wholly in the view
// without a unit or a grey-out over them. The checks find each picture's
// cell in the art plan by name and compare its pixels at that place.
#pragma once
#include <cstdio>

#include <windows.h>

#include "ai/ai_rules_hooks.h"
#include "data/kaz_init.h"
#include "data/turn_time.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "rules/formation.h"
#include "rules/formula_lookups.h"
#include "rules/line_of_sight.h"
#include "rules/move_area.h"
#include "rules/order_bus.h"
#include "rules/rest_dig_in.h"
#include "rules/unit_selection.h"
#include "screens/map_hex_services.h"
#include "screens/map_view.h"
#include "screens/ui_windows.h"
#include "screens/view_origin.h"
#include "screens/unit_panels.h"
#include "shell/config.h"
#include "shell/game_state.h"
#include "shell/hex_terrain_graphics.h"
#include "shell/screen_buffers.h"
#include "shell/sprites.h"

extern int charge_flag;

inline void print_battle_screen_state()
{
    static const char *const kClasses[] = {"ButtonBar1Class", "ButtonBar2Class", "MessageBarClass",
                                           "TurnDisplayClass", "Unit1WindowClass", "Unit2WindowClass"};
    for (const char *name : kClasses) {
        HWND w = FindWindowExA(TopLevelWindow, nullptr, name, nullptr);
        if (!w)
            continue;
        POINT p = {0, 0};
        MapWindowPoints(w, TopLevelWindow, &p, 1);
        std::printf("place %s %ld %ld\n", name, p.x, p.y);
    }
    std::printf("state phase %d side %d halfzoom %d undo %d\n", CurrentPhase, CurrentPlayer, gHalfZoom,
                undo_available);
    int slot = TimeOfDaySlot;
    std::printf("timeclass %d\n", slot >= 0 && slot < gNumTurnSlots ? gTurnTimeTable[slot].time_class : -1);
    int u = CurrentUnit;
    if (is_unit_index(u)) {
        int cls = unit_class_of(u);
        int dig = cls == 2 ? engineers_can_fortify(u) : can_dig_in(u);
        std::printf("bar1 %d %d %d %d\n", cls == 2, dig ? 1 : 0, can_rest(u) ? 1 : 0,
                    can_change_formation_quiet(u, 0) ? 1 : 0);
        std::printf("charge %d %d %d\n", get_charge_or_rally_state(), charge_flag ? 1 : 0,
                    unit_is_visible(u) ? 1 : 0);
    }
    // Marked hexes: supply sources, victory-point hexes and casualty marks.
    const int hw = gHalfZoom ? HALF_HEX_W : HEX_W, hh = gHalfZoom ? HALF_HEX_H : HEX_H;
    // The grey-out of the map drawing: movement reach, or the fire range of
    // the guns and of the classes 11 and 12.
    const bool greying = GameOptions.range_grayout && is_unit_index(CurrentUnit) && !is_ai_turn();
    bool fire = false;
    if (greying) {
        int cls = unit_class_of(CurrentUnit);
        if (cls >= 7 && cls <= 10)
            fire = gUnitDataTable[CurrentUnit].formation == 1 || gShowFireRange;
        else if (cls == 11 || cls == 12)
            fire = !gShowFireRange;
    }
    // The floating overview covers part of the map.
    RECT over = {0, 0, 0, 0};
    if (hwndOverview && IsWindowVisible(hwndOverview)) {
        GetWindowRect(hwndOverview, &over);
        MapWindowPoints(nullptr, TopLevelWindow, reinterpret_cast<POINT *>(&over), 2);
    }
    for (int c = 0; c < gMapDesc.xsize && c < WORLD_COLS; c++)
        for (int r = 0; r < gMapDesc.ysize && r < WORLD_ROWS; r++) {
            const WorldHexCell &cell = gWorld[c][r];
            bool marked = cell.supply_source[0] || cell.supply_source[1] || cell.vp_value[0] || cell.vp_value[1] ||
                          cell.casualty_mark;
            if (!marked || cell.num_units > 0)
                continue;
            // A hex that may be greyed out is left to the eye.
            if ((greying && (fire ? cell.visibility != 1 : gHexMoveCost[c][r].cost == 99999)) ||
                (gLosDisplay && !is_ai_turn() && cell.visibility == 0))
                continue;
            int x, y;
            if (gHalfZoom) {
                set_zoomed_scroll_origin(gViewLeftCol, gViewTopRow);
                hex_to_screen_zoomed(c, r, &x, &y);
            } else {
                hex_to_screen_pos(c, r, &x, &y);
            }
            // At least half the hex inside the view (the checks cut it there).
            if (x + hw / 2 < gMapClipRect.left || y + hh / 2 < gMapClipRect.top || x + hw / 2 > gMapClipRect.right ||
                y + hh / 2 > gMapClipRect.bottom)
                continue;
            if (x < over.right && x + hw > over.left && y < over.bottom && y + hh > over.top)
                continue;
            std::printf("hexmark %d %d %d %d %d %d %d %d %d %d\n", c, r, x, y, cell.supply_source[0] ? 1 : 0,
                        cell.supply_source[1] ? 1 : 0, cell.vp_value[0], cell.vp_value[1], cell.owner_side,
                        cell.casualty_mark);
        }
    std::printf("vpoverlay %d\n", vp_report_overlay_on());
    std::printf("mapclip %d %d %d %d\n", gMapClipRect.left, gMapClipRect.top, gMapClipRect.right + 1,
                gMapClipRect.bottom + 1);
    std::fflush(stdout);
}
