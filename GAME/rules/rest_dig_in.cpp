// Rest, dig-in, the engineers' works and resupply. Each test has a checking
// form that explains a refusal and a silent form.
#include "rules/rest_dig_in.h"

#include <windows.h>

#include "ai/ai_services.h"
#include "data/battle_info.h"
#include "data/terrain_effects.h"
#include "data/terrain_tables.h"
#include "data/world_grid.h"
#include "data/placing_state.h"
#include "editor/editor_services.h"
#include "rules/end_of_phase.h"
#include "rules/formula_lookups.h"
#include "rules/health_org_effects.h"
#include "rules/hex_geometry.h"
#include "rules/hex_occupancy.h"
#include "rules/morale_history.h"
#include "rules/order_bus.h"
#include "rules/order_executors.h"
#include "rules/rules_assert.h"
#include "rules/unit_removal.h"
#include "screens/screen_services.h"
#include "shell/view_state.h"
#include "rules/rules_services.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/message_texts.h"
#include "shell/sound.h"
#include "shell/unit_sounds.h"
#include "shell/waits.h"

namespace {

// Message text entries of the refusals.
constexpr int kWrongTerrain = 162;
constexpr int kNoEngineers = 163;
constexpr int kNoStrength = 164;
constexpr int kDoneEnough = 165;

void refuse(int id, int entry)
{
    if (!AutoPlay)
        play_sound(1051, 1);
    game_message(id, 0, 0, "ILLEGAL ACTION", "%s", message_text(entry));
}

bool valid(int unit) { return gUnitDataTable && unit >= 0 && unit < gNumUnits; }

void refresh_button_bar1()
{
    if (hwndButtonBar1)
        SendMessageA(hwndButtonBar1, UM_REFRESH_PANEL, 0, 0);
}

const UnitTypeRecord *type_of_unit(int unit)
{
    int t = gUnitDataTable[unit].unittype_addr;
    if (!gUnitTypeTable || t < 0 || t >= gNumUnitTypes)
        return nullptr;
    return &gUnitTypeTable[t];
}

int allowance_of(int unit)
{
    const UnitTypeRecord *t = type_of_unit(unit);
    return t ? t->move_allowance : 0;
}

// A unit whose hex has no cell gets an all-zero effect instead of null, so its rest_allowed and
// dig_in_allowed read 0 and the tests refuse it without a special case.
const TerrainEffect *own_effect(int unit)
{
    const WorldHexCell *c = cell_of_hex(gUnitDataTable[unit].hexnum);
    static TerrainEffect none = {};
    return c ? terrain_effect(&gUnitDataTable[unit], c) : &none;
}

// 1 when the unit still has its whole allowance; messages as asked.
int points_test(int unit, bool messages)
{
    const UnitDataRecord &u = gUnitDataTable[unit];
    // Zero is tested before the comparison so that a unit whose allowance is itself 0 is still
    // refused. With an allowance of 8, a unit holding 8 points passes, one holding 5 is refused
    // with kDoneEnough and one holding 0 with kNoStrength.
    if (u.move_points == 0) {
        if (messages)
            refuse(102, kNoStrength);
        return 0;
    }
    if (u.move_points == allowance_of(unit))
        return 1;
    if (messages)
        refuse(102, kDoneEnough);
    return 0;
}

// Takes the kinds returned by engineering_work_kind and gives 0 when the work fails. Kind 4 is two
// works in a row: ruins are added only after the fort has been removed, and a failed removal ends
// it.
int do_work(int kind, int x, int y, int rebuild)
{
    switch (kind) {
    case 0: return add_pontoon_bridge(x, y, rebuild);
    case 1: return remove_pontoon_bridge(x, y, rebuild);
    case 2: return add_abatis(x, y, rebuild);
    case 3: return remove_abatis(x, y, rebuild);
    case 4: return remove_fort(x, y, rebuild) ? add_ruins(x, y, rebuild) : 0;
    default: return 0;
    }
}

}  // namespace

int engineering_work_kind(int unit)
{
    // The stream is asked first and so outranks the rest: a hex with both a stream and an abatis
    // gives 0 or 1, by its pontoon bridge, not 3. With no cell the features count as 0, which
    // gives 2.
    const WorldHexCell *c = cell_of_hex(gUnitDataTable[unit].hexnum);
    int f = c ? c->features : 0;
    if (f & FEATURE_STREAM)
        return (f & FEATURE_PONTOON_BRIDGE) ? 1 : 0;
    if (f & FEATURE_FORT_16)
        return 4;
    return (f & FEATURE_ABATIS) ? 3 : 2;
}

