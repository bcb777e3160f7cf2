// The campaign database between battles.
#include "data/campaign_database.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/battle_info.h"
#include "data/data_paths.h"
#include "data/save_sets.h"
#include "data/scenario_info.h"
#include "data/table_lines.h"
#include "data/text_tables.h"
#include "data/world_grid.h"
#include "shell/rounding.h"
#include "rules/rules_services.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/path_helpers.h"
#include "shell/phases.h"
#include "shell/random.h"

// Carries organisations and leaders from one battle to the next. After a battle,
// update_orgs_from_units copies the units' figures back into their organisations. For the next
// one, load_battle_tables merges its organisations and then its leaders, fills vacant commands,
// reads the units, spreads brigades over their regiments and copies the results into the units.
// Records name each other by id, while the _addr fields are table positions, so relink is called
// again as tables and posts change. A separate list of battle names and victory levels has its own
// file.
int gNumBattleResults;
char gBattleResultNames[MAX_BATTLE_RESULTS][BATTLE_RESULT_NAME_SIZE];
int gBattleResultLevels[MAX_BATTLE_RESULTS];
OrgRecord *gNewOrgTable;
int gNumNewOrgs;
LeaderRecord *gNewLeaderTable;
int gNumNewLeaders;
int gScenarioListCurrent;

namespace {

constexpr int MAX_COLLECTED_REGIMENTS = 1000;

// A null table fails the test, and so does NO_NOTHING (99999), since the tables stop at 3000
// organisations and 7000 leaders. An _addr field that points nowhere can therefore be passed in
// directly.
bool valid_org(int o) { return gOrgTable && o >= 0 && o < gNumOrgs; }
bool valid_leader(int l) { return gLeaderTable && l >= 0 && l < gNumLeaders; }
bool valid_weapon(int w) { return gWeaponTable && w >= 0 && w < gNumWeapons; }

// Passes the globals as they stand at the call, because grow_table may have moved the organisation
// or leader block since the last one.
void relink()
{
    link_tables(gUnitDataTable, gOrgTable, gUnitTypeTable, gWeaponTable, gLeaderTable, gRankTable, gBranchTable);
}

// Enlarges a block to hold need records, keeping its contents.
template <typename T>
int grow_table(T **table, int *room, int count, int need, int limit, const char *what)
{
    // A return of 0 means the block can hold need records; raising the record count is left to the
    // caller.
    if (need <= *room)
        return 0;
    if (need > limit) {
        char text[160];
        snprintf(text, sizeof text, "The campaign would have more than %d %s: the next battle's new records are not added",
                 limit, what);
        fatal_error(0, text, "", 0);
        return -1;
    }
    // Growth goes a quarter plus 16 beyond the need, so adding records one at a time does not
    // reallocate for each of them: a need of 100 gives room for 141, unless the limit is lower.
    int new_room = need + need / 4 + 16;
    if (new_room > limit)
        new_room = limit;
    // The result goes into block first: when realloc fails, the old block is still allocated and
    // *table and *room still describe it.
    T *block = static_cast<T *>(realloc(*table, (size_t)new_room * sizeof(T)));
    if (!block) {
        fatal_error(0, "Unable to allocate memory for the campaign tables", "", 0);
        return -1;
    }
    // realloc leaves the added part undefined, so the records from count onward are zeroed here.
    memset(block + count, 0, (size_t)(new_room - count) * sizeof(T));
    *table = block;
    *room = new_room;
    return 0;
}

void cut_line_end(char *text)
{
    remove_chars(text, '\n');
    remove_chars(text, '\r');
}

// Enters the id alone and leaves pool_leader_addr as it was. When all four places are taken the
// pool does not change.
void put_in_first_free_slot(OrgRecord &o, int leader_id)
{
    for (int k = 0; k < MAX_LEADERS_IN_POOL; k++)
        if (o.pool_leader_id[k] == NO_NOTHING) {
            o.pool_leader_id[k] = leader_id;
            return;
        }
}

// A pool id of the next battle's record that may be entered: no leader of
// the table, or an available leader without a post.
bool pool_id_eligible(int id)
{
    if (id == NO_NOTHING)
        return false;
    int pos;
    // An id without a carried record passes, because organisations are merged before leaders and
    // his record may still come with the .ldr file.
    if (!find_leader_by_id(id, &pos))
        return true;
    int command;
    return is_leader_available(pos) && find_leader_post(id, &command) == NO_NOTHING;
}

// Matches regiments by brigade_addr, a table position, whereas spread_brigade_to_regiments
// collects them by brigade_id and asserts that both counts agree.
int count_brigade_regiments(int b)
{
    int n = 0;
    for (int o = 0; o < gNumOrgs; o++)
        if (gOrgTable[o].brigade_addr == b && gOrgTable[o].org_level == ORG_REGIMENT)
            n++;
    return n;
}

// Reads a battle file of the scenario folder into a new block; the count.
template <typename T, typename Read>
int read_new_table(T **table, const char *path, const char *failure, Read read)
{
    int count = count_unit_file_records(path);
    if (count < 0)
        count = 0;
    // The new block has room for at least one record, because calloc of zero bytes may return null
    // and an empty file would then be reported as a failed allocation.
    free(*table);
    *table = static_cast<T *>(calloc((size_t)(count > 0 ? count : 1), sizeof(T)));
    if (!*table) {
        fatal_error(0, failure, path, 0);
        return 0;
    }
    if (count > 0)
        read(*table, path, count);
    return count;
}

// Nesting level of replace_org_commander. Calls entered at levels 0 to 8 do their work; a deeper
// one returns NO_NOTHING.
int replace_depth;

}  // namespace

