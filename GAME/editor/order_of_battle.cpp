/*
 * Keeps the editor's tables of organisations, leaders and units in step while records are added,
 * moved and deleted. Records refer to each other both by id and by table position, so the pool,
 * move and delete operations link the tables again before they return success. The unit of an
 * organisation is prepared in gPlacingUnit and enters the unit table only when it is placed on a
 * hex. Refusals come back as 0 or -1, often after a message box.
 */
#include "editor/order_of_battle.h"

#include <cstdio>
#include <cstring>

#include <windows.h>

#include "data/campaign_database.h"
#include "data/kaz_init.h"
#include "data/terrain_effects.h"
#include "data/text_tables.h"
#include "data/world_grid.h"
#include "editor/editor_context.h"
#include "editor/placing_state.h"
#include "data/terrain_tables.h"
#include "rules/hex_occupancy.h"
#include "rules/unit_removal.h"
#include "rules/org_display_name.h"
#include "screens/screen_windows.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/unit_sprites.h"

void editor_error_box(const char *text, const char *caption)
{
    show_system_box(text, caption, MB_OK | MB_ICONEXCLAMATION);
}

// Needed after records shift or ids change, since the fields ending in _addr hold table positions
// that would otherwise be stale.
void relink_tables()
{
    link_tables(gUnitDataTable, gOrgTable, gUnitTypeTable, gWeaponTable, gLeaderTable, gRankTable, gBranchTable);
}

// Only spaces count as blank, so a tab makes a text non-blank; the empty string is blank.
int is_blank(const char *text)
{
    for (; *text; text++)
        if (*text != ' ')
            return 0;
    return 1;
}

// Starts above the side's highest id, remembered or found in the table, then skips ids held by
// either side. If 30 is the highest and the other side holds 31, the result is 32. gMaxOrgId
// remembers it, so the number is not given out again after a deletion.
int assign_new_org_id(OrgRecord *org)
{
    int s = org->side == 1 ? 1 : 0;
    int top = gMaxOrgId[s];
    for (int i = 0; gOrgTable && i < gNumOrgs; i++)
        if (gOrgTable[i].side == org->side && gOrgTable[i].org_id <= MAX_RECORD_ID && gOrgTable[i].org_id > top)
            top = gOrgTable[i].org_id;
    for (int id = top + 1; id <= MAX_RECORD_ID; id++) {
        bool used = false;
        for (int i = 0; gOrgTable && i < gNumOrgs && !used; i++)
            used = gOrgTable[i].org_id == id;
        if (!used) {
            gMaxOrgId[s] = id;
            org->org_id = id;
            return 1;
        }
    }
    editor_error_box("No organisation id is left for this side.");
    return 0;
}

// Takes the lowest free number, so gaps are filled: with 1000 and 1002 in use a side 0 unit gets
// 1001. Side 1 draws from 2000 to 2999. The id is not reserved; it counts as used only once the
// unit is in the table.
int assign_new_unit_id(UnitDataRecord *unit)
{
    int first = unit->side == 1 ? 2000 : 1000;
    for (int id = first; id < first + 1000; id++) {
        bool used = false;
        for (int u = 0; gUnitDataTable && u < gNumUnits && !used; u++)
            used = gUnitDataTable[u].unit_id == id;
        if (!used) {
            unit->unit_id = id;
            return id;
        }
    }
    editor_error_box("All 1000 unit ids of this side are in use.");
    return -1;
}

// A blank name counts as taken, and the organisation's own record is skipped by its id. Names are
// compared only within one side and one level.
int is_org_name_taken(const OrgRecord *org)
{
    if (is_blank(org->name))
        return 1;
    for (int i = 0; gOrgTable && i < gNumOrgs; i++) {
        const OrgRecord &o = gOrgTable[i];
        if (o.org_id == org->org_id || o.side != org->side)
            continue;
        // Two corps also clash when their command names match, even if their own names differ.
        if (org->org_level == ORG_CORPS && o.org_level == ORG_CORPS &&
            strncmp(o.command_name, org->command_name, sizeof o.command_name) == 0)
            return 1;
        if (o.org_level != org->org_level || strncmp(o.name, org->name, sizeof o.name) != 0)
            continue;
        // Divisions clash only within one corps and brigades only within one division, so two
        // corps may each have a division of the same name. At the other levels a name has to be
        // unique on the whole side.
        switch (org->org_level) {
        case ORG_DIVISION:
            if (o.corps_id == org->corps_id)
                return 1;
            break;
        case BRIGADE:
            if (o.corps_id == org->corps_id && o.division_id == org->division_id)
                return 1;
            break;
        default:
            return 1;
        }
    }
    return 0;
}