int check_can_rest(int unit)
{
    if (!valid(unit))
        return 0;
    if (gPlacingActive || gUnitDataTable[unit].state == 2)
        return 0;
    if (own_effect(unit)->rest_allowed == 0) {
        refuse(113, kWrongTerrain);
        return 0;
    }
    return points_test(unit, true);
}

int can_rest(int unit)
{
    if (!valid(unit))
        return 0;
    if (gPlacingActive || gUnitDataTable[unit].state == 2)
        return 0;
    if (own_effect(unit)->rest_allowed == 0)
        return 0;
    return points_test(unit, false);
}

// Stops at terrain and points. Whether the work itself can be done is found only by the trial in
// check_engineers_can_fortify, so a 1 here can still turn into a refusal there.
int engineers_can_fortify(int unit)
{
    if (!valid(unit) || gPlacingActive || gEditMode)
        return 0;
    if (own_effect(unit)->dig_in_allowed == 0)
        return 0;
    return points_test(unit, false);
}

int check_engineers_can_fortify(int unit)
{
    if (!valid(unit) || gPlacingActive || gEditMode || unit_class_of(unit) != 2)
        return 0;
    int kind = engineering_work_kind(unit);
    if (own_effect(unit)->dig_in_allowed == 0) {
        refuse(113, kNoEngineers);
        return 0;
    }
    if (!points_test(unit, true))
        return 0;
    // A trial on copies of the hex and its neighbours.
    int hex = gUnitDataTable[unit].hexnum;
    int x = hex / 100, y = hex % 100;
    // do_work changes gWorld itself, and these seven cells are what puts it back. A work that
    // altered a hex beyond the direct neighbours would leave a trace of the trial on the map.
    WorldHexCell saved[7];
    int hexes[7] = {hex, -1, -1, -1, -1, -1, -1};
    for (int d = 0; d < 6; d++) {
        int nx, ny;
        hexes[d + 1] = neighbour_xy(x, y, &nx, &ny, d);
    }
    for (int i = 0; i < 7; i++)
        if (hexes[i] >= 0)
            saved[i] = gWorld[hexes[i] / 100][hexes[i] % 100];
    int ok = do_work(kind, x, y, kind == 4 ? 1 : 0);
    // Restored before ok is looked at, so a refusal too leaves these hexes as they were.
    for (int i = 0; i < 7; i++)
        if (hexes[i] >= 0)
            gWorld[hexes[i] / 100][hexes[i] % 100] = saved[i];
    if (!ok) {
        refuse(102, kDoneEnough);
        return 0;
    }
    return ok;
}

int check_can_dig_in(int unit)
{
    if (!valid(unit) || gPlacingActive)
        return 0;
    const UnitDataRecord &u = gUnitDataTable[unit];
    if (u.state == 2 || u.dug_in)
        return 0;
    // Class 2 leaves for its own test before the edit mode exception below, and that test refuses
    // in edit mode. Other classes need only the right terrain there, so a unit with spent points
    // can still be dug in.
    if (unit_class_of(unit) == 2)
        return check_engineers_can_fortify(unit);
    if (own_effect(unit)->dig_in_allowed == 0) {
        refuse(113, kWrongTerrain);
        return 0;
    }
    if (gEditMode)
        return 1;
    return points_test(unit, true);
}

int can_dig_in(int unit)
{
    if (!valid(unit) || gPlacingActive)
        return 0;
    const UnitDataRecord &u = gUnitDataTable[unit];
    if (u.state == 2 || u.dug_in)
        return 0;
    if (unit_class_of(unit) == 2)
        return engineers_can_fortify(unit);
    if (own_effect(unit)->dig_in_allowed == 0)
        return 0;
    if (gEditMode)
        return 1;
    return points_test(unit, false);
}