// ---- the battle-result list ------------------------------------------

void read_battle_results(const char *name)
{
    // Emptied before the path test, so a refused name or a missing file leaves an empty list.
    gNumBattleResults = 0;
    char file[PATH_TEXT_SIZE];
    copy_text(file, sizeof file, name);
    remove_chars(file, '\n');
    char path[PATH_TEXT_SIZE];
    if (!game_member_path(SaveGamePath, file, path, sizeof path))
        return;
    WorkingFolder wf;
    enter_data_folder(&wf, SaveGamePath);
    FILE *f = fopen(file, "rt");
    if (!f) {
        leave_data_folder(&wf);
        return;
    }
    char line[TABLE_LINE_BUFFER];
    while (fgets(line, sizeof line, f)) {
        // Rows beyond MAX_BATTLE_RESULTS are skipped just like lines with another key. After the
        // split, column 0 is the key, column 1 the battle name and column 2 the level.
        if (strncmp(line, "battle=", 7) != 0 || gNumBattleResults >= MAX_BATTLE_RESULTS)
            continue;
        cut_line_end(line);
        char *cols[4];
        int n = split_tab_columns(line, cols, 4);
        int i = gNumBattleResults++;
        if (n > 1)
            copy_text(gBattleResultNames[i], BATTLE_RESULT_NAME_SIZE, cols[1]);
        if (n > 2)
            gBattleResultLevels[i] = leading_number(cols[2]);
    }
    fclose(f);
    leave_data_folder(&wf);
}

int write_battle_results(const char *name)
{
    char file[PATH_TEXT_SIZE];
    copy_text(file, sizeof file, name);
    remove_chars(file, '\n');
    // A name of the saved-game folder; a path that already leads there (a
    // save's member) is taken as it is, as the save's other members are.
    char path[PATH_TEXT_SIZE];
    size_t folder = strlen(SaveGamePath);
    bool rooted = has_drive_letter(file) || file[0] == '\\' || file[0] == '/';
    // The folder > 0 test is needed because _strnicmp with a length of 0 reports equality, so an
    // empty SaveGamePath would match any name.
    if (rooted || (folder > 0 && _strnicmp(file, SaveGamePath, folder) == 0))
        copy_text(path, sizeof path, file);
    else
        snprintf(path, sizeof path, "%s%s", SaveGamePath, file);
    std::string text;
    for (int i = 0; i < gNumBattleResults && i < MAX_BATTLE_RESULTS; i++)
        append_row(text, "battle=\t%s\t%d\n", gBattleResultNames[i], gBattleResultLevels[i]);
    return write_whole_file(path, text.data(), text.size(), true, "Unable to create file", file) < 0 ? -1 : 0;
}

