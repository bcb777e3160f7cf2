/*
 * Holds the unit waiting to be placed and decides by battle scale and organisation level whether
 * it is a commander.
 */
#include "editor/placing_state.h"

#include "editor/editor_context.h"

UnitDataRecord gPlacingUnit;

int AttachingLeader(const UnitDataRecord *unit)
{
    int o = unit->org_addr;
    if (o < 0 || o >= gNumOrgs || !gOrgTable)
        return 0;
    int level = gOrgTable[o].org_level;
    int scale = battle_scale();
    return (scale == 2 && level == ORG_DIVISION) || (scale == 3 && level == BRIGADE);
}
