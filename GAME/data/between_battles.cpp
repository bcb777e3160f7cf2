// Leader and organisation changes between battles.
#include "data/between_battles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/battle_info.h"
#include "data/calendar.h"
#include "data/campaign_database.h"
#include "data/campaign_files.h"
#include "data/table_lines.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "shell/debug_log.h"
#include "shell/rounding.h"
#include "shell/config.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/message_texts.h"
#include "shell/path_helpers.h"
#include "shell/random.h"
#include "shell/text_helpers.h"

LeaderDelta *gLeaderDeltas;
OrgDelta *gOrgDeltas;
const int ReplacementQuality[2][5] = {{60, 53, 46, 39, 32}, {55, 53, 51, 49, 47}};

namespace {

bool valid_org(int o) { return gOrgTable && o >= 0 && o < gNumOrgs; }
bool valid_leader(int l) { return gLeaderTable && l >= 0 && l < gNumLeaders; }

LeaderDelta *leader_delta(int l)
{
    return gLeaderDeltas && l >= 0 && l < NUM_LEADER_DELTAS ? &gLeaderDeltas[l] : nullptr;
}

OrgDelta *org_delta(int o)
{
    return gOrgDeltas && o >= 0 && o < NUM_ORG_DELTAS ? &gOrgDeltas[o] : nullptr;
}

const char *rank_name_at(int rank)
{
    return gRankTable && rank >= 0 && rank < gNumRanks ? gRankTable[rank].name : "";
}

const char *rank_name(int leader) { return rank_name_at(gLeaderTable[leader].rank_addr); }

// "the <name>" except for a brigade, which goes by its name.
const char *org_text(int o, char *buf, int size)
{
    const OrgRecord &org = gOrgTable[o];
    if (org.org_level == BRIGADE)
        snprintf(buf, size, "%s", org.name);
    else
        snprintf(buf, size, "the %s", org.name);
    return buf;
}

FILE *s_files[2];


// The news text of entry into the file of side; the text comes from the
// message table, so its arguments are checked by count, not the compiler.
void report(int side, const char *text)
{
    if (side >= 0 && side < 2 && s_files[side])
        fputs(text, s_files[side]);
}

template <typename... Args>
void news_text(int side, int entry, Args... args)
{
    char buf[1024];
    // The texts are the game's own, with exactly these %s and %d places.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    snprintf(buf, sizeof buf, message_text(entry), args...);
#pragma GCC diagnostic pop
    report(side, buf);
}

int limit_change(int e, int value)
{
    if (value + e > 99)
        e = 99 - value;
    if (value + e < 1)
        e = 1 - value;
    return e;
}

int battle_length()
{
    return date_to_turn(gBattleInfo.first_date, gBattleInfo.last_date);
}

// The score of n tries against a rating value.
int try_score(int n, int value)
{
    int s = 0;
    for (int i = 0; i < n; i++) {
        int r = rt_rand() % 100;
        if (r == 0)
            s -= 1;
        if (r == 1)
            s -= 2;
        if (value < r)
            s += 1;
    }
    return s;
}

int limit_by_length(int e)
{
    int lo = -3, hi = 5;
    if (battle_length() < 30) {
        lo = -2;
        hi = 3;
    }
    return e < lo ? lo : e > hi ? hi : e;
}

int count_in_play(int k, int level, bool by_corps)
{
    int n = 0;
    for (int o = 0; o < gNumOrgs; o++) {
        const OrgRecord &org = gOrgTable[o];
        if (org.org_level == level && (by_corps ? org.corps_addr : org.division_addr) == k &&
            org.hq_unit != NO_NOTHING)
            n++;
    }
    return n;
}

void write_hospital_line(int l)
{
    const LeaderRecord &L = gLeaderTable[l];
    int h = L.curr_health;
    bool hospital = L.sent_to_hospital != 0;
    const LeaderDelta *d = leader_delta(l);
    bool worse = d && d->health_change < 0;
    int entry = -1;
    if (h < 1)
        entry = hospital ? 451 : 450;
    else if (h < 20)
        entry = 452;
    else if (h < 50)
        entry = worse ? 453 : 454;
    else if (h < 75)
        entry = hospital ? (worse ? 455 : 456) : -1;
    else if (h < 99)
        entry = hospital ? 457 : -1;
    else if (h == 99)
        entry = hospital ? 458 : -1;
    if (entry < 0)
        return;
    char line[200];
    snprintf(line, sizeof line, "%s\t%d\t%s\n", L.name, h, message_text(entry));
    report(L.side, line);
}

// The leader's organisation and its commander, or false.
bool org_and_commander(int l, int *o, int *t)
{
    *o = gLeaderTable[l].leader_org_addr;
    if (!valid_org(*o))
        return false;
    *t = gOrgTable[*o].leader_addr;
    return valid_leader(*t);
}

int s_return_depth;

bool in_pool(int o, int leader_id)
{
    for (int k = 0; k < MAX_LEADERS_IN_POOL; k++)
        if (gOrgTable[o].pool_leader_id[k] == leader_id)
            return true;
    return false;
}

// Died or retired in an earlier report: he holds no post, is neither rolled
// nor reported again, and a retired leader stays off duty.
bool left_service(const LeaderRecord &L)
{
    return L.curr_health < 20 && L.leader_org_id == NO_NOTHING && !L.hit;
}

// Off duty for good: the dead by their health, the retired by the hospital
// mark, so that no search and no next battle's file gives them a command.
void leave_service(LeaderRecord &L)
{
    L.hit = 0;
    L.sent_to_hospital = L.curr_health >= 1 ? 1 : 0;
    L.leader_org_id = NO_NOTHING;
    L.leader_org_addr = NO_NOTHING;
    L.assigned = 0;
}

// Steps 9: the news of a death or retirement and the new commander.
void bury_or_retire(int l)
{
    LeaderRecord &L = gLeaderTable[l];
    if (L.curr_health >= 20 || left_service(L))
        return;
    // A leader of no organisation has no command to hand on and no news.
    if (L.leader_org_id == NO_NOTHING) {
        leave_service(L);
        return;
    }
    int o = L.leader_org_addr;
    if (!valid_org(o)) {
        assert_failed(0, "org_num>=0&&org_num<gNumOrgs", __FILE_NAME__, __LINE__);
        return;
    }
    char otext[80];
    org_text(o, otext, sizeof otext);
    if (L.curr_health < 1 && L.hit) {
        news_text(L.side, 464, rank_name(l), L.name, otext);
    } else if (L.curr_health < 1 && L.sent_to_hospital) {
        news_text(L.side, 466, rank_name(l), L.name, otext);
        // His substitute has held the command since he went to hospital.
        if (gOrgTable[o].leader_addr == l)
            replace_org_commander(o);
    } else {
        news_text(L.side, 467, rank_name(l), L.name, otext);
        if (gOrgTable[o].leader_addr == l)
            replace_org_commander(o);
    }
    OrgRecord &org = gOrgTable[o];
    int n = org.leader_addr;
    if (valid_leader(n) && n != l) {
        const LeaderRecord &N = gLeaderTable[n];
        news_text(L.side, 478, rank_name(n), N.name);
        char old_name[40];
        snprintf(old_name, sizeof old_name, "%s", org.name);
        char own_default[80];
        snprintf(own_default, sizeof own_default, "%s", format_org_name(L.name, L.branch_addr, org.org_level));
        if (strcmp(org.name, own_default) == 0) {
            snprintf(org.name, sizeof org.name, "%.39s", format_org_name(N.name, N.branch_addr, org.org_level));
            news_text(L.side, 470, rank_name(n), N.name, old_name, org.name);
        }
        org.leader_id = org.second_leader_id = N.leader_id;
        org.leader_addr = org.second_leader_addr = n;
    }
    // The news is given once: he leaves the organisation, its pool and a
    // command nobody took over (the next battle's load fills it). He is no
    // generic leader, whom the next battle's file may replace.
    remove_leader_from_org(L.leader_id, o);
    leave_service(L);
}

}  // namespace