void begin_campaign_records()
{
    // Resetting the count is enough to empty the list, because its readers here stop at
    // gNumBattleResults.
    gNumBattleResults = 0;
    for (int s = 0; s < 2; s++)
        CampaignKilled[s] = CampaignWounded[s] = CampaignVPs[s] = 0;
}

void set_battle_result_level(int level)
{
    gVictoryLevel = level;
    // A battle already listed has its level overwritten, so fighting it again adds no second
    // entry.
    for (int i = 0; i < gNumBattleResults; i++)
        if (strcmp(gBattleResultNames[i], gBattleInfo.full_filename) == 0) {
            gBattleResultLevels[i] = level;
            return;
        }
    if (gNumBattleResults >= MAX_BATTLE_RESULTS)
        return;
    copy_text(gBattleResultNames[gNumBattleResults], BATTLE_RESULT_NAME_SIZE, gBattleInfo.full_filename);
    gBattleResultLevels[gNumBattleResults] = level;
    gNumBattleResults++;
}

// ---- after a battle --------------------------------------------------

void copy_unit_to_org(int unit)
{
    if (!gUnitDataTable || unit < 0 || unit >= gNumUnits)
        return;
    const UnitDataRecord &u = gUnitDataTable[unit];
    if (!valid_org(u.org_addr))
        return;
    OrgRecord &o = gOrgTable[u.org_addr];
    o.times_fired = u.unit_times_fired;
    o.in_battle = 1;
    o.men = u.men;
}

void update_orgs_from_units()
{
    // The units go first: the regiments must hold their figures before
    // gather_regiments_into_brigade adds them up in the loop below.
    for (int u = 0; u < gNumUnits; u++)
        copy_unit_to_org(u);
    for (int i = 0; i < gNumOrgs; i++) {
        OrgRecord &o = gOrgTable[i];
        // The leader's state is looked up through his position, but the vacancy is marked in the
        // id, which load_battle_tables later tests for NO_NOTHING when it fills commands.
        if (valid_leader(o.leader_addr) && gLeaderTable[o.leader_addr].out_of_campaign)
            o.leader_id = NO_NOTHING;
        if (valid_leader(o.second_leader_addr) && gLeaderTable[o.second_leader_addr].out_of_campaign)
            o.second_leader_id = NO_NOTHING;
        for (int k = 0; k < MAX_LEADERS_IN_POOL; k++)
            if (o.pool_leader_id[k] != NO_NOTHING && valid_leader(o.pool_leader_addr[k]) &&
                gLeaderTable[o.pool_leader_addr[k]].out_of_campaign)
                o.pool_leader_id[k] = NO_NOTHING;
        if (o.org_level == BRIGADE && gBattleInfo.level == 3)
            gather_regiments_into_brigade(i);
    }
}

void gather_regiments_into_brigade(int b)
{
    if (!valid_org(b))
        return;
    OrgRecord &brig = gOrgTable[b];
    if (brig.org_level != BRIGADE)
        assert_failed(0, "gOrgTable[brignum].org_level==BRIGADE", __FILE_NAME__, __LINE__);
    int orig = 0, men = 0, fired = 0, count = 0, in_battle = 0;
    for (int r = 0; r < gNumOrgs; r++) {
        const OrgRecord &reg = gOrgTable[r];
        if (reg.brigade_id != brig.org_id || reg.org_level != ORG_REGIMENT)
            continue;
        orig += reg.orig_men;
        men += reg.men;
        fired += reg.times_fired;
        in_battle |= reg.in_battle != 0;
        count++;
    }
    // A brigade without regiments keeps its own figures, and the division below cannot meet a
    // count of zero.
    if (count == 0)
        return;
    brig.orig_men = orig;
    brig.men = men;
    brig.in_battle = in_battle;
    // Men are totals, but times fired is the regiments' average: 2, 3 and 4 give 3.
    brig.times_fired = round_nearest((double)fired / count);
}