static int full(const char *what)
{
    char text[120];
    snprintf(text, sizeof text, "There is no room for another %s.", what);
    editor_error_box(text);
    return -1;
}

// Copies the record to the end and returns its position, or -1 after a message when the table is
// missing or full. The tables are not enlarged here or in the two functions below.
int append_org(const OrgRecord *org)
{
    if (!gOrgTable || gNumOrgs >= gOrgTableRoom)
        return full("organisation");
    gOrgTable[gNumOrgs] = *org;
    return gNumOrgs++;
}

int append_leader(const LeaderRecord *leader)
{
    if (!gLeaderTable || gNumLeaders >= gLeaderTableRoom)
        return full("leader");
    gLeaderTable[gNumLeaders] = *leader;
    return gNumLeaders++;
}

int append_unit(const UnitDataRecord *unit)
{
    if (!gUnitDataTable || gNumUnits >= gUnitTableRoom)
        return full("unit");
    gUnitDataTable[gNumUnits] = *unit;
    return gNumUnits++;
}

int delete_leader(void *, int num)
{
    KAZ_ASSERT(num>=0&&num<gNumLeaders);
    if (num < 0 || num >= gNumLeaders)
        return 0;
    if (gLeaderTable[num].assigned) {
        editor_error_box("That leader is assigned.  Unassign him before deletion.");
        return 0;
    }
    // Closes the gap: with 5 leaders, deleting number 2 moves two records down. Every later
    // position drops by one, hence the relinking.
    memmove(&gLeaderTable[num], &gLeaderTable[num + 1], sizeof(LeaderRecord) * (gNumLeaders - num - 1));
    gNumLeaders--;
    relink_tables();
    return 1;
}

int add_leader_to_pool(void *, int leader, int org)
{
    if (leader < 0 || leader >= gNumLeaders || org < 0 || org >= gNumOrgs)
        return 0;
    OrgRecord &o = gOrgTable[org];
    // The first empty slot is used, NO_NOTHING marking an empty one; four filled slots mean a
    // refusal.
    for (int k = 0; k < 4; k++)
        if (o.pool_leader_id[k] == NO_NOTHING) {
            o.pool_leader_id[k] = gLeaderTable[leader].leader_id;
            relink_tables();
            return 1;
        }
    editor_error_box("Maximum numbers of leaders already in pool.", "Error");
    return 0;
}

int remove_leader_from_pool(void *, int leader, int org)
{
    if (leader < 0 || leader >= gNumLeaders || org < 0 || org >= gNumOrgs)
        return 0;
    OrgRecord &o = gOrgTable[org];
    for (int k = 0; k < 4; k++)
        if (o.pool_leader_id[k] == gLeaderTable[leader].leader_id) {
            // The id and the position are cleared together, so neither still names the removed
            // leader.
            o.pool_leader_id[k] = NO_NOTHING;
            o.pool_leader_addr[k] = NO_NOTHING;
            relink_tables();
            return 1;
        }
    editor_error_box("Selected Leader not found in pool.", "Error");
    return 0;
}

// Compares brigade_addr, a table position, so the tables have to be linked before this is called.
int count_brigade_regiments(int org)
{
    int n = 0;
    for (int i = 0; gOrgTable && i < gNumOrgs; i++)
        if (gOrgTable[i].brigade_addr == org && gOrgTable[i].org_level == ORG_REGIMENT)
            n++;
    return n;
}

// Position of the first unit with the organisation's id and side, or -1 when it has no unit in the
// table.
static int org_unit(const OrgRecord &o)
{
    for (int u = 0; gUnitDataTable && u < gNumUnits; u++)
        if (gUnitDataTable[u].org_id == o.org_id && gUnitDataTable[u].side == o.side)
            return u;
    return -1;
}

