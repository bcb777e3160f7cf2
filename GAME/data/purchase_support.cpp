// The purchase screen's tables and formulas.
#include "data/purchase_support.h"

#include <cstdlib>

#include "data/battle_info.h"
#include "data/calendar.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "shell/rounding.h"
#include "shell/errors.h"
#include "shell/game_state.h"

// Works out availability, costs, lists and ratings from the organisation, weapon, leader and unit
// type tables. build_availability_table fills an allocated array that get_weapon_availability then
// reads, giving 0 until it exists. The list functions each reset their count and refill a fixed
// array with positions in gOrgTable, dropping without a report what does not fit. Costs and
// ratings are computed afresh on each call.
int *gWeaponAvailability;
int gCorpsList[MAX_CORPS_LIST];
int gNumCorpsList;
int gDivisionList[MAX_DIVISION_LIST];
int gNumDivisionList;
int gPurchaseOrgList[MAX_PURCHASE_ORGS];
int gNumPurchaseOrgs;

namespace {

bool valid_org(int o) { return gOrgTable && o >= 0 && o < gNumOrgs; }
bool valid_weapon(int w) { return gWeaponTable && w >= 0 && w < gNumWeapons; }
bool valid_leader(int l) { return gLeaderTable && l >= 0 && l < gNumLeaders; }

int commander_influence(const OrgRecord &o)
{
    return valid_leader(o.leader_addr) ? gLeaderTable[o.leader_addr].influence : 0;
}

// The result repeats the range test after the assertions, so a caller can still leave before it
// indexes gOrgTable with a bad position.
bool check_org(int o)
{
    if (o < 0)
        assert_failed(0, "org_num >= 0", __FILE_NAME__, __LINE__);
    if (o >= gNumOrgs)
        assert_failed(0, "org_num < gNumOrgs", __FILE_NAME__, __LINE__);
    return valid_org(o);
}

}  // namespace

int weapon_year_percentage(int weapon, int year)
{
    if (!valid_weapon(weapon))
        return 0;
    if (year < 0)
        year = 0;
    if (year >= NUM_AVAILABILITY_YEARS)
        year = NUM_AVAILABILITY_YEARS - 1;
    const WeaponRecord &w = gWeaponTable[weapon];
    // Year 0 has a field of its own, so later years sit one lower in the array: year 2 reads
    // availability[1].
    return year == 0 ? w.value_12 : w.availability[year - 1];
}

void build_availability_table(int)
{
    TurnDate date;
    turn_to_date(&date, CurrentTurn);
    int year = date.year;
    if (year < 0 || year >= NUM_AVAILABILITY_YEARS)
        assert_failed(0, "year>=0&&year<5", __FILE_NAME__, __LINE__);
    // At least one element is asked for, since calloc of size 0 may return null and would pass for
    // a failure here.
    int *counts = static_cast<int *>(calloc((size_t)(gNumUnitTypes > 0 ? gNumUnitTypes : 1), sizeof(int)));
    if (!counts) {
        fatal_error(0, "Unable to allocate num_units for Availability Table", "", 0);
        return;
    }
    for (int o = 0; o < gNumOrgs; o++) {
        const OrgRecord &org = gOrgTable[o];
        if (org.side == HumanSide && org.in_battle && org.unittype_index >= 0 && org.unittype_index < gNumUnitTypes)
            counts[org.unittype_index]++;
    }
    free(gWeaponAvailability);
    // Zeroed memory leaves 0 for the weapons skipped below.
    gWeaponAvailability = static_cast<int *>(calloc((size_t)(gNumWeapons > 0 ? gNumWeapons : 1), sizeof(int)));
    if (!gWeaponAvailability) {
        free(counts);
        fatal_error(0, "Unable to allocate Availability Table", "", 0);
        return;
    }
    for (int w = 0; w < gNumWeapons; w++) {
        const WeaponRecord &weapon = gWeaponTable[w];
        if (weapon.value_1 != HumanSide)
            continue;
        // counts goes by position in gUnitTypeTable but value_2 is matched against ids, so the id
        // is first turned into a position.
        int t = -1;
        for (int i = 0; i < gNumUnitTypes; i++)
            if (gUnitTypeTable[i].id == weapon.value_2) {
                t = i;
                break;
            }
        if (t < 0)
            continue;
        // With 7 organisations counted and 30 percent for the year, round_up gets 2.1.
        gWeaponAvailability[w] = round_up(counts[t] * weapon_year_percentage(w, year) * 0.01);
    }
    free(counts);
}

int get_weapon_availability(int weapon)
{
    if (!gWeaponAvailability || !valid_weapon(weapon))
        return 0;
    return gWeaponAvailability[weapon];
}

