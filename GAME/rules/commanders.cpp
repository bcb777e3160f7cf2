/*
 * Finds the two commanding headquarters of a unit through the org table, grades how near they are,
 * and mixes their leaders' ratings into the unit's own. The grades are stored in the unit records
 * by update_command_radius, and the blended views read them without measuring again, so it has to
 * run after units have moved or arrived. Blending works on copies of leader records, scaled by
 * health first and clamped to 1..99 last, so the leader table itself is left unchanged. NO_NOTHING
 * is the answer wherever a link in the chain is absent.
 */
#include "rules/commanders.h"

#include <cstring>

#include "board/combat_log.h"
#include "data/battle_info.h"
#include "data/unit_tables.h"
#include "rules/casualties.h"
#include "rules/hex_geometry.h"
#include "rules/rules_assert.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/sound.h"

// NO_NOTHING marks an absent link, so an index has to lie below it as well as inside the table.
static bool valid_org(int org)
{
    return gOrgTable && org >= 0 && org < gNumOrgs && org < NO_NOTHING;
}

static bool valid_unit(int unit)
{
    return gUnitDataTable && unit >= 0 && unit < gNumUnits;
}

static bool valid_leader(int leader)
{
    return gLeaderTable && leader >= 0 && leader < gNumLeaders;
}

// At battle level 2 both commanders are looked up one echelon higher: corps and division instead
// of division and brigade.
static bool brigade_scale()
{
    return gBattleInfo.level == 2;
}

// The hq_unit of the org the unit's own org names through the parent index.
static int commander_unit_through(int unit, bool senior)
{
    if (!valid_unit(unit))
        return NO_NOTHING;
    int own = gUnitDataTable[unit].org_addr;
    if (!valid_org(own))
        return NO_NOTHING;
    const OrgRecord &org = gOrgTable[own];
    int parent = senior ? (brigade_scale() ? org.corps_addr : org.division_addr)
                        : (brigade_scale() ? org.division_addr : org.brigade_addr);
    // An org that names itself as parent has nobody above it, so it counts as having no commander.
    if (parent < 0 || parent >= NO_NOTHING || parent == own || !valid_org(parent))
        return NO_NOTHING;
    // The HQ unit number is passed on as stored. Callers test it before using it as an index.
    return gOrgTable[parent].hq_unit;
}

int get_senior_commander_unit(int unit)
{
    return commander_unit_through(unit, true);
}

int get_immediate_commander_unit(int unit)
{
    return commander_unit_through(unit, false);
}

// Gives the org's id field, not the table index that the commander lookup follows, so the result
// must not be used to index gOrgTable.
int get_senior_commander_org_id(int unit)
{
    if (!valid_unit(unit) || !valid_org(gUnitDataTable[unit].org_addr))
        return NO_NOTHING;
    const OrgRecord &org = gOrgTable[gUnitDataTable[unit].org_addr];
    return brigade_scale() ? org.corps_id : org.division_id;
}

int get_immediate_commander_org_id(int unit)
{
    if (!valid_unit(unit) || !valid_org(gUnitDataTable[unit].org_addr))
        return NO_NOTHING;
    const OrgRecord &org = gOrgTable[gUnitDataTable[unit].org_addr];
    return brigade_scale() ? org.division_id : org.brigade_id;
}