// ---- pools and leaders -----------------------------------------------

int is_leader_available(int leader)
{
    // Posts are not considered here; callers that need a leader without a post also ask
    // find_leader_post.
    if (!valid_leader(leader))
        return 0;
    const LeaderRecord &l = gLeaderTable[leader];
    return l.sent_to_hospital == 0 && l.curr_health >= 1;
}

int find_leader_by_id(int leader_id, int *position)
{
    // *position is written only on a match, so a caller may not rely on it after a return of 0.
    for (int l = 0; l < gNumLeaders; l++)
        if (gLeaderTable[l].leader_id == leader_id) {
            *position = l;
            return 1;
        }
    return 0;
}

int find_leader_post(int leader_id, int *command_post)
{
    *command_post = 0;
    // The first organisation in table order that names the leader decides the answer, and within
    // it a command counts before a pool place.
    for (int o = 0; o < gNumOrgs; o++) {
        const OrgRecord &org = gOrgTable[o];
        if (org.leader_id == leader_id || org.second_leader_id == leader_id) {
            *command_post = 1;
            return o;
        }
        for (int k = 0; k < MAX_LEADERS_IN_POOL; k++)
            if (org.pool_leader_id[k] == leader_id)
                return o;
    }
    return NO_NOTHING;
}

// The leader must be in this pool, otherwise the assertion at the end reports it;
// remove_leader_from_org looks for him first. Both his id and his position are cleared.
void remove_leader_from_pool(int leader_id, int org)
{
    if (!valid_org(org))
        return;
    OrgRecord &o = gOrgTable[org];
    for (int k = 0; k < MAX_LEADERS_IN_POOL; k++)
        if (o.pool_leader_id[k] == leader_id) {
            o.pool_leader_id[k] = NO_NOTHING;
            o.pool_leader_addr[k] = NO_NOTHING;
            return;
        }
    assert_failed(0, "i<MAX_LEADERS_IN_POOL", __FILE_NAME__, __LINE__);
}

void remove_leader_from_org(int leader_id, int org)
{
    // A position of NO_NOTHING ends here, which lets merge_new_orgs pass on the result of
    // find_leader_post without testing it.
    if (!valid_org(org))
        return;
    OrgRecord &o = gOrgTable[org];
    if (o.leader_id == leader_id)
        o.leader_id = NO_NOTHING;
    if (o.second_leader_id == leader_id)
        o.second_leader_id = NO_NOTHING;
    for (int k = 0; k < MAX_LEADERS_IN_POOL; k++)
        if (o.pool_leader_id[k] == leader_id) {
            remove_leader_from_pool(leader_id, org);
            break;
        }
}

void add_leader_to_pool(int leader_id, int org)
{
    if (valid_org(org))
        put_in_first_free_slot(gOrgTable[org], leader_id);
}

int org_pool_has_room(int org)
{
    if (!valid_org(org))
        return 0;
    for (int k = 0; k < MAX_LEADERS_IN_POOL; k++)
        if (gOrgTable[org].pool_leader_id[k] == NO_NOTHING)
            return 1;
    return 0;
}

void set_org_commander(int org, int leader)
{
    // The leader's previous post is not cleared here. Callers must take him out of a pool, or
    // refill his old command, before the call.
    if (!valid_org(org) || !valid_leader(leader))
        return;
    OrgRecord &o = gOrgTable[org];
    LeaderRecord &l = gLeaderTable[leader];
    o.leader_id = l.leader_id;
    l.leader_org_id = o.org_id;
    // A vacant second post is given to the same leader; an occupied one keeps its holder.
    if (o.second_leader_id == NO_NOTHING)
        o.second_leader_id = l.leader_id;
    relink();
}