void hospital_report_path(int side, char *out, int size)
{
    char base[PATH_TEXT_SIZE], ext[PATH_TEXT_SIZE];
    split_file_extension(campaign_flow_file_name(), base, ext);
    snprintf(out, size, "%s%s%d.txt", GamePath, base, side);
}

void roll_leader_health(int l)
{
    if (!valid_leader(l))
        return;
    LeaderRecord &L = gLeaderTable[l];
    int d = rt_rand() % 100 - 25;
    if (L.curr_health + d > 99)
        d = 99 - L.curr_health;
    if (L.curr_health + d < 0)
        d = -L.curr_health;
    L.curr_health += d;
    if (LeaderDelta *delta = leader_delta(l))
        delta->health_change = d;
    if (L.sent_to_hospital == 0 && L.curr_health < 61) {
        L.sent_to_hospital = 1;
        L.hit = 1;
        if (LeaderDelta *delta = leader_delta(l))
            delta->hospitalized = 1;
        // Only his own command needs a new commander; a healthy commander of
        // the organisation whose pool he was in keeps his post.
        int o = L.leader_org_addr;
        if (valid_org(o) && gOrgTable[o].leader_addr == l)
            replace_org_commander(o);
    }
}

int try_promote_leader(int p)
{
    if (!valid_leader(p))
        return 0;
    LeaderRecord &P = gLeaderTable[p];
    int k = P.leader_org_addr;
    int b = P.branch_addr;
    if (!valid_org(k) || !gBranchTable || b < 0 || b >= gNumBranches || P.side < 0 || P.side > 1)
        return 0;
    int level = gOrgTable[k].org_level;
    if (level < 0 || level > 3)
        return 0;
    int limit = gBranchTable[b].mid_rank_addr[P.side][level];
    if (P.rank_addr <= limit || P.rank_addr - 1 < 0 || P.rank_addr - 1 >= gNumRanks)
        return 0;
    P.rank_addr--;
    P.rank_id = gRankTable[P.rank_addr].id;
    LeaderDelta *d = leader_delta(p);
    for (int i = 0; i < 9; i++) {
        int r = rt_rand() % 3;
        int32_t *rating = r == 0 ? &P.influence : r == 1 ? &P.leader_org_rating : &P.loyalty;
        if (*rating < 99) {
            (*rating)++;
            if (d)
                (r == 0 ? d->influence_change : r == 1 ? d->org_rating_change : d->loyalty_change)++;
        }
    }
    return 1;
}