void update_command_radius()
{
    for (int u = 0; u < gNumUnits; u++) {
        music_refill();
        UnitDataRecord &unit = gUnitDataTable[u];
        // Both levels are cleared before the tests, so a unit without a hex or without an HQ on
        // the map ends with 0 rather than last phase's grade.
        unit.senior_cmd_level = 0;
        unit.immediate_cmd_level = 0;
        // Units still to arrive have no hex to measure from.
        if (unit.arrival_turn > 0 || unit.hexnum < 0 || unit.hexnum > 9999)
            continue;
        int s = get_senior_commander_unit(u);
        if (s >= 0 && s < NO_NOTHING && valid_unit(s) && gUnitDataTable[s].arrival_turn <= 0) {
            // Up to 3 hexes gives senior level 1, 4 to 8 gives level 2, farther gives 0. The
            // immediate commander only counts up to 3. At a distance of 5 from both, a unit gets
            // senior 2 and immediate 0.
            int d = hex_distance(unit.hexnum, gUnitDataTable[s].hexnum);
            if (d >= 0 && d <= 3)
                unit.senior_cmd_level = 1;
            else if (d >= 4 && d <= 8)
                unit.senior_cmd_level = 2;
        }
        int i = get_immediate_commander_unit(u);
        if (i >= 0 && i < NO_NOTHING && valid_unit(i) && gUnitDataTable[i].arrival_turn <= 0) {
            int d = hex_distance(unit.hexnum, gUnitDataTable[i].hexnum);
            if (d >= 0 && d <= 3)
                unit.immediate_cmd_level = 1;
        }
    }
}

// Health 99 keeps the full rating, and each two points lost cost one percent. Rating 80 at health
// 49: (49 - 99) / 2 + 100 = 75, and 75 * 80 / 100 = 60. Division drops fractions, so health 98
// still gives the full rating.
int health_scaled_rating(int rating, int health)
{
    return ((health - 99) / 2 + 100) * rating / 100;
}

// Overwrites the record it is given, and a second call would scale it twice. Pass a copy, not an
// entry of gLeaderTable.
void scale_leader_ratings_by_health(LeaderRecord *leader)
{
    leader->influence = health_scaled_rating(leader->influence, leader->curr_health);
    leader->leader_org_rating = health_scaled_rating(leader->leader_org_rating, leader->curr_health);
    leader->loyalty = health_scaled_rating(leader->loyalty, leader->curr_health);
}

// An invalid leader yields a zeroed record, which the final clamp raises to ratings of 1.
static void copy_leader(LeaderRecord *out, int leader)
{
    if (valid_leader(leader))
        *out = gLeaderTable[leader];
    else
        memset(out, 0, sizeof *out);
}

// The leader of the org whose commander rides with the unit, or -1.
static int attached_leader(int unit)
{
    // The unit index is used unchecked, so callers must have passed it through valid_unit.
    const UnitDataRecord &u = gUnitDataTable[unit];
    if (u.attached_id == NO_NOTHING || !valid_org(u.attached_addr))
        return -1;
    int l = gOrgTable[u.attached_addr].leader_addr;
    return valid_leader(l) ? l : -1;
}

static int clamp_rating(int r)
{
    return r < 1 ? 1 : r > 99 ? 99 : r;
}

static void clamp_ratings(LeaderRecord *l)
{
    l->influence = clamp_rating(l->influence);
    l->leader_org_rating = clamp_rating(l->leader_org_rating);
    l->loyalty = clamp_rating(l->loyalty);
}

