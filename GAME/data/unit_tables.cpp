/*
 * Allocates the three force tables and turns the ids held in their records into table positions,
 * so that linked records can be reached by index. Blocks, counts and rooms are globals; allocation
 * replaces a block but leaves its count alone, so the caller keeps the two in step. Linking resets
 * the positions, then passes over units, organisations and leaders in that order, with a leader's
 * own organisation id overriding what the organisation pass stored. A final pass needs those
 * finished links to mark leaders who have units attached.
 */
#include "data/unit_tables.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "data/id_positions.h"
#include "data/text_tables.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/sound.h"
#include "shell/unit_sprites.h"

UnitDataRecord *gUnitDataTable;
int gNumUnits;
OrgRecord *gOrgTable;
int gNumOrgs;
LeaderRecord *gLeaderTable;
int gNumLeaders;
int gUnitTableRoom;
int gOrgTableRoom;
int gLeaderTableRoom;
char gUnitHeaderLine[HEADER_LINE_SIZE];
char gOrgHeaderLine[HEADER_LINE_SIZE];
char gLeaderHeaderLine[HEADER_LINE_SIZE];

// Cleared blocks, so that a field no file line fills is 0, never leftover memory.
template <typename T>
static int alloc_table(T **table, int *room, int count, const char *failure)
{
    // Pointer and room are reset before the new request, so a failed calloc leaves a null table
    // with room 0, not a dangling pointer. Any pointer into the old block is dead from here on.
    free(*table);
    *table = nullptr;
    *room = 0;
    // calloc may return null for a size of zero, which would pass for a failure, so a count of 0
    // still gets one record.
    if (count < 1)
        count = 1;
    *table = static_cast<T *>(calloc((size_t)count, sizeof(T)));
    if (!*table) {
        fatal_error(0, failure, "", 0);
        return -1;
    }
    *room = count;
    return 0;
}

int alloc_unit_table(int count)
{
    return alloc_table(&gUnitDataTable, &gUnitTableRoom, count, "Unable to allocate UnitData Table");
}

int alloc_org_table(int count)
{
    return alloc_table(&gOrgTable, &gOrgTableRoom, count, "Unable to allocate Org Table");
}

int alloc_leader_table(int count)
{
    return alloc_table(&gLeaderTable, &gLeaderTableRoom, count, "Unable to allocate Leader Table");
}

void create_empty_tables()
{
    // The counts drop to 0 before the blocks are replaced, so the linking below has no records to
    // walk and accepts even a null table.
    gNumOrgs = 0;
    gNumUnits = 0;
    gNumLeaders = 0;
    CurrentUnit = 0;
    alloc_org_table(KAZ_MAX_ORGS);
    alloc_unit_table(KAZ_MAX_UNITS);
    alloc_leader_table(KAZ_MAX_LEADERS);
    link_tables(gUnitDataTable, gOrgTable, gUnitTypeTable, gWeaponTable, gLeaderTable, gRankTable,
                gBranchTable);
    compute_unit_size_references();
}

// A range test rather than a comparison with NO_NOTHING, so any value that cannot index a table of
// count records is refused.
static bool valid_pos(int pos, int count)
{
    return pos >= 0 && pos < count;
}

// Every position field starts from "none" so that an id that links nowhere
// leaves a defined value.
static void clear_positions(UnitDataRecord *units, OrgRecord *orgs, LeaderRecord *leaders)
{
    for (int i = 0; i < gNumLeaders; i++) {
        LeaderRecord &l = leaders[i];
        // Cleared along with the positions because linking only ever sets it; a leader dropped
        // from all units and organisations must end at 0.
        l.assigned = 0;
        l.leader_org_addr = NO_NOTHING;
        l.branch_addr = NO_NOTHING;
        l.rank_addr = NO_NOTHING;
    }
    for (int i = 0; i < gNumOrgs; i++) {
        OrgRecord &o = orgs[i];
        o.hq_unit = NO_NOTHING;
        o.unittype_index = NO_NOTHING;
        o.weapon_addr = NO_NOTHING;
        o.leader_addr = NO_NOTHING;
        o.second_leader_addr = NO_NOTHING;
        for (int k = 0; k < 4; k++)
            o.pool_leader_addr[k] = NO_NOTHING;
        o.corps_addr = NO_NOTHING;
        o.division_addr = NO_NOTHING;
        o.brigade_addr = NO_NOTHING;
    }
    for (int i = 0; i < gNumUnits; i++) {
        UnitDataRecord &u = units[i];
        u.org_addr = NO_NOTHING;
        u.attached_addr = NO_NOTHING;
        u.unittype_addr = NO_NOTHING;
        u.weapon_addr = NO_NOTHING;
        u.leader_addr = NO_NOTHING;
    }
}

// The first record with the id wins. A null table gives NO_NOTHING, the same as an id that is not
// there.
static int find_unittype(const UnitTypeRecord *types, int id)
{
    for (int i = 0; types && i < gNumUnitTypes; i++)
        if (types[i].id == id)
            return i;
    return NO_NOTHING;
}

