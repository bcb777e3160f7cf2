/*
 * Decides whether a unit may switch between its two formations and carries the switch out. The two
 * query functions share formation_test, while change_formation repeats the checks itself, so a
 * rule changed in one path has to be changed in the other. Both weigh the terrain cost of the
 * unit's hex against its move points, and gEditMode lifts that test. A paid change also costs
 * health and organisation before the formation flips.
 */
#include "rules/formation.h"

#include "data/terrain_effects.h"
#include "data/terrain_tables.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "data/placing_state.h"
#include "rules/health_org_effects.h"
#include "rules/morale_history.h"
#include "rules/move_area.h"
#include "rules/rules_assert.h"
#include "screens/screen_services.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/sound.h"
#include "shell/trace_log.h"

static const char kExhausted[] = "Sir, the men are exhausted,\nand cannot obey.";
static const char kDoneEnough[] =
    "Sir, we have done plenty already,\nand there is only so much time in a day.\nTry again later.";
static const char kBadTerrain[] = "This unit cannot change formation on this terrain.";

// A broken type link gives false, so such a unit still goes on to the cost checks.
static bool one_formation(const UnitDataRecord &u)
{
    if (!gUnitTypeTable || u.unittype_addr < 0 || u.unittype_addr >= gNumUnitTypes)
        return false;
    return gUnitTypeTable[u.unittype_addr].has_formations == 0;
}

// A hex number packs column and row: 1207 is column 12, row 7. A hex off the grid costs 0, which
// the callers treat as bad terrain.
static int formation_cost_here(const UnitDataRecord &u)
{
    int x = u.hexnum / 100, y = u.hexnum % 100;
    if (x < 0 || x >= WORLD_COLS || y < 0 || y >= WORLD_ROWS)
        return 0;
    return terrain_effect(&u, &gWorld[x][y])->formation_cost;
}

static int formation_test(int unit, bool messages)
{
    // These two refusals give no message, even when messages is true.
    if (gPlacingActive)
        return 0;
    if (unit >= 0 && unit < gNumUnits && gUnitDataTable[unit].state == 2)
        return 0;
    KAZ_ASSERT_TEXT(unit >= 0, "unit_num >= 0");
    KAZ_ASSERT_TEXT(unit < gNumUnits, "unit_num < gNumUnits");
    if (unit < 0 || unit >= gNumUnits)
        return 0;
    const UnitDataRecord &u = gUnitDataTable[unit];
    if (one_formation(u)) {
        if (messages)
            game_message(102, 0, 0, "NOTICE", "Specialists have only one formation.");
        return 0;
    }
    if (gEditMode)
        return 1;
    int c = formation_cost_here(u);
    // The order picks the text: at cost 3, a unit with 0 points is exhausted, one with 2 has done
    // enough, and one with 3 may change.
    const char *refusal = c < 1 ? kBadTerrain : u.move_points == 0 ? kExhausted : u.move_points < c ? kDoneEnough : nullptr;
    if (!refusal)
        return 1;
    if (messages) {
        play_sound(1051, 1);
        game_message(102, 0, 0, c < 1 ? "ILLEGAL ACTION" : "NOTICE", "%s", refusal);
    }
    return 0;
}

int can_change_formation(int unit, int)
{
    return formation_test(unit, true);
}

int can_change_formation_quiet(int unit, int)
{
    return formation_test(unit, false);
}

int change_formation(int unit, int redraw)
{
    trace_log(4, "Change Formation (%d)", unit);
    if (unit == -1) {
        game_message(102, 0, 0, "ILLEGAL ACTION", "Please choose a unit first.");
        return 0;
    }
    KAZ_ASSERT_TEXT(unit >= 0, "unit_num >= 0");
    KAZ_ASSERT_TEXT(unit < gNumUnits, "unit_num < gNumUnits");
    if (unit < 0 || unit >= gNumUnits)
        return 0;
    UnitDataRecord &u = gUnitDataTable[unit];
    if (one_formation(u)) {
        game_message(102, 0, 0, "NOTICE", "Specialists have only one formation.");
        return 1;
    }
    if (!gEditMode) {
        int c = formation_cost_here(u);
        const char *refusal = c == 0 ? kBadTerrain : u.move_points == 0 ? kExhausted : u.move_points < c ? kDoneEnough : nullptr;
        if (refusal) {
            if (!AutoPlay)
                play_sound(1051, 1);
            game_message(102, 0, 0, c == 0 ? "ILLEGAL ACTION" : "NOTICE", "%s", refusal);
            return 0;
        }
        u.move_points -= c;
        // A single leftover point is dropped: 4 points less a cost of 3 leaves 0.
        if (u.move_points == 1)
            u.move_points = 0;
        // Both losses are rolled while the unit still has its old formation, and morale is
        // recalculated only after them.
        KAZ_f_unit_health_form_def_att(unit, 2);
        KAZ_f_unit_org_form_def_att(unit, 2);
        u.morale = f_calculate_morale(unit);
    }
    // Any nonzero formation goes back to 0, and digging in is lost even in edit mode.
    u.formation = u.formation == 0 ? 1 : 0;
    u.dug_in = 0;
    update_move_area(unit, 0, -1, 0, 0);
    refresh_unit_panel(-1);
    if (redraw)
        request_map_redraw(1);
    select_and_show_unit(-1, unit);
    return 1;
}