void return_leader_to_post(int l)
{
    if (!valid_leader(l) || s_return_depth > 16)
        return;
    s_return_depth++;
    LeaderRecord &L = gLeaderTable[l];
    int o = NO_NOTHING;
    for (int i = 0; i < gNumOrgs; i++)
        if (gOrgTable[i].org_id == L.leader_org_id) {
            o = i;
            break;
        }
    if (o == NO_NOTHING) {
        L.leader_org_id = L.leader_org_addr = NO_NOTHING;
        L.assigned = 0;
    } else if (gOrgTable[o].second_leader_id != L.leader_id) {
        // A pool leader who went to hospital kept his place there.
        if (in_pool(o, L.leader_id)) {
        } else if (org_pool_has_room(o)) {
            add_leader_to_pool(L.leader_id, o);
        } else {
            L.leader_org_id = L.leader_org_addr = NO_NOTHING;
            L.assigned = 0;
        }
    } else {
        int t = gOrgTable[o].leader_addr;
        if (valid_leader(t) && t != l) {
            LeaderRecord &T = gLeaderTable[t];
            int m = NO_NOTHING;
            for (int i = 0; i < gNumOrgs; i++)
                if (gOrgTable[i].second_leader_id == T.leader_id) {
                    m = i;
                    break;
                }
            if (m != NO_NOTHING) {
                T.leader_org_id = gOrgTable[m].org_id;
                T.leader_org_addr = m;
                return_leader_to_post(t);
                gOrgTable[o].leader_id = L.leader_id;
                gOrgTable[o].leader_addr = l;
            } else {
                // No former post: the substitute waits in the pool (or leaves)
                // and the recovered leader takes his command back.
                if (org_pool_has_room(o)) {
                    add_leader_to_pool(T.leader_id, o);
                } else {
                    T.leader_org_id = T.leader_org_addr = NO_NOTHING;
                    T.assigned = 0;
                }
                gOrgTable[o].leader_id = L.leader_id;
                gOrgTable[o].leader_addr = l;
            }
        }
    }
    s_return_depth--;
}

