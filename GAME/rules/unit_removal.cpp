// Removing a unit record: the later records close the gap and every holder
// of a unit number follows the new numbering at once.
#include "rules/unit_removal.h"

#include <cstring>

#include "data/campaign_database.h"
#include "data/terrain_tables.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "ai/ai_services.h"
#include "rules/attack_record.h"
#include "rules/end_of_phase.h"
#include "rules/last_removed_unit.h"
#include "rules/order_bus.h"
#include "rules/rules_assert.h"
#include "rules/rules_services.h"
#include "shell/game_state.h"

void renumber_unit_after_delete(int *holder, int unit)
{
    if (*holder == unit)
        *holder = -1;
    else if (*holder > unit && *holder != NO_NOTHING)
        (*holder)--;
}

void delete_unit_record(int unit)
{
    KAZ_ASSERT_TEXT(unit < gNumUnits, "unitnum<gNumUnits");
    if (!gUnitDataTable || unit < 0 || unit >= gNumUnits)
        return;
    // The undo snapshot names records by number.
    drop_undo_chance();
    const UnitDataRecord &gone = gUnitDataTable[unit];
    if (gone.attached_id != NO_NOTHING && gOrgTable && gone.attached_addr >= 0 && gone.attached_addr < gNumOrgs)
        gOrgTable[gone.attached_addr].hq_unit = NO_NOTHING;
    // The combat account still weighs the unit after it left the table.
    int side = gone.side;
    if (gEditMode == 0) {
        copy_unit_to_org(unit);
        gLastRemovedUnit = gone;
    }
    memmove(&gUnitDataTable[unit], &gUnitDataTable[unit + 1], sizeof(UnitDataRecord) * (gNumUnits - unit - 1));
    gNumUnits--;
    renumber_unit_after_delete(&CurrentUnit, unit);
    renumber_unit_after_delete(&EnemyUnit, unit);
    renumber_queued_orders_after_delete(unit);
    if (gEditMode == 0 && attack_executing)
        for (int i = 0; i < 2; i++) {
            renumber_unit_after_delete(&gAttack.attacker_num[i], unit);
            renumber_unit_after_delete(&gAttack.defender_num[i], unit);
        }
    renumber_ai_units_after_delete(unit);
    // The organisations' HQ units and the hexes' unit lists are derived from
    // the records; rebuilding them gives the new numbers.
    link_tables(gUnitDataTable, gOrgTable, gUnitTypeTable, gWeaponTable, gLeaderTable, gRankTable, gBranchTable);
    rebuild_world(gUnitDataTable, gMapLabels, gTileDesc);
    build_unit_cycle_list(CurrentPlayer);
    // A side left without units ends the phase once the order under way
    // has finished, never from inside it.
    if (gEditMode == 0 && side_eliminated(side, 1))
        gSideEliminatedPending = 1;
}