int replace_org_commander(int org)
{
    if (!valid_org(org))
        return NO_NOTHING;
    // A promoted subordinate's own post is filled first; a chain of those
    // is as deep as the command tree.
    if (replace_depth > 8)
        return NO_NOTHING;
    // Sources are tried from near to far: the organisation's own pool, a subordinate's commander,
    // sibling pools, pools of the same level, leaders without a post, and at last a newly created
    // leader. The first hit ends the search.
    replace_depth++;
    int l = best_leader_in_org_pool(org);
    if (l != NO_NOTHING) {
        remove_leader_from_org_pool(l);
        set_org_commander(org, l);
    } else if ((l = find_promotable_subordinate_leader(org)) != NO_NOTHING) {
        // The promoted leader's old organisation is refilled while leader_org_addr still leads to
        // it; set_org_commander then gives him the new organisation. l is a position and not a
        // pointer, so it stays valid if the nested call enlarges the leader table.
        replace_org_commander(gLeaderTable[l].leader_org_addr);
        set_org_commander(org, l);
    } else if ((l = find_leader_in_sibling_pools(org)) != NO_NOTHING ||
               (l = find_leader_in_same_level_pools(org)) != NO_NOTHING) {
        remove_leader_from_org_pool(l);
        set_org_commander(org, l);
    } else if ((l = find_unassigned_leader(org)) != NO_NOTHING) {
        set_org_commander(org, l);
    } else if (make_leader_room(1) == 0 && (l = create_generic_leader(org)) != NO_NOTHING) {
        set_org_commander(org, l);
    }
    replace_depth--;
    // When no source had a leader, or make_leader_room refused, l is NO_NOTHING here, left from
    // the last search.
    return l;
}

int make_org_room(int count)
{
    // The block may move, so pointers and references into gOrgTable taken before this call must
    // not be used after it. gNumOrgs does not change.
    return grow_table(&gOrgTable, &gOrgTableRoom, gNumOrgs, gNumOrgs + count, KAZ_MAX_ORGS, "organisations");
}

int make_leader_room(int count)
{
    return grow_table(&gLeaderTable, &gLeaderTableRoom, gNumLeaders, gNumLeaders + count, KAZ_MAX_LEADERS,
                      "leaders");
}

// ---- the next battle -------------------------------------------------

void merge_new_orgs()
{
    for (int i = 0; i < gNumNewOrgs; i++) {
        const OrgRecord &n = gNewOrgTable[i];
        int e = NO_NOTHING;
        for (int o = 0; o < gNumOrgs; o++)
            if (gOrgTable[o].org_id == n.org_id) {
                e = o;
                break;
            }
        int l = n.leader_id, pos = NO_NOTHING;
        // Known refers to the carried leader table alone, since the new leaders are merged later.
        // An unknown leader is therefore posted by id, without any test of his health.
        bool known = find_leader_by_id(l, &pos) != 0;
        if (e == NO_NOTHING) {
            if (make_org_room(1) < 0)
                return;
            // The record is addressed only after make_org_room, which may have moved the table.
            int p = gNumOrgs;
            OrgRecord &rec = gOrgTable[p];
            rec = n;
            // The pool is entered afresh below, each eligible leader once.
            for (int k = 0; k < MAX_LEADERS_IN_POOL; k++)
                rec.pool_leader_id[k] = NO_NOTHING;
            // A leader who is in hospital or has no health left cannot take the post; both places
            // stay vacant for load_battle_tables to fill.
            if (known && !is_leader_available(pos)) {
                rec.leader_id = rec.second_leader_id = NO_NOTHING;
            } else {
                if (known) {
                    int command;
                    // A new organisation takes its named leader away from whatever post he holds,
                    // even a command. An existing organisation, further down, does not do that.
                    remove_leader_from_org(l, find_leader_post(l, &command));
                }
                rec.leader_id = rec.second_leader_id = l;
            }
            for (int k = 0; k < MAX_LEADERS_IN_POOL; k++)
                if (pool_id_eligible(n.pool_leader_id[k]))
                    put_in_first_free_slot(rec, n.pool_leader_id[k]);
            // The record is counted last, so the searches above did not look into it while it was
            // half filled.
            gNumOrgs++;
            continue;
        }
        OrgRecord &E = gOrgTable[e];
        // A changed unit type means the carried record no longer fits. With the same type only
        // strength, condition, arrival and place in the hierarchy come from the new file, while
        // quality, experience, weapon and supply stay as carried.
        if (E.unittype_id != n.unittype_id) {
            // Taken whole as a new organisation is, its pool entered afresh.
            E = n;
            for (int k = 0; k < MAX_LEADERS_IN_POOL; k++)
                E.pool_leader_id[k] = NO_NOTHING;
        } else {
            E.organization = n.organization;
            E.health = n.health;
            E.orig_men = n.orig_men;
            E.men = n.men;
            E.turn_available = n.turn_available;
            E.corps_id = n.corps_id;
            E.division_id = n.division_id;
            E.brigade_id = n.brigade_id;
        }
        if (!known) {
            E.leader_id = E.second_leader_id = l;
        } else if (is_leader_available(pos)) {
            int command;
            int post = find_leader_post(l, &command);
            // A leader already posted in this organisation stays as he is, and one who commands
            // elsewhere keeps that command. Only a leader without a post or from another
            // organisation's pool is moved in, replacing both the leader and the second leader.
            if (post != e && (post == NO_NOTHING || !command)) {
                remove_leader_from_org(l, post);
                E.leader_id = E.second_leader_id = l;
            }
        } else {
            E.leader_id = E.second_leader_id = NO_NOTHING;
        }
        for (int k = 0; k < MAX_LEADERS_IN_POOL; k++)
            if (pool_id_eligible(n.pool_leader_id[k]))
                add_leader_to_pool(n.pool_leader_id[k], e);
    }
}