void write_hospital_reports()
{
    free(gLeaderDeltas);
    free(gOrgDeltas);
    gLeaderDeltas = static_cast<LeaderDelta *>(calloc(NUM_LEADER_DELTAS, sizeof(LeaderDelta)));
    if (!gLeaderDeltas)
        fatal_error(0, "Unable to allocate Leader delta table", "", 0);
    gOrgDeltas = static_cast<OrgDelta *>(calloc(NUM_ORG_DELTAS, sizeof(OrgDelta)));
    if (!gOrgDeltas)
        fatal_error(0, "Unable to allocate Org delta table", "", 0);

    for (int s = 0; s < 2; s++) {
        char path[PATH_TEXT_SIZE];
        hospital_report_path(s, path, sizeof path);
        s_files[s] = fopen(path, "wt");
        report(s, message_text(459));
    }
    for (int l = 0; l < gNumLeaders; l++)
        if (gLeaderTable[l].curr_health > 0 && gLeaderTable[l].curr_health != 99 && !left_service(gLeaderTable[l]))
            roll_leader_health(l);
    for (int l = 0; l < gNumLeaders; l++)
        if ((gLeaderTable[l].curr_health > 0 || gLeaderTable[l].hit) && !left_service(gLeaderTable[l]))
            write_hospital_line(l);
    for (int s = 0; s < 2; s++) {
        report(s, "\n\n\n\t");
        report(s, message_text(460));
    }

    char otext[80];
    for (int o = 0; o < gNumOrgs; o++) {
        const OrgRecord &org = gOrgTable[o];
        int p = org.second_leader_addr;
        bool with_troops = valid_leader(p) && gLeaderTable[p].with_troops;
        bool considered;
        if (gBattleInfo.level == 3 || org.org_level != ORG_REGIMENT)
            considered = org.hq_unit != NO_NOTHING || with_troops;
        else
            considered = valid_org(org.brigade_addr) && gOrgTable[org.brigade_addr].hq_unit != NO_NOTHING;
        if (!considered)
            continue;
        if (!valid_leader(p)) {
            if (org.second_leader_id != NO_NOTHING)
                assert_failed(0, "num>=0&&num<gNumLeaders", __FILE_NAME__, __LINE__);
            continue;
        }
        LeaderRecord &P = gLeaderTable[p];
        if (P.curr_health > 0 && P.sent_to_hospital == 0 && try_promote_leader(p))
            news_text(P.side, 461, P.name, org_text(o, otext, sizeof otext), rank_name_at(P.rank_addr + 1),
                      rank_name(p));
    }

    for (int l = 0; l < gNumLeaders; l++) {
        LeaderRecord &L = gLeaderTable[l];
        if (L.curr_health <= 98 || !L.sent_to_hospital)
            continue;
        int o, t;
        if (org_and_commander(l, &o, &t))
            news_text(L.side, 462, rank_name(l), L.name, org_text(o, otext, sizeof otext), rank_name(t),
                      gLeaderTable[t].name);
        return_leader_to_post(l);
        // Back on duty: his news is not given again.
        L.sent_to_hospital = 0;
        L.hit = 0;
    }
    for (int l = 0; l < gNumLeaders; l++) {
        const LeaderRecord &L = gLeaderTable[l];
        int o, t;
        if (L.sent_to_hospital && L.hit && L.curr_health >= 20 && L.curr_health <= 98 && org_and_commander(l, &o, &t) &&
            t != l)
            news_text(L.side, 463, rank_name(t), gLeaderTable[t].name, org_text(o, otext, sizeof otext),
                      rank_name(l), L.name);
    }
    // A leader sent to hospital who also retires leaves his organisation in
    // step 9; his hospital news still names it.
    int *org_before = static_cast<int *>(calloc((size_t)(gNumLeaders > 0 ? gNumLeaders : 1), sizeof(int)));
    for (int l = 0; l < gNumLeaders && org_before; l++)
        org_before[l] = gLeaderTable[l].leader_org_addr;
    for (int l = 0; l < gNumLeaders; l++)
        bury_or_retire(l);
    for (int l = 0; l < gNumLeaders; l++) {
        const LeaderDelta *d = leader_delta(l);
        if (!d || !d->hospitalized)
            continue;
        const LeaderRecord &L = gLeaderTable[l];
        int o = org_before ? org_before[l] : L.leader_org_addr;
        if (!valid_org(o) || !valid_leader(gOrgTable[o].leader_addr))
            continue;
        int t = gOrgTable[o].leader_addr;
        org_text(o, otext, sizeof otext);
        news_text(L.side, 468, rank_name(l), L.name, otext);
        news_text(L.side, 469, otext, rank_name(t), gLeaderTable[t].name);
    }
    free(org_before);
    // The hit mark tells of the battle just fought: a leader who stays in
    // hospital has his stand-in told once and, should he die there after a
    // later battle, perished in hospital.
    for (int l = 0; l < gNumLeaders; l++)
        gLeaderTable[l].hit = 0;
    for (int s = 0; s < 2; s++) {
        if (s_files[s])
            fclose(s_files[s]);
        s_files[s] = nullptr;
    }
}