void refresh_org_command_names()
{
    for (int i = 0; gOrgTable && i < gNumOrgs; i++) {
        OrgRecord &o = gOrgTable[i];
        char text[256] = "";
        // The name is built from table positions, so the tables have to be linked first, as
        // move_org does.
        get_org_display_name(text, o.corps_addr, o.division_addr, o.brigade_addr, o.org_level);
        // Cuts the name to 39 characters and an end mark before the fixed-size copies.
        text[39] = 0;
        memcpy(o.command_name, text, sizeof o.command_name);
        int u = org_unit(o);
        if (u >= 0)
            memcpy(gUnitDataTable[u].command_name, o.command_name, sizeof o.command_name);
    }
}

static const UnitTypeRecord *type_of(int id)
{
    for (int t = 0; gUnitTypeTable && t < gNumUnitTypes; t++)
        if (gUnitTypeTable[t].id == id)
            return &gUnitTypeTable[t];
    return nullptr;
}

// True for a division at battle scale 2 and a brigade at scale 3. update_unit_from_org leaves the
// units of such organisations alone.
static int commander_to_attach(int level)
{
    int scale = battle_scale();
    return (scale == 2 && level == ORG_DIVISION) || (scale == 3 && level == BRIGADE);
}

// Overwrites the fields an organisation shares with its unit, but not the unit's id, hex or
// attachment. An unknown unit type gives 0 move points. Formation is reset to 1 for unit class 9
// and 0 otherwise, so callers that want to keep it must save it first.
static void copy_org_into_unit(const OrgRecord &o, UnitDataRecord &u)
{
    u.org_id = o.org_id;
    memcpy(u.name, o.name, sizeof u.name);
    memcpy(u.command_name, o.command_name, sizeof u.command_name);
    u.unittype_id = o.unittype_id;
    u.weapon_id = o.weapon_id;
    u.leader_id = o.leader_id;
    u.organization = o.organization;
    u.health = o.health;
    u.morale = o.morale;
    u.quality = o.quality;
    u.experience = o.experience;
    u.arrival_turn = o.turn_available;
    u.supply = o.supply;
    u.side = o.side;
    u.orig_men = o.orig_men;
    u.men = o.men;
    const UnitTypeRecord *t = type_of(o.unittype_id);
    u.move_points = t ? t->move_allowance : 0;
    u.formation = t && t->unit_class == 9 ? 1 : 0;
}

void update_unit_from_org(const OrgRecord *org)
{
    int u = org_unit(*org);
    if (u < 0 || commander_to_attach(org->org_level))
        return;
    // The copy resets the formation, so the old one is put back unless the unit is of class 9,
    // which keeps the 1 it was just given.
    int formation = gUnitDataTable[u].formation;
    copy_org_into_unit(*org, gUnitDataTable[u]);
    const UnitTypeRecord *t = type_of(org->unittype_id);
    if (!(t && t->unit_class == 9))
        gUnitDataTable[u].formation = formation;
    compute_unit_size_references();
}

void update_brigade_regiments(int brigade)
{
    if (brigade < 0 || brigade >= gNumOrgs)
        return;
    KAZ_ASSERT(gOrgTable[brigade].org_level==BRIGADE);
    if (!count_brigade_regiments(brigade))
        return;
    // An edited brigade hands its new values down to its regiments, and so
    // does the brigade of a new regiment (whose number fields the dialog
    // leaves empty); an edited regiment keeps its own.
    bool new_regiment = gCreateUnit && gEditOrg >= 0 && gEditOrg < gNumOrgs &&
                        gOrgTable[gEditOrg].org_level == ORG_REGIMENT;
    // The spreading has to come before the loop below, which copies the regiments' values into
    // their units.
    if (gEditOrg == brigade || new_regiment)
        spread_brigade_to_regiments(brigade);
    for (int i = 0; i < gNumOrgs; i++)
        if (i != brigade && gOrgTable[i].brigade_id == gOrgTable[brigade].org_id)
            update_unit_from_org(&gOrgTable[i]);
}

void prepare_org_unit_for_placing(const OrgRecord *org, int org_index)
{
    UnitDataRecord u;
    memset(&u, 0, sizeof u);
    u.org_addr = org_index;
    copy_org_into_unit(*org, u);
    u.unittype_addr = NO_NOTHING;
    // The prepared unit is not in the unit table, so relink_tables does not reach it and its type
    // position is looked up here.
    for (int t = 0; gUnitTypeTable && t < gNumUnitTypes; t++)
        if (gUnitTypeTable[t].id == org->unittype_id)
            u.unittype_addr = t;
    u.hexnum = NO_NOTHING;
    u.attached_id = NO_NOTHING;
    // Without a free id the unit is still prepared, but NO_NOTHING makes place_editor_unit_on_hex
    // refuse it.
    if (assign_new_unit_id(&u) < 0)
        u.unit_id = NO_NOTHING;
    gPlacingUnit = u;
}

