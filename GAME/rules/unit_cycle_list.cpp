// The unit cycle list of the side to move and its done marks.
#include "rules/unit_cycle_list.h"

#include "data/battle_info.h"
#include "data/terrain_effects.h"
#include "data/terrain_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "rules/formula_lookups.h"
#include "rules/hex_geometry.h"
#include "shell/game_state.h"
#include "shell/sound.h"

UnitCycleEntry gUnitCycleList[KAZ_MAX_UNITS];
// Entries from this index on are left over from earlier builds and must not be read.
int gUnitCycleCount;

// Entries are ordered by group in org table order, then by class pass, then by unit index.
// Rebuilding starts every entry with done at 0, so earlier marks are lost.
void build_unit_cycle_list(int side)
{
    gUnitCycleCount = 0;
    if (!gUnitDataTable || !gOrgTable)
        return;
    const int brigade_scale = gBattleInfo.level == 2;
    const int level = brigade_scale ? ORG_CORPS : ORG_DIVISION;
    // Each row is one pass, so within a group class 4 comes first and class 1 last. Short rows are
    // filled up with zeros; without the cls != 0 test below, a unit of class 0 would match that
    // filling in the first pass.
    static const int kPassClasses[9][4] = {{4}, {11}, {12}, {7, 8, 9, 10}, {2}, {3}, {6}, {5}, {1}};
    for (int g = 0; g < gNumOrgs; g++) {
        const OrgRecord &group = gOrgTable[g];
        if (group.side != side || group.org_level != level)
            continue;
        music_refill();
        for (int pass = 0; pass < 9; pass++) {
            for (int u = 0; u < gNumUnits && gUnitCycleCount < KAZ_MAX_UNITS; u++) {
                const UnitDataRecord &r = gUnitDataTable[u];
                if (r.arrival_turn > 0 || r.side != side)
                    continue;
                int cls = unit_class_of(u);
                bool in_pass = false;
                for (int k = 0; k < 4; k++)
                    if (kPassClasses[pass][k] == cls && cls != 0)
                        in_pass = true;
                if (!in_pass)
                    continue;
                if (r.org_addr < 0 || r.org_addr >= gNumOrgs)
                    continue;
                const OrgRecord &org = gOrgTable[r.org_addr];
                if (brigade_scale) {
                    if (org.org_level == ORG_DIVISION || org.corps_id != group.org_id)
                        continue;
                } else {
                    if (org.org_level == BRIGADE || org.division_id != group.org_id)
                        continue;
                }
                gUnitCycleList[gUnitCycleCount++] = UnitCycleEntry{u, r.org_id, 0};
            }
        }
    }
}

int cycle_index_of(int unit)
{
    for (int i = 0; i < gUnitCycleCount; i++)
        if (gUnitCycleList[i].unit == unit)
            return i;
    return -1;
}

// Does nothing under AutoPlay, and a unit that is not in the list is passed over silently.
void mark_unit_done(int unit)
{
    if (AutoPlay)
        return;
    int i = cycle_index_of(unit);
    if (i >= 0)
        gUnitCycleList[i].done = 1;
}

void clear_unit_done_mark(int unit)
{
    int i = cycle_index_of(unit);
    if (i >= 0)
        gUnitCycleList[i].done = 0;
}

int unit_can_still_move(int unit)
{
    if (!gUnitDataTable || unit < 0 || unit >= gNumUnits)
        return 0;
    UnitDataRecord &u = gUnitDataTable[unit];
    if (u.move_points <= 0)
        return 0;
    // hexnum holds column * 100 + row: 1207 is column 12, row 7.
    int x = u.hexnum / 100, y = u.hexnum % 100;
    if (x < 0 || x >= WORLD_COLS || y < 0 || y >= WORLD_ROWS)
        return 0;
    // A cost below 1 means the change cannot be made, so it must not pass as free. With 3 points
    // left a cost of 3 counts and a cost of 4 does not.
    if (const TerrainEffect *e = terrain_effect(&u, &gWorld[x][y]))
        if (e->formation_cost >= 1 && e->formation_cost <= u.move_points)
            return 1;
    for (int d = 0; d < 6; d++) {
        int nx, ny;
        if (neighbour_xy(x, y, &nx, &ny, d) < 0)   // hex 0000 is a neighbour too
            continue;
        // The limit is the size of the loaded map, not that of the gWorld array.
        if (nx < 0 || ny < 0 || nx >= gMapDesc.xsize || ny >= gMapDesc.ysize)
            continue;
        // One affordable neighbour is enough; whether units already stand there is not tested
        // here.
        const TerrainEffect *e = hex_move_effect(&u, &gWorld[nx][ny], &gWorld[x][y], 0);
        if (e && e->move_cost >= 1 && e->move_cost <= u.move_points)
            return 1;
    }
    return 0;
}