namespace {

// The choice a unit actually gets, by the enemy hexes around it.
int adjusted_choice(int unit, int choice, int s, int full)
{
    // RESUPPLY_OVER counts only for a unit already at full supply. With full 8, s 6 and two enemy
    // hexes, RESUPPLY_OVER becomes RESUPPLY_FULL here and RESUPPLY_HALF below; a third enemy hex
    // cuts it to RESUPPLY_NONE.
    if (choice == RESUPPLY_OVER && s < full)
        choice = RESUPPLY_FULL;
    int k = count_adjacent_enemy_hexes(unit);
    if (k >= 3)
        choice = RESUPPLY_NONE;
    else if (k == 2 && (choice == RESUPPLY_OVER || choice == RESUPPLY_FULL))
        choice = RESUPPLY_HALF;
    return choice;
}

// Only a unit in state 0 with its whole allowance unspent and an arrival_turn of 0 is supplied or
// charged; resupply_cost and apply_resupply share this test so that they cover the same units.
bool concerned(int unit)
{
    const UnitDataRecord &u = gUnitDataTable[unit];
    return u.state == 0 && u.move_points == allowance_of(unit) && u.arrival_turn == 0;
}

// Supply levels to pay for, never negative. With full 8 and s 3, RESUPPLY_FULL gives 5,
// RESUPPLY_HALF gives 4 - 3 = 1, and RESUPPLY_QUARTER gives 2 - 3 = -1, which becomes 0.
int levels_for(int choice, int s, int full)
{
    int l = 0;
    switch (choice) {
    case RESUPPLY_OVER: l = full - s + 2; break;
    case RESUPPLY_FULL: l = full - s; break;
    case RESUPPLY_HALF: l = full / 2 - s; break;
    case RESUPPLY_QUARTER: l = full / 4 - s; break;
    default: l = 0; break;
    }
    return l < 0 ? 0 : l;
}

// Counterpart of levels_for: a target changed in one has to be changed in the other, or the price
// and the supply received drift apart. RESUPPLY_HALF and RESUPPLY_QUARTER keep a stock that is
// already higher.
int supply_after(int choice, int s, int full)
{
    switch (choice) {
    case RESUPPLY_OVER: return full + 2;
    case RESUPPLY_FULL: return full;
    case RESUPPLY_HALF: return s > full / 2 ? s : full / 2;
    case RESUPPLY_QUARTER: return s > full / 4 ? s : full / 4;
    default: return s;
    }
}

int one_unit_cost(int unit, int choice)
{
    int full = weapon_of(unit)->full_supply;
    KAZ_ASSERT_TEXT(full > 0, "what_is_full_suply > 0");
    if (full <= 0)
        return 0;
    int s = gUnitDataTable[unit].supply;
    if (s >= full + 2)
        return 0;
    int c = adjusted_choice(unit, choice, s, full);
    // Dividing last keeps part levels from being rounded away, and the 64-bit start holds the
    // larger product. A supply_cost of 10, strength 400, 5 levels and full 8 give 20000 / 8 =
    // 2500.
    long long cost = (long long)weapon_of(unit)->supply_cost * unit_effective_strength(unit) * levels_for(c, s, full) / full;
    return (int)cost;
}

void one_unit_resupply(int unit, int choice)
{
    int full = weapon_of(unit)->full_supply;
    if (full <= 0)
        return;
    UnitDataRecord &u = gUnitDataTable[unit];
    if (u.supply >= full + 2)
        return;
    int c = adjusted_choice(unit, choice, u.supply, full);
    u.supply = supply_after(c, u.supply, full);
}

}  // namespace

int resupply_cost(int unit, int choice)
{
    int total = 0;
    if (unit == -1) {
        for (int i = 0; i < gNumUnits; i++)
            if (gUnitDataTable[i].side == CurrentPlayer && concerned(i))
                total += one_unit_cost(i, choice);
        return total;
    }
    if (valid(unit) && concerned(unit))
        total = one_unit_cost(unit, choice);
    return total;
}

// Raises supply only; the charge against gBattleInfo.supply is made in resupply_unit, which
// handles a single unit and rejects -1.
void apply_resupply(int unit, int choice)
{
    if (unit == -1) {
        for (int i = 0; i < gNumUnits; i++)
            if (gUnitDataTable[i].side == CurrentPlayer && concerned(i))
                one_unit_resupply(i, choice);
        return;
    }
    if (valid(unit) && concerned(unit))
        one_unit_resupply(unit, choice);
}

int resupply_unit(int unit, int choice)
{
    if (!valid(unit))
        return 0;
    int cost = 0;
    if (choice != RESUPPLY_NONE) {
        if (choice == RESUPPLY_OVER)
            apply_morale_history_event(unit, 99999, 0, MH_OVER_SUPPLY);
        // Priced before the supply is raised, since the cost is worked out from the levels the
        // unit still lacks.
        cost = resupply_cost(unit, choice);
        apply_resupply(unit, choice);
    }
    int side = gUnitDataTable[unit].side;
    if (side == 0 || side == 1)
        gBattleInfo.supply[side] -= cost;
    return cost;
}