void grow_leader_ratings(int l, int n)
{
    if (!valid_leader(l))
        return;
    LeaderRecord &L = gLeaderTable[l];
    LeaderDelta *d = leader_delta(l);
    int32_t *ratings[3] = {&L.leader_org_rating, &L.loyalty, &L.influence};
    for (int i = 0; i < 3; i++) {
        int e = limit_by_length(round_nearest(try_score(n, *ratings[i]) * 0.5));
        e = limit_change(e, *ratings[i]);
        *ratings[i] += e;
        if (d)
            (i == 0 ? d->org_rating_change : i == 1 ? d->loyalty_change : d->influence_change) += e;
    }
}

void grow_org_experience(int o, int n)
{
    if (!valid_org(o))
        return;
    OrgRecord &org = gOrgTable[o];
    OrgDelta *d = org_delta(o);
    // An organisation without men has no loss or replacements to weigh.
    int loss = org.orig_men > 0 ? 100 - round_nearest((double)org.men / org.orig_men * 100) : 0;
    int e = round_nearest(try_score(n, org.organization) * 0.5);
    if (loss > 20)
        e--;
    if (loss > 40)
        e--;
    e = limit_change(limit_by_length(e), org.experience);
    org.experience += e;
    if (d)
        d->experience_change += e;
    if (org.orig_men <= 0)
        return;
    int side = org.side == 1 ? 1 : 0;
    int year = gBattleInfo.last_date.year;
    year = year < 0 ? 0 : year > 4 ? 4 : year;
    int x = round_nearest((ReplacementQuality[side][year] * (double)(org.orig_men - org.men) +
                           (double)org.quality * org.men) /
                          org.orig_men);
    // The mix of the men who stayed and the recruits: worse recruits lower
    // the quality, better ones raise it.
    int q = x - org.quality;
    if (round_nearest(n * 0.5) > loss)
        q++;
    if (round_nearest(n * 0.2) > loss)
        q++;
    q = limit_change(q, org.quality);
    org.quality += q;
    if (d)
        d->quality_change += q;
}

void apply_battle_experience()
{
    int level = gBattleInfo.level;
    for (int o = 0; o < gNumOrgs; o++) {
        const OrgRecord &org = gOrgTable[o];
        if (level == 2 && org.org_level == BRIGADE) {
            if (valid_org(org.division_addr))
                gOrgTable[org.division_addr].times_fired += org.times_fired;
            if (valid_org(org.corps_addr))
                gOrgTable[org.corps_addr].times_fired += org.times_fired;
        } else if (level == 3 && org.org_level == ORG_REGIMENT) {
            if (valid_org(org.division_addr))
                gOrgTable[org.division_addr].times_fired += org.times_fired;
        }
    }
    for (int l = 0; l < gNumLeaders; l++) {
        const LeaderRecord &L = gLeaderTable[l];
        int k = L.leader_org_addr;
        if (!valid_org(k) || gOrgTable[k].leader_id != L.leader_id)
            continue;
        const OrgRecord &org = gOrgTable[k];
        int v = org.times_fired, count = -1;
        if (level == 2 && org.org_level == ORG_DIVISION && L.with_troops) {
            count = count_in_play(k, BRIGADE, false);
            debug_trace_int("gOrgTable[org_num].times_fired", org.times_fired);
        } else if (level == 2 && org.org_level == ORG_CORPS && org.hq_unit != NO_NOTHING) {
            count = count_in_play(k, BRIGADE, true);
        } else if (level == 3 && org.org_level == ORG_DIVISION && org.hq_unit != NO_NOTHING) {
            count = count_in_play(k, ORG_REGIMENT, false);
        }
        if (count == 0)
            v = 0;
        else if (count > 0)
            v = round_nearest((double)org.times_fired / count);
        int tries = v / 2 < 20 ? v / 2 : 20;
        grow_leader_ratings(l, tries);
    }
    for (int o = 0; o < gNumOrgs; o++) {
        int tf = gOrgTable[o].times_fired / 2;
        grow_org_experience(o, tf < 20 ? tf : 20);
        // The sums up the tree served the growth above; the field keeps its
        // range of 0 to 40, so that a save between battles reads back.
        if (gOrgTable[o].times_fired > 40)
            gOrgTable[o].times_fired = 40;
    }
}