static int find_weapon(const WeaponRecord *weapons, int id)
{
    for (int i = 0; weapons && i < gNumWeapons; i++)
        if (weapons[i].id == id)
            return i;
    return NO_NOTHING;
}


// Works on the tables passed in but takes their lengths from the global counts, so the two must
// belong together. A null unit, organisation or leader table is refused only when its count is
// above 0; the other tables may be null and then link nothing. The result is 0 either way.
int link_tables(UnitDataRecord *units, OrgRecord *orgs, UnitTypeRecord *unittypes,
                WeaponRecord *weapons, LeaderRecord *leaders, RankRecord *ranks,
                BranchRecord *branches)
{
    if ((gNumUnits > 0 && !units) || (gNumOrgs > 0 && !orgs) || (gNumLeaders > 0 && !leaders))
        return 0;
    clear_positions(units, orgs, leaders);
    // Both lookups are built once from the current ids, which linking itself does not change.
    IdPositions org_ids(gNumOrgs, [&](int i) { return (int)orgs[i].org_id; });
    IdPositions leader_ids(gNumLeaders, [&](int i) { return (int)leaders[i].leader_id; });

    // Where an id is held twice, the last record of it links, as a scan of
    // the whole table would leave it.
    music_refill();
    for (int u = 0; u < gNumUnits; u++) {
        music_refill();
        UnitDataRecord &unit = units[u];
        // Own id and attached id both write hq_unit, so it ends as the highest unit position
        // naming the organisation in either way: if units 4 and 9 name it, hq_unit is 9.
        org_ids.each(unit.org_id, [&](int o) {
            unit.org_addr = o;
            orgs[o].hq_unit = u;
        });
        org_ids.each(unit.attached_id, [&](int o) {
            unit.attached_addr = o;
            orgs[o].hq_unit = u;
        });
        unit.unittype_addr = find_unittype(unittypes, unit.unittype_id);
        unit.weapon_addr = find_weapon(weapons, unit.weapon_id);
        leader_ids.each(unit.leader_id, [&](int l) {
            unit.leader_addr = l;
            leaders[l].assigned = 1;
        });
    }

    for (int o = 0; o < gNumOrgs; o++) {
        music_refill();
        OrgRecord &org = orgs[o];
        org.unittype_index = find_unittype(unittypes, org.unittype_id);
        org.weapon_addr = find_weapon(weapons, org.weapon_id);
        // Organisations are taken in ascending order, so a leader named by several keeps the last
        // one as leader_org_addr.
        auto serves = [&](int l) {
            leaders[l].assigned = 1;
            leaders[l].leader_org_addr = o;
        };
        // The organisation stores one position, but all holders of the id are marked. With the id
        // at positions 3 and 8, leader_addr becomes 8 and both leaders count as assigned.
        int found = leader_ids.last(org.leader_id);
        if (found != NO_NOTHING)
            org.leader_addr = found;
        leader_ids.each(org.leader_id, serves);
        found = leader_ids.last(org.second_leader_id);
        if (found != NO_NOTHING)
            org.second_leader_addr = found;
        leader_ids.each(org.second_leader_id, serves);
        for (int k = 0; k < 4; k++) {
            found = leader_ids.last(org.pool_leader_id[k]);
            if (found != NO_NOTHING)
                org.pool_leader_addr[k] = found;
            leader_ids.each(org.pool_leader_id[k], serves);
        }
        // Corps, division and brigade are records of this same table, hence the lookup in org_ids.
        // An id not found leaves the NO_NOTHING set at the start.
        found = org_ids.last(org.corps_id);
        if (found != NO_NOTHING)
            org.corps_addr = found;
        found = org_ids.last(org.division_id);
        if (found != NO_NOTHING)
            org.division_addr = found;
        found = org_ids.last(org.brigade_id);
        if (found != NO_NOTHING)
            org.brigade_addr = found;
    }

    for (int l = 0; l < gNumLeaders; l++) {
        LeaderRecord &leader = leaders[l];
        // Here the first organisation with the id is taken, not the last. When none is found, the
        // value from the organisation pass stays.
        int o = org_ids.first(leader.leader_org_id);
        if (o != NO_NOTHING)
            leader.leader_org_addr = o;
        for (int b = 0; branches && b < gNumBranches; b++)
            if (branches[b].id == leader.branch_id) {
                leader.branch_addr = b;
                break;
            }
        for (int r = 0; ranks && r < gNumRanks; r++)
            if (ranks[r].id == leader.rank_id) {
                leader.rank_addr = r;
                break;
            }
    }

    // Needs attached_addr and the organisations' leader_addr, so it must follow both passes.
    // with_troops is only set here, not cleared, so a 1 held before the call remains.
    for (int u = 0; u < gNumUnits; u++) {
        int o = units[u].attached_addr;
        if (!valid_pos(o, gNumOrgs))
            continue;
        int l = orgs[o].leader_addr;
        if (valid_pos(l, gNumLeaders))
            leaders[l].with_troops = 1;
    }
    return 0;
}