int weapon_purchase_cost(int weapon, int org)
{
    if (!valid_weapon(weapon) || !valid_org(org))
        return 0;
    const WeaponRecord &w = gWeaponTable[weapon];
    return gOrgTable[org].orig_men * w.full_supply * w.supply_cost;
}

int weapon_change_cost(int weapon, int org)
{
    if (!valid_org(org))
        return 0;
    const OrgRecord &o = gOrgTable[org];
    int own = valid_weapon(o.weapon_addr) ? gWeaponTable[o.weapon_addr].value_10 : 0;
    int other = valid_weapon(weapon) ? gWeaponTable[weapon].value_10 : 0;
    // Negative when the new weapon has the higher value_10: 5 against 8 with 100 men gives -300.
    return (own - other) * o.orig_men;
}

void list_side_orgs()
{
    gNumCorpsList = 0;
    for (int o = 0; o < gNumOrgs; o++)
        if (gOrgTable[o].side == HumanSide && gOrgTable[o].org_level == ORG_CORPS && gNumCorpsList < MAX_CORPS_LIST)
            gCorpsList[gNumCorpsList++] = o;
}

void list_child_orgs(int org)
{
    gNumDivisionList = 0;
    for (int o = 0; o < gNumOrgs; o++)
        if (gOrgTable[o].org_level == ORG_DIVISION && gOrgTable[o].corps_addr == org &&
            gNumDivisionList < MAX_DIVISION_LIST)
            gDivisionList[gNumDivisionList++] = o;
}

void list_orgs_for_purchase(int division, int filter)
{
    gNumPurchaseOrgs = 0;
    static const int kClass[5] = {0, 1, 5, 3, 7};
    for (int o = 0; o < gNumOrgs; o++) {
        const OrgRecord &org = gOrgTable[o];
        if (org.side != HumanSide || org.org_level != BRIGADE || !org.in_battle)
            continue;
        bool pass = true;
        // Filter 0 keeps the brigades of one division, 1 to 4 keep a unit class from kClass, and
        // other values keep every brigade that got this far.
        if (filter == 0) {
            pass = org.division_addr == division;
        } else if (filter >= 1 && filter <= 4) {
            int t = org.unittype_index;
            pass = t >= 0 && t < gNumUnitTypes && gUnitTypeTable[t].unit_class == kClass[filter];
        }
        if (pass && gNumPurchaseOrgs < MAX_PURCHASE_ORGS)
            gPurchaseOrgList[gNumPurchaseOrgs++] = o;
    }
}

int org_effective_strength(int org)
{
    if (!check_org(org))
        return 0;
    const OrgRecord &o = gOrgTable[org];
    // Health and organization each still count a quarter at 0. Health 60, organization 80 and 1000
    // men give 0.70 x 0.85 x 1000 = 595.
    double v = ((o.health + (100 - o.health) * 0.25) * 0.01) *
               ((o.organization + (100 - o.organization) * 0.25) * 0.01 * o.orig_men);
    int r = round_nearest(v);
    if (o.orig_men > 0 && r < 1)
        r = 1;
    return r;
}

double org_command_rating(int org)
{
    if (!valid_org(org))
        return 0;
    const OrgRecord &o = gOrgTable[org];
    return (commander_influence(o) + o.morale + o.quality + o.experience) * 0.01;
}

int org_weapon_strength(int org)
{
    if (!valid_org(org))
        return 0;
    int v = org_effective_strength(org);
    const OrgRecord &o = gOrgTable[org];
    int fire = 0;
    if (valid_weapon(o.weapon_addr)) {
        const WeaponRecord &w = gWeaponTable[o.weapon_addr];
        // A range above 1 leaves a ninth of the strength: 900 becomes 100, and fire 80 with a
        // rating of 2.5 then gives 100 x 0.8 x 2.5 x 0.01 = 2. Without a valid weapon fire stays
        // 0, and so does the product.
        if (w.range > 1)
            v = round_nearest(v * (1.0 / 9));
        fire = w.fire_value;
    }
    return round_nearest(((v * (fire * 0.01)) * org_command_rating(org)) * 0.01);
}

int org_rating_value(int org)
{
    if (gNumOrgs == 0)
        return 0;
    if (!check_org(org))
        return 1;
    const OrgRecord &o = gOrgTable[org];
    int effect = valid_weapon(o.weapon_addr) ? gWeaponTable[o.weapon_addr].morale_effect : 0;
    // The weights add up to 10, so the factor 0.1 makes a weighted mean: five values of 60 give
    // 60. The weapon's effect comes on top, and the limits below turn 60 + 45 into 99.
    int v = round_nearest((o.health * 2.5 + o.organization * 2.5 + commander_influence(o) * 1.5 + o.quality * 1.5 +
                           o.experience * 2.0) *
                          0.1) +
            effect;
    return v < 1 ? 1 : v > 99 ? 99 : v;
}
