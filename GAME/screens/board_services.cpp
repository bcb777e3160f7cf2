// The battle screens' services to the board model (screen_services.h).
#include "screens/screen_services.h"

#include "board/board_tables.h"
#include "board/move_area.h"
#include "board/moveable_units.h"
#include "screens/battle_pictures.h"
#include "screens/board_map_clicks.h"
#include "screens/map_hex_services.h"
#include "screens/unit_panels.h"
#include "shell/blits.h"
#include "shell/game_state.h"
#include "shell/phases.h"
#include "shell/sprites.h"

void select_first_moveable_unit_board(int side)
{
    int unit = first_moveable_unit(side);
    // With no unit left to move, both selection variables are cleared together, so no old hex
    // stays marked.
    if (unit < 0 || unit >= NumOfUnitsOnBoard) {
        CurrentUnit = -1;
        CurrentUnitHex = -1;
        return;
    }
    CurrentUnit = unit;
    CurrentUnitHex = s_unit_data[unit].hexnum;
    compute_move_area(unit, 0);
    select_unit_board(-1, unit, 1);
    if (CurrentPhase == 928 || CurrentPhase == 929) {
        refresh_unit_panel(0);
        refresh_unit_panel(1);
    }
}

void centre_on_hex_if_needed(int hexnum)
{
    // A hex already well inside the view leaves the map where it is, which avoids needless
    // scrolling. A negative hex number is ignored.
    if (hexnum >= 0 && !hex_well_inside_view(hexnum))
        center_view_on_hex(hexnum);
}

void draw_smoke_at_board_hex(int hexnum, int kind, int dx, int dy)
{
    if (hexnum < 0)
        return;
    int x = 0, y = 0;
    get_hex_screen_pos(hexnum / 100, hexnum % 100, &x, &y);
    draw_smoke(kind, x + dx, y + dy);
}

void show_map_view()
{
    const ClipRect &r = gMapClipRect;
    // An empty rectangle would give a width or height of zero or less.
    if (r.right < r.left || r.bottom < r.top)
        return;
    // The clip edges are inclusive, hence the + 1: left 10 and right 19 make a width of 10.
    blit_screen_rect(r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1, r.left, r.top);
}
