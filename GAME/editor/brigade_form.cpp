/*
 * Checks the texts of the organisation form and stores them as a new or edited record of
 * gOrgTable. store_brigade_form has check_brigade_form fill a local copy, so a refused field
 * leaves the table as it was. gCreateUnit chooses between appending and replacing, and gEditOrg
 * names the record, being set to the new index after an append. Once the record is in place, the
 * leader's link is set, and then the world, the table links, the command names and the size
 * references are brought up to date.
 */
#include "editor/editor_forms.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/terrain_tables.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "editor/editor_context.h"
#include "editor/order_of_battle.h"
#include "rules/unit_removal.h"
#include "shell/game_state.h"
#include "shell/unit_sprites.h"

// Accepts plain digits only, so "-5", " 7" and an empty text fail and leave *value alone. The
// limit of nine digits keeps the largest value at 999999999, which fits an int, so atoi can't
// overflow.
int read_number_field(const char *text, int *value)
{
    if (!text || !*text || strlen(text) > 9)
        return 0;
    for (const char *p = text; *p; p++)
        if (*p < '0' || *p > '9')
            return 0;
    *value = atoi(text);
    return 1;
}

// Both bounds are included, and *out is written only on success.
static int in_range(const char *text, int lo, int hi, int32_t *out)
{
    int v;
    if (!read_number_field(text, &v) || v < lo || v > hi)
        return 0;
    *out = v;
    return 1;
}

static void copy39(char *dst, const char *src)
{
    // dst must have 40 bytes. Clearing them first supplies the terminator, which strncpy leaves
    // out when src has 39 characters or more.
    memset(dst, 0, 40);
    strncpy(dst, src, 39);
}

// Each refusal names the field, so that a Confirm that keeps the dialog
// open says what to mend.
static int refuse(const char *text)
{
    editor_error_box(text, "error");
    return 0;
}

// Fills o as it goes, so after a refusal it is partly changed: pass a scratch copy, never a table
// record. It returns 1 when the whole form is accepted.
int check_brigade_form(const BrigadeForm *f, int level, OrgRecord *o)
{
    if (gEditSide != 0 && gEditSide != 1)
        return refuse("Choose the side of the unit first.");
    o->side = gEditSide;
    if (f->type_index < 0 || f->type_index >= gNumUnitTypes || f->weapon_index < 0 || f->weapon_index >= gNumWeapons)
        return refuse("Choose a unit type and a weapon.");
    o->unittype_id = gUnitTypeTable[f->type_index].id;
    o->unittype_index = f->type_index;
    o->weapon_id = gWeaponTable[f->weapon_index].id;
    o->weapon_addr = f->weapon_index;
    // A leader record with a blank name counts as no leader.
    if (f->leader_index < 0 || f->leader_index >= gNumLeaders || is_blank(gLeaderTable[f->leader_index].name))
        return refuse("Choose a leader; with none in the list, make one with \"Create\".");
    o->leader_id = o->second_leader_id = gLeaderTable[f->leader_index].leader_id;
    o->leader_addr = o->second_leader_addr = f->leader_index;
    if (is_blank(f->name))
        return refuse("The unit needs a name.");
    if (is_blank(f->command_name))
        return refuse("Fill in \"Command Structure\": the name the unit's command is known by.");
    copy39(o->name, f->name);
    copy39(o->command_name, f->command_name);
    bool regiment = level == ORG_REGIMENT;
    // Both strengths are held back until they have been compared with each other.
    int32_t men = o->men, orig = o->orig_men;
    if (!regiment) {
        int supply_max = gWeaponTable[f->weapon_index].full_supply + 2;
        if (!in_range(f->men, 1, 9999, &men))
            return refuse("Men must be a number from 1 to 9999.");
        if (!in_range(f->orig_men, 1, 9999, &orig))
            return refuse("Orig Men must be a number from 1 to 9999.");
        if (!in_range(f->organization, 1, 99, &o->organization))
            return refuse("Org must be a number from 1 to 99.");
        if (!in_range(f->health, 1, 99, &o->health))
            return refuse("Health must be a number from 1 to 99.");
        if (!in_range(f->quality, 1, 99, &o->quality))
            return refuse("Quality must be a number from 1 to 99.");
        if (!in_range(f->experience, 1, 99, &o->experience))
            return refuse("Exp must be a number from 1 to 99.");
        if (!in_range(f->supply, 1, supply_max, &o->supply)) {
            char text[120];
            snprintf(text, sizeof text, "Supply must be a number from 1 to %d for this weapon.", supply_max);
            return refuse(text);
        }
    } else {
        // A regiment's fields are locked in the dialog, so an unreadable number is no error: the
        // record's own value stays, which is 0 for a new one.
        int v;
        if (read_number_field(f->men, &v))
            men = v;
        if (read_number_field(f->orig_men, &v))
            orig = v;
    }
    if (!in_range(f->turn, 0, 99, &o->turn_available))
        return refuse("Turn Available must be a number from 0 to 99.");
    // Equal values pass; 500 men with an original strength of 450 are refused.
    if (orig < men)
        return refuse("Men may not be more than Orig Men.");
    o->men = men;
    o->orig_men = orig;
    return 1;
}