int apply_rest(int unit, int choice)
{
    if (!valid(unit))
        return 1;
    int allowed = own_effect(unit)->rest_allowed;
    if (allowed < 1)
        return 1;
    KAZ_ASSERT_TEXT(allowed == 1, "move_cost==1");
    // Has to come before move_points is cleared, because concerned accepts only a unit with its
    // whole allowance.
    resupply_unit(unit, choice);
    KAZ_f_unit_health_rest_digin(unit, 0);
    KAZ_f_unit_org_rest_digin(unit, 0);
    gUnitDataTable[unit].morale = f_calculate_morale(unit);
    // With no points left, points_test refuses a further rest or dig-in this turn.
    gUnitDataTable[unit].move_points = 0;
    refresh_unit_panel(-1);
    refresh_button_bar1();
    return 1;
}

int apply_dig_in(int unit, int choice)
{
    if (!valid(unit))
        return 1;
    KAZ_ASSERT_TEXT(own_effect(unit)->dig_in_allowed == 1, "move_cost==1");
    resupply_unit(unit, choice);
    UnitDataRecord &u = gUnitDataTable[unit];
    u.dug_in = 1;
    KAZ_f_unit_health_rest_digin(unit, 1);
    KAZ_f_unit_org_rest_digin(unit, 1);
    u.morale = f_calculate_morale(unit);
    u.move_points = 0;
    select_and_show_unit(-1, unit);
    refresh_button_bar1();
    return 1;
}

void engineers_fortify_hex(int unit)
{
    if (!valid(unit) || gEditMode)
        return;
    int kind = engineering_work_kind(unit);
    KAZ_ASSERT_TEXT(own_effect(unit)->dig_in_allowed == 1, "move_cost==1");
    int hex = gUnitDataTable[unit].hexnum;
    // The trial put its cells back, so the kind worked out above matches the one that was checked;
    // this time the change stays.
    int ok = do_work(kind, hex / 100, hex % 100, 1);
    KAZ_ASSERT_TEXT(ok, "ret");
    gUnitDataTable[unit].move_points = 0;
    if (kind == 0) {
        // The engineers are used up in the bridge.
        int next = next_unit_in_cycle(unit);
        // The selection leaves the engineer before its record goes, since a removal moves a later
        // unit into its number.
        CurrentUnit = next;
        delete_unit_record(unit);
        // The cycle list was rebuilt by the removal; an engineer that was
        // the side's last unit leaves no selection.
        if (CurrentUnit >= 0)
            CurrentUnit = next_unit_in_cycle(CurrentUnit);
        refresh_unit_panel(-1);
        request_map_redraw(1);
        return;
    }
    refresh_unit_panel(-1);
    request_map_redraw(1);
    sleep_ms(300);
    select_and_show_unit(-1, CurrentUnit);
}

void execute_rest_order(const int *payload)
{
    int unit = payload[0], choice = payload[1], automatic = payload[2];
    order_executing = 1;
    if (valid(unit) && can_rest(unit)) {
        if (unit_is_visible(unit) && automatic == 0 && !is_ai_turn())
            play_unit_sound(unit, 6, 1);
        apply_rest(unit, choice);
        apply_morale_history_event(unit, 99999, 0, MH_RESTED);
        update_turn_display();
        if (gUnitDataTable[unit].side == CurrentPlayer)
            finish_unit_order(unit);
    }
    request_map_redraw(1);
    order_executing = 0;
}

void execute_dig_in_order(const int *payload)
{
    int unit = payload[0], choice = payload[1], variant = payload[2];
    // Leaves before order_executing is set, so a bad unit number cannot leave the flag standing.
    if (!valid(unit))
        return;
    order_executing = 1;
    CurrentUnit = unit;
    if (check_can_dig_in(unit)) {
        if (unit_is_visible(unit)) {
            center_view_on_hex_or_unit(gUnitDataTable[unit].hexnum, -1);
            play_unit_sound(unit, 5, 1);
        }
        if (variant == 0) {
            apply_dig_in(unit, choice);
            apply_morale_history_event(unit, 99999, 0, MH_DUG_IN);
            finish_unit_order(unit);
        } else {
            int before = gNumUnits;
            engineers_fortify_hex(unit);
            // A finished pontoon bridge removes the engineer, and its number may then belong to
            // another unit; the lower count keeps finish_unit_order from touching that one.
            if (gNumUnits == before)
                finish_unit_order(unit);
        }
    }
    update_turn_display();
    request_map_redraw(1);
    order_executing = 0;
    finish_side_elimination();
}