// The two blended views; displayed selects the panel's rules.
static void blended_ratings(LeaderRecord *buf, int unit, bool displayed)
{
    memset(buf, 0, sizeof *buf);
    if (!valid_unit(unit))
        return;
    const UnitDataRecord &u = gUnitDataTable[unit];
    copy_leader(buf, u.leader_addr);
    bool carries = false;
    int att = attached_leader(unit);
    // A commander riding with the unit replaces its own leader. The displayed view does this only
    // for the current player's side or for a leader already known, so the panel does not give away
    // an undiscovered one.
    if (att >= 0 && (!displayed || u.side == CurrentPlayer || gLeaderTable[att].known)) {
        copy_leader(buf, att);
        carries = true;
    }
    scale_leader_ratings_by_health(buf);
    bool beginner = GameOptions.play_level == 0;

    int s = get_senior_commander_unit(unit);
    // Level 1 moves the ratings half of the way to the senior leader's, level 2 a quarter: 40
    // against 80 becomes 60 or 50. Play level 0 skips both blends.
    if (u.senior_cmd_level >= 1 && !beginner && s < NO_NOTHING && valid_unit(s)) {
        LeaderRecord S;
        copy_leader(&S, gUnitDataTable[s].leader_addr);
        scale_leader_ratings_by_health(&S);
        int div = u.senior_cmd_level == 1 ? 2 : 4;
        // Loyalty and influence pass down only while the senior HQ is in formation 1; the org
        // rating passes down in any formation.
        if (gUnitDataTable[s].formation == 1) {
            buf->loyalty += (S.loyalty - buf->loyalty) / div;
            buf->influence += (S.influence - buf->influence) / div;
        }
        buf->leader_org_rating += (S.leader_org_rating - buf->leader_org_rating) / div;
    }

    int i = get_immediate_commander_unit(unit);
    // The HQ unit may carry no commander: then there is nobody to blend with.
    if (u.immediate_cmd_level >= 1 && !carries && !beginner && i < NO_NOTHING && valid_unit(i)) {
        int il = attached_leader(i);
        if (il >= 0) {
            LeaderRecord I;
            copy_leader(&I, il);
            scale_leader_ratings_by_health(&I);
            buf->loyalty += (I.loyalty - buf->loyalty) / 2;
            buf->leader_org_rating += (I.leader_org_rating - buf->leader_org_rating) / 2;
            buf->influence += (I.influence - buf->influence) / 2;
        }
    }
    clamp_ratings(buf);
}

// The view with full knowledge: an attached commander counts whether or not the current player
// knows of him.
LeaderRecord *get_effective_leader_ratings(int unit)
{
    static LeaderRecord buffer;
    blended_ratings(&buffer, unit, false);
    return &buffer;
}

LeaderRecord *get_displayed_leader_ratings(int unit)
{
    static LeaderRecord buffer;
    blended_ratings(&buffer, unit, true);
    return &buffer;
}

// The plain view: no health scaling and no blending, only the choice between own and attached
// leader and the clamp. An invalid unit gives an all-zero record.
LeaderRecord *get_unit_leader_record(int unit)
{
    static LeaderRecord buffer;
    memset(&buffer, 0, sizeof buffer);
    if (!valid_unit(unit))
        return &buffer;
    const UnitDataRecord &u = gUnitDataTable[unit];
    copy_leader(&buffer, u.leader_addr);
    int att = attached_leader(unit);
    if (att >= 0 && (u.side == CurrentPlayer || gLeaderTable[att].known))
        copy_leader(&buffer, att);
    clamp_ratings(&buffer);
    return &buffer;
}

// Asks only when the unit's leader has health below 61. Accepting the replacement lets the move go
// on; declining returns 0. A unit without a valid leader passes with 1.
int check_leader_levels(int unit, int)
{
    write_combat_log(LOG_COMBAT_FUNC_ENTER, "check_leader_levels  (1)");
    KAZ_ASSERT_TEXT(unit >= 0, "unit_num >= 0");
    KAZ_ASSERT_TEXT(unit < gNumUnits, "unit_num < gNumUnits");
    int rv = 1;
    if (valid_unit(unit) && valid_leader(gUnitDataTable[unit].leader_addr) &&
        gLeaderTable[gUnitDataTable[unit].leader_addr].curr_health < 61) {
        int answer = game_message(103, 3, 4, "NOTICE",
                                  "Sir, you are too wounded to move anywhere\nbut the hospital. Can I call up your "
                                  "replacement,\n to git the boys movin' again?");
        if (answer == 6) {
            find_new_leader_for_org(-1, unit);
            rv = 1;
        } else {
            rv = 0;
        }
    }
    write_combat_log(LOG_COMBAT_FUNC_LEAVE, "check_leader_levels  (1)  rv=%d", rv);
    return rv;
}