void merge_new_leaders()
{
    for (int i = 0; i < gNumNewLeaders; i++) {
        const LeaderRecord &n = gNewLeaderTable[i];
        int pos;
        // A carried leader keeps his own record, with what he went through so far; the file's
        // record replaces it only when he is out of the campaign.
        if (find_leader_by_id(n.leader_id, &pos)) {
            if (gLeaderTable[pos].out_of_campaign)
                gLeaderTable[pos] = n;
            continue;
        }
        if (make_leader_room(1) < 0)
            return;
        gLeaderTable[gNumLeaders++] = n;
    }
}

// Draws a value near base and steers the running mean back towards it; sum is the total of the
// index values drawn before. With base 60, spread 10, index 2 and sum 130 the mean is 65, above
// base, so the result lies from 51 to 60. Without a previous sum the draw goes both ways, here 50
// to 70.
int spread_value(int base, int index, int spread, int sum)
{
    if (spread < 0)
        spread = -spread;
    if (sum != 0 && index != 0) {
        // A spread of 0 would be a division by zero in the remainder, so it gives k = 0 and the
        // result is base itself.
        int k = spread ? rt_rand() % spread : 0;
        int mean = round_nearest((double)sum / index);
        return mean > base ? base - k : base + k;
    }
    return base + rt_rand() % (2 * spread + 1) - spread;
}

