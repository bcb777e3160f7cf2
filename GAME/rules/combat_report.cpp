/*
 * Closes a combat's totals and shows them: the strengths and losses of the units in gAttack go
 * into combat_report, then the report window runs over the map. A separate helper marks a hex with
 * the side and sprite of a unit hit there.
 */
#include "rules/combat_report.h"

#include "board/combat_helpers.h"
#include "rules/attack_record.h"
#include "rules/combat_rules.h"
#include "rules/formula_lookups.h"
#include "rules/hex_occupancy.h"
#include "screens/screen_services.h"
#include "shell/game_state.h"

int g_combat_report_done;

int combat_report_wanted()
{
    switch (GameOptions.after_combat_report) {
    case 1: return 1;
    case 2: return AutoPlay == 0;
    case 3: return AutoPlay != 0;
    default: return 0;
    }
}

static void add_after(const int32_t *nums, int count, int strength_field, int lost_field)
{
    // At most two units of a side enter the totals.
    if (count > 2)
        count = 2;
    for (int i = 0; i < count; i++) {
        int u = nums[i];
        if (!is_unit_index(u))
            continue;
        combat_report[strength_field] += combat_strength_of(u);
        if (unit_rec(u)->state == 5)
            combat_report[lost_field] += unit_effective_strength(u);
    }
}

void show_combat_report_if_wanted()
{
    if (!combat_report_wanted())
        return;
    // The totals grow by addition, so a second call for the same combat would count the units
    // twice.
    add_after(gAttack.defender_num, gAttack.num_defenders, CREP_DEF_AFTER, CREP_MEN_LOST_DEF);
    add_after(gAttack.attacker_num, gAttack.num_attackers, CREP_ATT_AFTER, CREP_MEN_LOST_ATT);
    int phase = CurrentPhase;
    int unit_hex = CurrentUnitHex, enemy_hex = EnemyUnitHex;
    bool enabled_here = false;
    // A disabled main window is enabled only while the report runs.
    if (TopLevelWindow && !IsWindowEnabled(TopLevelWindow)) {
        EnableWindow(TopLevelWindow, TRUE);
        SetActiveWindow(TopLevelWindow);
        enabled_here = true;
    }
    g_combat_report_done = 0;
    run_combat_report_window(phase);
    if (enabled_here)
        EnableWindow(TopLevelWindow, FALSE);
    CurrentUnitHex = unit_hex;
    EnemyUnitHex = enemy_hex;
    request_map_redraw(1);
}

void mark_casualty_hex(int unit, int hex, int force)
{
    if (!is_unit_index(unit))
        return;
    int cls = unit_class_of(unit);
    // Classes 11 and 12 leave a mark only when forced.
    if ((cls == 11 || cls == 12) && !force)
        return;
    WorldHexCell *cell = cell_of_hex(hex);
    if (!cell)
        return;
    int t = unit_rec(unit)->unittype_addr;
    int sprite = (gUnitTypeTable && t >= 0 && t < gNumUnitTypes) ? gUnitTypeTable[t].sprite : 0;
    // Side 1 with sprite 42 gives 200042.
    cell->casualty_mark = (unit_rec(unit)->side + 1) * 100000 + sprite;
}
