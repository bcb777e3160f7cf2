/*
 * Checks a filled-in leader form and turns it into a leader record, and steps through the
 * portraits. The record is built in a local copy of the edited leader, or from zeros for a new
 * one, so a refused form leaves the leader table as it was. After a successful store the tables
 * are linked again.
 */
#include <cstring>

#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "editor/editor_context.h"
#include "editor/editor_forms.h"
#include "editor/leader_ids.h"
#include "editor/order_of_battle.h"
#include "shell/game_state.h"

// Wraps at both ends: for side 0 a step up from 45 gives 0 and a step down from 0 gives 45; for
// side 1 the last is 46.
int step_leader_portrait(int portrait, int side, int step)
{
    int max = 45 + (side == 1 ? 1 : 0);
    int p = portrait + step;
    if (p > max)
        return 0;
    if (p < 0)
        return max;
    return p;
}

// Leaves *out alone unless the text reads as a number from 1 to 99.
static int rating(const char *text, int32_t *out)
{
    int v;
    if (!read_number_field(text, &v) || v < 1 || v > 99)
        return 0;
    *out = v;
    return 1;
}

int store_leader_form(const LeaderForm *f)
{
    bool create = gCreateLeader != 0;
    if (!create && (gEditLeader < 0 || gEditLeader >= gNumLeaders))
        return 0;
    LeaderRecord l;
    if (create)
        memset(&l, 0, sizeof l);
    else
        l = gLeaderTable[gEditLeader];
    if (f->side != 0 && f->side != 1)
        return 0;
    l.side = f->side;
    if (f->branch_index < 0 || f->branch_index >= gNumBranches || f->rank_index < 0 || f->rank_index >= gNumRanks)
        return 0;
    l.branch_id = gBranchTable[f->branch_index].id;
    l.rank_id = gRankTable[f->rank_index].id;
    if (is_blank(f->name))
        return 0;
    memset(l.name, 0, sizeof l.name);
    strncpy(l.name, f->name, sizeof l.name - 1);
    memset(l.unit_name, 0, sizeof l.unit_name);
    strncpy(l.unit_name, f->unit_name, sizeof l.unit_name - 1);
    if (!rating(f->influence, &l.influence) || !rating(f->organization, &l.leader_org_rating) ||
        !rating(f->loyalty, &l.loyalty) || !rating(f->health, &l.health_rating))
        return 0;
    // Storing an edited leader also resets his current health to the full rating, and the three
    // flags below to 0.
    l.curr_health = l.health_rating;
    l.portrait = f->portrait;
    l.sent_to_hospital = l.hit = l.out_of_campaign = 0;
    // With the zero id of a fresh record, the name check would skip an existing leader whose id is
    // 0.
    if (create)
        l.leader_id = NO_LEADER_ID;
    if (is_leader_name_taken(&l)) {
        editor_error_box("There is a leader with the same name already.");
        return 0;
    }
    if (create) {
        // Tested before an id is drawn, so a full table does not use one up.
        if (gNumLeaders >= gLeaderTableRoom) {
            append_leader(&l);   // shows the message
            return 0;
        }
        if (!assign_new_leader_id(&l))
            return 0;
        l.assigned = 0;
        l.known = 0;
        l.with_troops = 0;
        l.leader_org_id = NO_NOTHING;
        int index = append_leader(&l);
        if (index < 0)
            return 0;
        gEditLeader = index;
    } else {
        gLeaderTable[gEditLeader] = l;
    }
    relink_tables();
    return 1;
}