void spread_brigade_to_regiments(int b)
{
    if (!valid_org(b))
        return;
    // A copy, so the brigade's values stay fixed while the regiments in the same table are
    // written.
    const OrgRecord brig = gOrgTable[b];
    if (brig.org_level != BRIGADE)
        assert_failed(0, "gOrgTable[brignum].org_level==BRIGADE", __FILE_NAME__, __LINE__);
    int n = count_brigade_regiments(b);
    if (n < 1)
        return;
    static int collected[MAX_COLLECTED_REGIMENTS];
    int pos = 0;
    // The brigade itself is left out, since its own brigade_id may match as well.
    for (int o = 0; o < gNumOrgs && pos < MAX_COLLECTED_REGIMENTS; o++)
        if (o != b && gOrgTable[o].brigade_id == brig.org_id)
            collected[pos++] = o;
    if (pos != n)
        assert_failed(0, "pos==num_reg", __FILE_NAME__, __LINE__);
    // If the two counts differ, the smaller one bounds the loops, so no unfilled entry of
    // collected is read.
    int given = pos < n ? pos : n;
    // A single regiment takes the brigade's values unchanged, without any random spread.
    if (n == 1) {
        if (given < 1)
            return;
        OrgRecord &r = gOrgTable[collected[0]];
        r.organization = brig.organization;
        r.health = brig.health;
        r.quality = brig.quality;
        r.experience = brig.experience;
        r.supply = brig.supply;
        r.orig_men = brig.orig_men;
        r.men = brig.men;
        r.unittype_index = brig.unittype_index;
        r.unittype_id = brig.unittype_id;
        r.weapon_addr = brig.weapon_addr;
        r.weapon_id = brig.weapon_id;
        r.morale = 99;
        return;
    }
    // Side 0 gets twice the variation of the other side in all four measures.
    bool first_side = brig.side == 0;
    int org_spread = first_side ? 10 : 5;
    int quality_spread = first_side ? 4 : 2;
    int weapon_spread = first_side ? 2 : 1;
    double share = first_side ? 0.5 : 0.25;
    int sum_org = 0, sum_health = 0, sum_quality = 0, sum_exp = 0, sum_men = 0;
    for (int i = 0; i < given; i++) {
        OrgRecord &r = gOrgTable[collected[i]];
        r.unittype_index = brig.unittype_index;
        r.unittype_id = brig.unittype_id;
        r.organization = spread_value(brig.organization, i, org_spread, sum_org);
        sum_org += r.organization;
        r.health = spread_value(brig.health, i, org_spread, sum_health);
        sum_health += r.health;
        r.quality = spread_value(brig.quality, i, quality_spread, sum_quality);
        sum_quality += r.quality;
        r.experience = spread_value(brig.experience, i, quality_spread, sum_exp);
        sum_exp += r.experience;
        // The draw moves over neighbouring positions of the weapon table, with a sum of 0 so that
        // it goes both ways. The result counts only if value_2 of that weapon equals the brigade's
        // unit type; otherwise the regiment gets the brigade's weapon.
        int w = spread_value(brig.weapon_addr, i, weapon_spread, 0);
        if (w >= 1 && w < gNumWeapons && gWeaponTable[w].value_2 == brig.unittype_id) {
            r.weapon_addr = w;
            r.weapon_id = gWeaponTable[w].id;
        } else {
            r.weapon_addr = brig.weapon_addr;
            r.weapon_id = brig.weapon_id;
        }
        r.supply = brig.supply;
        if (valid_weapon(r.weapon_addr) && r.supply > gWeaponTable[r.weapon_addr].full_supply)
            r.supply = gWeaponTable[r.weapon_addr].full_supply;
        // m is the spread for the men: 1200 men in 4 regiments average 300, which gives 150 for
        // side 0 and 75 for the other.
        int m = round_nearest((double)brig.orig_men / n * share);
        // The last regiment takes the remainder so that the parts add up to the brigade: after
        // 380, 250 and 290 of 1200 men it gets 280.
        if (i == n - 1)
            r.orig_men = brig.orig_men - sum_men;
        else
            r.orig_men = spread_value(round_nearest((double)brig.orig_men / n), i, m, sum_men);
        sum_men += r.orig_men;
        // Present men follow the brigade's ratio: with 900 of 1200 left, a regiment of 380 gets
        // 285. The floor of 1 is applied after summing, so it does not alter the next regiment's
        // share.
        r.men = brig.orig_men > 0 ? round_nearest((double)brig.men / brig.orig_men * r.orig_men) : 0;
        if (r.orig_men < 1)
            r.orig_men = 1;
        if (r.men < 1)
            r.men = 1;
    }
}

void copy_orgs_to_units()
{
    for (int i = 0; i < gNumUnits; i++) {
        UnitDataRecord &u = gUnitDataTable[i];
        if (!valid_org(u.org_addr)) {
            assert_failed(0, "gUnitDataTable[i].org_addr>=0&&gUnitDataTable[i].org_addr<gNumOrgs", __FILE_NAME__,
                          __LINE__);
            continue;
        }
        const OrgRecord &o = gOrgTable[u.org_addr];
        u.weapon_id = o.weapon_id;
        u.weapon_addr = o.weapon_addr;
        u.leader_id = o.leader_id;
        u.organization = o.organization;
        u.health = o.health;
        u.quality = o.quality;
        u.experience = o.experience;
        // The unit starts with its weapon's full supply, not with the organisation's supply value.
        // Its men are not touched here.
        if (valid_weapon(u.weapon_addr))
            u.supply = gWeaponTable[u.weapon_addr].full_supply;
    }
}

