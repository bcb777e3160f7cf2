/*
 * Finds a commander for an org whose post must be filled and writes the links between org, leader
 * and unit. find_new_leader_for_org runs the searches in order and stops at the first that yields
 * a leader; each search returns a position in gLeaderTable or NO_NOTHING. Links are written as
 * ids, and relink then hands all the tables to link_tables, because the searches themselves work
 * through the addr fields. A leader must be taken out of his old pool or post before he is
 * assigned to the new one.
 */
#include "rules/leader_replacement.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "editor/editor_services.h"
#include "rules/rules_assert.h"
#include "shell/game_state.h"
#include "shell/random.h"

namespace {

// The four tests cover a missing table as well as a bad position, so a link can be passed in
// without a check beforehand.
bool valid_org(int o) { return gOrgTable && o >= 0 && o < gNumOrgs; }
bool valid_leader(int l) { return gLeaderTable && l >= 0 && l < gNumLeaders; }
bool valid_unit(int u) { return gUnitDataTable && u >= 0 && u < gNumUnits; }
bool valid_branch(int b) { return gBranchTable && b >= 0 && b < gNumBranches; }

// Branch position of the org's unit type, or -1.
int org_branch(int o)
{
    int t = gOrgTable[o].unittype_index;
    if (!gUnitTypeTable || t < 0 || t >= gNumUnitTypes)
        return -1;
    return gUnitTypeTable[t].branch_addr;
}

int org_branch_id(int o)
{
    int t = gOrgTable[o].unittype_index;
    // Orgs without a valid unit type all give NO_NOTHING here and therefore compare as the same
    // branch.
    if (!gUnitTypeTable || t < 0 || t >= gNumUnitTypes)
        return NO_NOTHING;
    return gUnitTypeTable[t].branch_id;
}

// Guards the rank limits of a branch, which are indexed by side and then by level.
bool side_level_ok(int side, int level) { return side >= 0 && side < 2 && level >= 0 && level < 4; }

int pool_leader(const OrgRecord &org, int k)
{
    // The id decides whether the slot is filled. remove_leader_from_org_pool clears only the id,
    // so the addr of an empty slot may still name a former member.
    if (org.pool_leader_id[k] == NO_NOTHING)
        return -1;
    int l = org.pool_leader_addr[k];
    return valid_leader(l) ? l : -1;
}

void relink()
{
    link_tables(gUnitDataTable, gOrgTable, gUnitTypeTable, gWeaponTable, gLeaderTable, gRankTable, gBranchTable);
}

// Room for one more leader: the table grows up to its limit.
bool leader_room_for_one()
{
    if (gNumLeaders < gLeaderTableRoom)
        return true;
    if (gLeaderTableRoom >= KAZ_MAX_LEADERS)
        return false;
    // Grows by 50 records at a time, cut off at the limit: with room for 20 below the limit, only
    // 20 are added.
    int room = gLeaderTableRoom + 50;
    if (room > KAZ_MAX_LEADERS)
        room = KAZ_MAX_LEADERS;
    // realloc may move the table, so no pointer or reference to a leader record may be kept across
    // this call. When it fails, the old table stays in place and in use.
    void *grown = realloc(gLeaderTable, sizeof(LeaderRecord) * room);
    if (!grown)
        return false;
    gLeaderTable = static_cast<LeaderRecord *>(grown);
    // realloc leaves the added part undefined, so the new records are cleared before they count as
    // room.
    memset(&gLeaderTable[gLeaderTableRoom], 0, sizeof(LeaderRecord) * (room - gLeaderTableRoom));
    gLeaderTableRoom = room;
    return true;
}

}  // namespace

int leader_fits(int leader, int side, int level, int branch)
{
    if (!valid_leader(leader) || !valid_branch(branch) || !side_level_ok(side, level))
        return 0;
    const BranchRecord &b = gBranchTable[branch];
    int r = gLeaderTable[leader].rank_addr;
    // Both limits are included, and the comparison uses rank positions rather than rank ids.
    return r >= b.min_rank_addr[side][level] && r <= b.max_rank_addr[side][level];
}

int best_leader_in_org_pool(int o)
{
    if (!valid_org(o))
        return NO_NOTHING;
    int best = NO_NOTHING;
    for (int k = 0; k < 4; k++) {
        int l = pool_leader(gOrgTable[o], k);
        // A lower rank id wins, and on a tie the earlier slot stays. The rank is not held against
        // the limits of the org, unlike in the pool searches further down.
        if (l >= 0 && (best == NO_NOTHING || gLeaderTable[l].rank_id < gLeaderTable[best].rank_id))
            best = l;
    }
    return best;
}

