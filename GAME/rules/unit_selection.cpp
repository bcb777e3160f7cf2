/*
 * Records a newly selected unit and brings the panel, the map and the mouse cursor in line with
 * it. The side of the unit decides whether it becomes CurrentUnit or EnemyUnit, so selecting an
 * enemy keeps the player's own unit. Overlays are drawn for units of the side to move; unit class,
 * formation and gShowFireRange choose between fire range and move area.
 */
#include "rules/unit_selection.h"

#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "shell/game_type.h"
#include "rules/line_of_sight.h"
#include "rules/move_area.h"
#include "screens/screen_services.h"
#include "rules/rules_services.h"
#include "shell/game_state.h"
#include "shell/mouse_cursor_mode.h"

int gForceCentre;
int gShowFireRange = 0;

static int unit_class_of(const UnitDataRecord &u)
{
    // An unreadable type gives class 0, which ends in the plain move area branch.
    if (!gUnitTypeTable || u.unittype_addr < 0 || u.unittype_addr >= gNumUnitTypes)
        return 0;
    return gUnitTypeTable[u.unittype_addr].unit_class;
}

static void show_fire_range(int unit)
{
    mark_visible_hexes(unit);
    request_map_redraw(1);
}

void select_current_unit(int old_unit, int new_unit, int centre)
{
    bool valid_new = gUnitDataTable && new_unit >= 0 && new_unit < gNumUnits;
    if (valid_new) {
        if (gUnitDataTable[new_unit].side == CurrentPlayer)
            CurrentUnit = new_unit;
        else
            EnemyUnit = new_unit;
    }
    if (gUnitDataTable && old_unit >= 0 && old_unit < gNumUnits && centre == 0)
        redraw_hex(gUnitDataTable[old_unit].hexnum);
    if (valid_new) {
        const UnitDataRecord &u = gUnitDataTable[new_unit];
        if (unit_is_visible(new_unit)) {
            show_unit_in_panel(new_unit);
            if (centre)
                center_view_on_hex_or_unit(u.hexnum, -1);
            else
                redraw_hex(u.hexnum);
            // Passed on only while the local side is the one to move.
            if (modem_game && LocalSide == CurrentPlayer)
                modem_packet_value = u.hexnum;
        }
        bool own = u.side == CurrentPlayer;
        if (GameOptions.range_grayout && own) {
            int cls = unit_class_of(u);
            // The flag works in opposite senses here. Class 8 shows its move area while
            // gShowFireRange is 0, class 11 its fire range. In formation 1, classes 7 to 10 show
            // the fire range whatever the flag says.
            if (cls >= 7 && cls <= 10) {
                if (u.formation == 1 || gShowFireRange)
                    show_fire_range(new_unit);
                else
                    update_move_area(new_unit, 1, -1, 0, 0);
            } else if (cls == 11 || cls == 12) {
                if (!gShowFireRange)
                    show_fire_range(new_unit);
                else
                    update_move_area(new_unit, 1, -1, 0, 0);
            } else {
                update_move_area(new_unit, 1, -1, 0, 0);
            }
        }
        if (gLosDisplay && own) {
            mark_visible_hexes(new_unit);
            request_map_redraw(1);
        }
    }
    refresh_mouse_cursor();
}