void load_battle_tables(const char *name)
{
    char clean[PATH_TEXT_SIZE], base[PATH_TEXT_SIZE], path[PATH_TEXT_SIZE];
    copy_text(clean, sizeof clean, name);
    cut_line_end(clean);
    // The flow file names the battle: a plain name of the scenario folder.
    if (!plain_file_name(clean)) {
        fatal_error(0, "File not found", clean, 0);
        return;
    }
    snprintf(base, sizeof base, "%s%s", ScenarioPath, clean);

    snprintf(path, sizeof path, "%s.org", base);
    gNumNewOrgs = read_new_table(&gNewOrgTable, path, "Unable to allocate New Org Table",
                                 [](OrgRecord *t, const char *p, int room) { read_org_table(t, p, room); });
    // Must come before the leaders' merge: merge_new_orgs tells carried leaders from new ones by
    // whether the leader table already holds them.
    merge_new_orgs();
    free(gNewOrgTable);
    gNewOrgTable = nullptr;
    gNumNewOrgs = 0;

    snprintf(path, sizeof path, "%s.ldr", base);
    gNumNewLeaders = read_new_table(&gNewLeaderTable, path, "Unable to allocate New Leader Table",
                                    [](LeaderRecord *t, const char *p, int room) { read_leader_table(t, p, room); });
    merge_new_leaders();
    free(gNewLeaderTable);
    gNewLeaderTable = nullptr;
    gNumNewLeaders = 0;

    // The unit table still holds the last battle's units, so its count is cleared before the
    // merged tables are linked.
    gNumUnits = 0;
    relink();
    // Vacancies are filled only now, when the new leaders are in the table and can be chosen.
    for (int o = 0; o < gNumOrgs; o++)
        if (gOrgTable[o].leader_id == NO_NOTHING)
            replace_org_commander(o);

    snprintf(path, sizeof path, "%s.udt", base);
    int count = count_unit_file_records(path);
    if (count < 0)
        count = 0;
    if (count >= KAZ_MAX_UNITS)
        assert_failed(0, "size<KAZ_MAX_UNITS", __FILE_NAME__, __LINE__);
    if (alloc_unit_table(count) == 0) {
        // The map squares still count the previous battle's units, so the counts are cleared
        // before the new ones are read.
        for (int x = 0; x < WORLD_COLS; x++)
            for (int y = 0; y < WORLD_ROWS; y++)
                gWorld[x][y].num_units = 0;
        if (count > 0)
            read_unit_data(gUnitDataTable, path, count);
        // The first record with unit_id 0 ends the table: of 120 records with a zero at position
        // 95, 95 units count.
        int n = 0;
        while (n < count && gUnitDataTable[n].unit_id != 0)
            n++;
        gNumUnits = n;
    }
    relink();

    // Regiments get their share before copy_orgs_to_units, because the units copy their values
    // from the organisations.
    for (int o = 0; o < gNumOrgs; o++)
        if (gOrgTable[o].org_level == BRIGADE)
            spread_brigade_to_regiments(o);
    copy_orgs_to_units();
    relink();

    // The new list is allocated before the old one is freed, so a failed allocation leaves the old
    // list in place. The text buffers belong to the records and go before the list itself.
    BattleInfo *list = static_cast<BattleInfo *>(calloc(SCENARIO_LIST_ROOM, sizeof(BattleInfo)));
    if (list) {
        if (ScenarioList) {
            for (int i = 0; i < gScenarioListRoom; i++)
                free(ScenarioList[i].text_buffer);
            free(ScenarioList);
        }
        ScenarioList = list;
        gScenarioListRoom = SCENARIO_LIST_ROOM;
        snprintf(path, sizeof path, "%s.scf", base);
        read_battle_info(&ScenarioList[0], path);
        gScenarioListCurrent = 0;
    }
    change_phase(PHASE_SCENARIO_DESCRIPTION);
}