int find_promotable_subordinate_leader(int o)
{
    if (!valid_org(o))
        return NO_NOTHING;
    const OrgRecord &org = gOrgTable[o];
    // Level numbers rise going down the chain of command, and a regiment has no level below it to
    // promote from.
    if (org.org_level >= ORG_REGIMENT || org.org_level < 0)
        return NO_NOTHING;
    int branch_id = org_branch_id(o);
    int best = NO_NOTHING;
    for (int j = 0; j < gNumOrgs; j++) {
        if (j == o)
            continue;
        const OrgRecord &sub = gOrgTable[j];
        if (sub.org_level != org.org_level + 1)
            continue;
        // The id that names the parent depends on the level: a division is matched by corps_id, a
        // brigade by division_id and a regiment by brigade_id.
        int parent = org.org_level == ORG_CORPS ? sub.corps_id : org.org_level == ORG_DIVISION ? sub.division_id
                                                                                           : sub.brigade_id;
        if (parent != org.org_id || org_branch_id(j) != branch_id)
            continue;
        int l = sub.leader_addr;
        // Only a leader in practically full health is promoted; 98 is already too low.
        if (!valid_leader(l) || gLeaderTable[l].curr_health < 99)
            continue;
        if (best == NO_NOTHING || gLeaderTable[l].rank_id < gLeaderTable[best].rank_id)
            best = l;
    }
    return best;
}

int best_fitting_pool_leader(int j, int branch)
{
    if (!valid_org(j))
        return NO_NOTHING;
    const OrgRecord &org = gOrgTable[j];
    int best = NO_NOTHING;
    for (int k = 0; k < 4; k++) {
        int l = pool_leader(org, k);
        // The leader is judged by the side and level of the org that owns the pool. search_pools
        // passes only orgs on the level of the vacant post, so the level also suits that post.
        if (l < 0 || !leader_fits(l, org.side, org.org_level, branch))
            continue;
        if (best == NO_NOTHING || gLeaderTable[l].rank_id < gLeaderTable[best].rank_id)
            best = l;
    }
    return best;
}

static int search_pools(int o, bool siblings)
{
    if (!valid_org(o))
        return NO_NOTHING;
    const OrgRecord &org = gOrgTable[o];
    // A corps has no parent here, so it has no siblings to search.
    if (siblings && org.org_level == ORG_CORPS)
        return NO_NOTHING;
    int branch = org_branch(o);
    int branch_id = org_branch_id(o);
    for (int j = 0; j < gNumOrgs; j++) {
        const OrgRecord &other = gOrgTable[j];
        // An org without a valid headquarters unit lends no leaders. The org being filled is not
        // excluded, but find_new_leader_for_org has already found its pool empty by now.
        if (!valid_unit(other.hq_unit) || other.org_level != org.org_level || org_branch_id(j) != branch_id)
            continue;
        if (siblings) {
            bool same_parent = org.org_level == ORG_DIVISION ? other.corps_id == org.corps_id
                               : org.org_level == BRIGADE    ? other.division_id == org.division_id
                                                             : other.brigade_id == org.brigade_id;
            if (!same_parent)
                continue;
        } else if (other.side != org.side) {
            continue;
        }
        int l = best_fitting_pool_leader(j, branch);
        // The first org in table order with a fitting leader settles the search; a better rank in
        // a later pool is not considered.
        if (l != NO_NOTHING)
            return l;
    }
    return NO_NOTHING;
}

int find_leader_in_sibling_pools(int o) { return search_pools(o, true); }

int find_leader_in_same_level_pools(int o) { return search_pools(o, false); }

int find_unassigned_leader(int o)
{
    if (!valid_org(o))
        return NO_NOTHING;
    const OrgRecord &org = gOrgTable[o];
    int branch = org_branch(o);
    int branch_id = org_branch_id(o);
    for (int l = 0; l < gNumLeaders; l++) {
        const LeaderRecord &L = gLeaderTable[l];
        // Takes the first free leader in table order, without comparing ranks. He must be alive,
        // out of hospital and of the same branch.
        if (L.assigned == 0 && L.side == org.side && L.curr_health >= 1 && L.sent_to_hospital == 0 &&
            L.branch_id == branch_id && L.rank_id < NO_NOTHING && leader_fits(l, org.side, org.org_level, branch))
            return l;
    }
    return NO_NOTHING;
}