static int stack_class_of(const UnitDataRecord &u)
{
    const UnitTypeRecord *t = type_of(u.unittype_id);
    return t ? t->stacking_class : 0;
}

// A hex takes at most two units, of the same side and with different stacking classes, neither of
// them 0. Classes 1 and 2 may share a hex, 1 and 1 may not. The unit must also be able to enter
// the hex.
int editor_unit_fits_hex(const UnitDataRecord *unit, int x, int y)
{
    if (x < 0 || y < 0 || x >= WORLD_COLS || y >= WORLD_ROWS)
        return 0;
    UnitDataRecord there[MAX_STACKED];
    int n = get_units_in_hex_arriving_on_turn(x, y, there, unit->arrival_turn);
    // The unit itself does not crowd its own hex. The helper stores at most
    // MAX_STACKED records but counts them all: more than that is full anyway.
    if (n > MAX_STACKED)
        return 0;
    int others = 0;
    for (int i = 0; i < n; i++)
        if (there[i].unit_id != unit->unit_id)
            there[others++] = there[i];
    if (others >= 2)
        return 0;
    if (others == 1) {
        int mine = stack_class_of(*unit), theirs = stack_class_of(there[0]);
        if (there[0].side != unit->side || theirs == 0 || mine == 0 || mine == theirs)
            return 0;
    }
    // The entry test runs on a copy with formation 0, so the unit's real formation neither counts
    // nor changes.
    UnitDataRecord probe = *unit;
    probe.formation = 0;
    return can_enter_hex(x, y, &probe, 0, nullptr) ? 1 : 0;
}

// Higher level numbers are lower in the hierarchy, so the unit must stand strictly below the
// commander's organisation and arrive on the same turn. At battle scale 2 they must share a
// division, otherwise a brigade.
int commander_fits_unit(const UnitDataRecord *placing, int unit)
{
    if (!gUnitDataTable || unit < 0 || unit >= gNumUnits || !gOrgTable)
        return 0;
    const UnitDataRecord &u = gUnitDataTable[unit];
    int a = u.org_addr, b = placing->org_addr;
    if (a < 0 || a >= gNumOrgs || b < 0 || b >= gNumOrgs)
        return 0;
    const OrgRecord &mine = gOrgTable[a], &chief = gOrgTable[b];
    if (mine.org_level <= chief.org_level || u.arrival_turn != placing->arrival_turn)
        return 0;
    if (battle_scale() == 2)
        return mine.division_id == chief.division_id;
    return mine.brigade_id == chief.brigade_id;
}

int place_editor_unit_on_hex(int x, int y)
{
    if (gPlacingUnit.unit_id == NO_NOTHING || !editor_unit_fits_hex(&gPlacingUnit, x, y))
        return 0;
    UnitDataRecord u = gPlacingUnit;
    u.arrx = x;
    u.arry = y;
    // Column 12, row 7 gives 1207; the number is unambiguous only while rows stay below 100.
    u.hexnum = x * 100 + y;
    int index = append_unit(&u);
    if (index < 0)
        return 0;
    CurrentUnit = index;
    compute_unit_size_references();
    EditorTurn = u.arrival_turn;
    update_turn_display();
    return 1;
}

// The parent ids that an organisation of this level takes from its parent.
static void take_parent_ids(OrgRecord &o, const OrgRecord &parent)
{
    o.corps_id = parent.corps_id;
    // This relies on the parent carrying its own id in the field of its own level: a brigade
    // placed under a division takes that division's id from parent.division_id.
    if (o.org_level >= 2)
        o.division_id = parent.division_id;
    if (o.org_level >= 3)
        o.brigade_id = parent.brigade_id;
}