// Turns a table index into the lasting id that records store; an index outside the table means no
// parent.
static int parent_id(int index)
{
    return index >= 0 && index < gNumOrgs ? gOrgTable[index].org_id : NO_NOTHING;
}

int store_brigade_form(const BrigadeForm *f)
{
    bool create = gCreateUnit != 0;
    if (!create && (gEditOrg < 0 || gEditOrg >= gNumOrgs))
        return 0;
    OrgRecord o;
    // Editing starts from the stored record so that fields the form doesn't have keep their
    // values.
    if (create)
        memset(&o, 0, sizeof o);
    else
        o = gOrgTable[gEditOrg];
    int level = create ? (gEditLevel < 0 || gEditLevel > 3 ? ORG_REGIMENT : gEditLevel) : o.org_level;
    if (!check_brigade_form(f, level, &o))
        return 0;
    int update_brigade = -1;
    if (create) {
        if (gNumOrgs >= gOrgTableRoom) {
            append_org(&o);   // shows the message
            return 0;
        }
        o.org_level = level;
        o.morale = 90;
        o.hq_unit = NO_NOTHING;
        // Levels above the new organisation take the ids of their parents and levels below get
        // NO_NOTHING. Its own level has to wait until an id is assigned.
        int c = parent_id(gEditCorps), d = parent_id(gEditDivision), b = parent_id(gEditBrigade);
        switch (level) {
        case ORG_CORPS: o.division_id = o.brigade_id = NO_NOTHING; break;
        case ORG_DIVISION: o.corps_id = c; o.brigade_id = NO_NOTHING; break;
        case BRIGADE: o.corps_id = c; o.division_id = d; break;
        default: o.corps_id = c; o.division_id = d; o.brigade_id = b; break;
        }
        o.org_id = NO_NOTHING;
        if (is_org_name_taken(&o)) {
            editor_error_box("There is a unit with the same name in the current organization.");
            return 0;
        }
        if (!assign_new_org_id(&o))
            return 0;
        // An organisation names itself at its own level: a new division under corps c ends with
        // corps_id c, its own org_id as division_id and no brigade. A regiment has only its org_id
        // for this.
        if (level == ORG_CORPS)
            o.corps_id = o.org_id;
        else if (level == ORG_DIVISION)
            o.division_id = o.org_id;
        else if (level == BRIGADE)
            o.brigade_id = o.org_id;
        for (int k = 0; k < 4; k++)
            o.pool_leader_id[k] = o.pool_leader_addr[k] = NO_NOTHING;
        int index = append_org(&o);
        if (index < 0)
            return 0;
        gEditOrg = index;
        // A new brigade is brought up to date itself, a new regiment through its brigade; a corps
        // or division needs neither.
        update_brigade = level == BRIGADE ? index : level == ORG_REGIMENT ? gEditBrigade : -1;
    } else {
        if (is_org_name_taken(&o)) {
            editor_error_box("There is a unit with the same name in the current organization.");
            return 0;
        }
        // Keeps the former values, because the table slot is overwritten before the end of this
        // branch.
        const OrgRecord old = gOrgTable[gEditOrg];
        // A replaced commander no longer names the organisation.
        if (old.leader_id != o.leader_id)
            for (int l = 0; l < gNumLeaders; l++) {
                LeaderRecord &L = gLeaderTable[l];
                // The side and the organisation must match as well, so a leader who already
                // belongs elsewhere keeps his link.
                if (L.leader_id == old.leader_id && L.side == old.side && L.leader_org_id == old.org_id)
                    L.leader_org_id = NO_NOTHING;
            }
        update_unit_from_org(&o);
        // A changed arrival turn takes the organisation's unit record out of the unit table; the
        // search ends at the first match.
        if (old.turn_available != o.turn_available)
            for (int u = 0; u < gNumUnits; u++)
                if (gUnitDataTable[u].org_id == o.org_id && gUnitDataTable[u].side == o.side) {
                    delete_unit_record(u);
                    break;
                }
        gOrgTable[gEditOrg] = o;
        update_brigade = gEditBrigade;
    }
    // Uses gEditOrg after the append, so it reaches new and edited records alike.
    if (f->leader_index >= 0 && f->leader_index < gNumLeaders)
        gLeaderTable[f->leader_index].leader_org_id = gOrgTable[gEditOrg].org_id;
    rebuild_world(gUnitDataTable, gMapLabels, gTileDesc);
    relink_tables();
    refresh_org_command_names();
    compute_unit_size_references();
    // gEditBrigade may be unset or name another level, so the index is tested before use.
    if (update_brigade >= 0 && update_brigade < gNumOrgs && gOrgTable[update_brigade].org_level == BRIGADE)
        update_brigade_regiments(update_brigade);
    return 1;
}