int create_generic_leader(int o)
{
    // Room is made before anything else, so the record can later be stored at gNumLeaders without
    // a further check.
    if (!valid_org(o) || !leader_room_for_one())
        return NO_NOTHING;
    const OrgRecord &org = gOrgTable[o];
    int s = org.side, k = org.org_level;
    int b = org_branch(o);
    LeaderRecord rec = {};
    rec.side = s;
    rec.leader_id = NO_NOTHING;
    if (valid_branch(b) && side_level_ok(s, k)) {
        rec.branch_id = gBranchTable[b].id;
        // The new leader gets the branch's max_rank for this side and level, or no rank at all
        // when branch, side or level is not valid.
        rec.rank_id = gBranchTable[b].max_rank[s][k];
        snprintf(rec.unit_name, sizeof rec.unit_name, "%s", gBranchTable[b].name);
    } else {
        rec.branch_id = NO_NOTHING;
        rec.rank_id = NO_NOTHING;
    }
    rec.influence = rec.leader_org_rating = rec.loyalty = 50;
    // 99 is just enough to pass the health test of find_promotable_subordinate_leader later on.
    rec.health_rating = rec.curr_health = 99;
    rec.portrait = rt_rand() % 20;
    rec.known = rec.sent_to_hospital = rec.hit = 0;
    rec.out_of_campaign = 1;
    const char *word = valid_branch(b) && k >= 0 && k < 4 ? gBranchTable[b].level_word[k] : "";
    int i = 0;
    for (;; i++) {
        KAZ_ASSERT_TEXT(i < NO_NOTHING, "i<NO_NOTHING");
        if (i >= NO_NOTHING)
            break;
        // Numbers are tried from 0 upward until the name is free: if #0 and #1 are taken, the
        // leader becomes #2. The word is cut to 25 characters so that the number keeps its place.
        snprintf(rec.name, sizeof rec.name, "%.25s Leader #%d", word, i);
        if (!is_leader_name_taken(&rec))
            break;
    }
    assign_new_leader_id(&rec);
    int index = gNumLeaders;
    gLeaderTable[index] = rec;
    // The count must rise before relink, so that the new record lies inside the valid range.
    gNumLeaders++;
    relink();
    return index;
}

// Links org and leader in both directions and, for a valid unit, the unit as well. The result is 0
// whether or not anything was assigned, so it cannot serve as a success test.
int assign_leader_to_org(int o, int unit, int leader)
{
    if (!valid_org(o) || !valid_leader(leader))
        return 0;
    gOrgTable[o].leader_id = gLeaderTable[leader].leader_id;
    gLeaderTable[leader].leader_org_id = gOrgTable[o].org_id;
    if (valid_unit(unit))
        gUnitDataTable[unit].leader_id = gLeaderTable[leader].leader_id;
    relink();
    return 0;
}

void remove_leader_from_org_pool(int leader)
{
    if (!valid_leader(leader))
        return;
    // The pool is found through the leader's own org link. This must therefore run before
    // assign_leader_to_org, which points that link at the new org.
    int o = gLeaderTable[leader].leader_org_addr;
    if (!valid_org(o))
        return;
    OrgRecord &org = gOrgTable[o];
    for (int k = 0; k < 4; k++)
        if (org.pool_leader_id[k] != NO_NOTHING && org.pool_leader_addr[k] == leader)
            org.pool_leader_id[k] = NO_NOTHING;
}

int find_new_leader_for_org(int o, int unit)
{
    // A valid unit takes precedence over the org number passed in.
    if (valid_unit(unit))
        o = gUnitDataTable[unit].org_addr;
    if (!valid_org(o))
        return 0;
    int l = best_leader_in_org_pool(o);
    if (l != NO_NOTHING) {
        remove_leader_from_org_pool(l);
        return assign_leader_to_org(o, unit, l);
    }
    l = find_promotable_subordinate_leader(o);
    if (l != NO_NOTHING) {
        // The promoted leader's old post is filled first, while his record still names that org.
        // The -1 keeps the org number in force and leaves the units alone. The new holder may be
        // promoted in turn, which carries the vacancy further down.
        find_new_leader_for_org(gLeaderTable[l].leader_org_addr, -1);
        return assign_leader_to_org(o, unit, l);
    }
    l = find_leader_in_sibling_pools(o);
    // Siblings under the same parent are asked before the rest of the side.
    if (l == NO_NOTHING)
        l = find_leader_in_same_level_pools(o);
    if (l != NO_NOTHING) {
        remove_leader_from_org_pool(l);
        return assign_leader_to_org(o, unit, l);
    }
    l = find_unassigned_leader(o);
    if (l == NO_NOTHING)
        l = create_generic_leader(o);
    // With the leader table full the post keeps its old commander.
    if (l != NO_NOTHING)
        assign_leader_to_org(o, unit, l);
    return 0;
}