// Finds descendants at any depth, because an organisation holds the ids of all the levels above
// it. A regiment is thus below its brigade, its division and its corps. Nothing is below level 3.
static bool is_below(const OrgRecord &o, const OrgRecord &top)
{
    if (o.side != top.side || o.org_level <= top.org_level)
        return false;
    switch (top.org_level) {
    case 0: return o.corps_id == top.org_id;
    case 1: return o.division_id == top.org_id;
    case 2: return o.brigade_id == top.org_id;
    default: return false;
    }
}

int move_org(int org, int parent)
{
    if (!gOrgTable || org < 0 || org >= gNumOrgs || parent < 0 || parent >= gNumOrgs)
        return 0;
    // The change is made on a copy, so that the name can be checked under the new parent before
    // the table is touched.
    OrgRecord moved = gOrgTable[org];
    const OrgRecord &p = gOrgTable[parent];
    if (moved.org_level < 1 || p.org_level != moved.org_level - 1 || p.side != moved.side) {
        editor_error_box("Choose an organisation one level above it on the same side.");
        return 0;
    }
    take_parent_ids(moved, p);
    if (is_org_name_taken(&moved)) {
        editor_error_box("There is a unit with the same name in the current organization.");
        return 0;
    }
    // Everything below the moved organisation follows it.
    const OrgRecord old = gOrgTable[org];
    for (int i = 0; i < gNumOrgs; i++)
        if (i != org && is_below(gOrgTable[i], old)) {
            OrgRecord &o = gOrgTable[i];
            // A moved division passes on only its new corps, since its brigades and regiments
            // already name it as their division. A moved brigade passes on its new division as
            // well.
            o.corps_id = moved.corps_id;
            if (moved.org_level >= 2)
                o.division_id = moved.division_id;
        }
    gOrgTable[org] = moved;
    // A unit that moves carries no commander of the formations it left: he
    // stays with his own and is attached again with "Place".
    for (int u = 0; gUnitDataTable && u < gNumUnits; u++) {
        UnitDataRecord &unit = gUnitDataTable[u];
        if (unit.attached_id == NO_NOTHING)
            continue;
        // Table positions of the unit's own organisation and of its attached commander's, or -1
        // when not found on its side.
        int mine = -1, chief = -1;
        for (int i = 0; i < gNumOrgs; i++) {
            if (gOrgTable[i].side != unit.side)
                continue;
            if (gOrgTable[i].org_id == unit.org_id)
                mine = i;
            if (gOrgTable[i].org_id == unit.attached_id)
                chief = i;
        }
        // The commander is detached only when the unit moves without him; if both are in the moved
        // branch, the attachment stays.
        bool moving = mine == org || (mine >= 0 && is_below(gOrgTable[mine], moved));
        bool along = chief == org || (chief >= 0 && is_below(gOrgTable[chief], moved));
        if (moving && !along)
            unit.attached_id = NO_NOTHING;
    }
    // Linking comes first, because the command names are built from the linked positions.
    relink_tables();
    refresh_org_command_names();
    return 1;
}

int delete_org(int org)
{
    if (!gOrgTable || org < 0 || org >= gNumOrgs)
        return 0;
    // A copy is needed because closing the gap below overwrites this slot, or drops it when it is
    // the last.
    const OrgRecord gone = gOrgTable[org];
    for (int i = 0; i < gNumOrgs; i++)
        if (i != org && is_below(gOrgTable[i], gone)) {
            editor_error_box("Delete the units under it first.");
            return 0;
        }
    int u = org_unit(gone);
    if (u >= 0) {
        delete_unit_record(u);
        rebuild_world(gUnitDataTable, gMapLabels, gTileDesc);
    }
    // The organisation's leaders become unassigned, which also lets delete_leader accept them.
    for (int l = 0; gLeaderTable && l < gNumLeaders; l++)
        if (gLeaderTable[l].leader_org_id == gone.org_id && gLeaderTable[l].side == gone.side) {
            gLeaderTable[l].leader_org_id = NO_NOTHING;
            gLeaderTable[l].assigned = 0;
        }
    memmove(&gOrgTable[org], &gOrgTable[org + 1], sizeof(OrgRecord) * (gNumOrgs - org - 1));
    gNumOrgs--;
    // Units name their organisation by index too.
    for (int k = 0; gUnitDataTable && k < gNumUnits; k++)
        if (gUnitDataTable[k].org_addr > org)
            gUnitDataTable[k].org_addr--;
    relink_tables();
    compute_unit_size_references();
    return 1;
}
