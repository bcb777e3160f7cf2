// The weapon purchase screen's choices, lists and purchases.
#include "screens/weapon_purchase.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "data/battle_stats.h"
#include "data/between_battles.h"
#include "data/purchase_support.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "rules/leader_replacement.h"
#include "shell/game_messages.h"
#include "shell/game_state.h"
#include "shell/message_texts.h"
#include "shell/rounding.h"
#include "shell/sound.h"

// Choices run downwards: choosing a corps chooses its first division, that its first brigade, and
// the brigade rebuilds the weapon list and sets weapon and page. With a filter on it runs the
// other way, and the brigade sets corps and division.
PurchaseState gPurchase;
// The weapons offered to the chosen brigade. PurchaseState's weapon and page are positions in this
// list, so they must be set again whenever it is rebuilt.
int gPurchaseWeapons[MAX_PURCHASE_WEAPONS];
int gNumPurchaseWeapons;
// Has one entry for each weapon while the screen is open and is null otherwise, so its users test
// it first.
int *gWeaponListPosition;

// Commands 18 to 29 are the cards and follow the grid of draw_cards: slot 4 is at 24 + 204, 18 +
// 85, which is command 22 at 228, 103.
const PurchaseHotSpot kPurchaseHotSpots[] = {
    {0, 600, 441, 34, 17},  {1, 5, 345, 35, 22},    {2, 600, 345, 35, 22},  {3, 82, 345, 26, 22},
    {4, 109, 345, 26, 22},  {5, 136, 345, 26, 22},  {6, 163, 345, 26, 22},  {7, 21, 440, 57, 18},
    {8, 121, 440, 57, 18},  {9, 221, 440, 57, 18},  {10, 509, 367, 62, 58}, {11, 292, 367, 143, 59},
    {18, 24, 18, 180, 67},  {19, 228, 18, 180, 67}, {20, 432, 18, 180, 67}, {21, 24, 103, 180, 67},
    {22, 228, 103, 180, 67}, {23, 432, 103, 180, 67}, {24, 24, 188, 180, 67}, {25, 228, 188, 180, 67},
    {26, 432, 188, 180, 67}, {27, 24, 273, 180, 67}, {28, 228, 273, 180, 67}, {29, 432, 273, 180, 67},
    {30, 21, 369, 69, 57},  {31, 121, 369, 69, 57}, {32, 221, 369, 69, 57},
};
const int kNumPurchaseHotSpots = sizeof kPurchaseHotSpots / sizeof kPurchaseHotSpots[0];
static_assert(sizeof kPurchaseHotSpots / sizeof kPurchaseHotSpots[0] <= NUM_PURCHASE_HOT_SPOTS,
              "the table holds 30 hot spots");

// These three checks also refuse -1, the mark for none, and a table that is not loaded.
static bool valid_org(int o) { return gOrgTable && o >= 0 && o < gNumOrgs; }
static bool valid_weapon(int w) { return gWeaponTable && w >= 0 && w < gNumWeapons; }
static bool valid_leader(int l) { return gLeaderTable && l >= 0 && l < gNumLeaders; }

int purchase_money() { return gBattleStats.weapons_captured[HumanSide == 1 ? 1 : 0]; }

// Writes the same tally that purchase_money reads, so both must pick the side's entry alike.
static void set_money(int value) { gBattleStats.weapons_captured[HumanSide == 1 ? 1 : 0] = value; }

int purchase_availability(int weapon, int brigade)
{
    if (!valid_weapon(weapon) || !valid_org(brigade))
        return 0;
    const WeaponRecord &w = gWeaponTable[weapon];
    const OrgRecord &o = gOrgTable[brigade];
    if (w.value_2 != o.unittype_id || w.value_1 != o.side)
        return 0;
    return get_weapon_availability(weapon);
}

void build_purchase_weapon_list(int brigade)
{
    gNumPurchaseWeapons = 0;
    // Wipes the whole map, as entries from the last brigade would point into a list that no longer
    // exists.
    if (gWeaponListPosition)
        for (int w = 0; w < gNumWeapons; w++)
            gWeaponListPosition[w] = -1;
    if (!valid_org(brigade))
        return;
    int own = gOrgTable[brigade].weapon_addr;
    for (int w = 0; w < gNumWeapons && gNumPurchaseWeapons < MAX_PURCHASE_WEAPONS; w++) {
        // The brigade's own weapon is listed even when none is available, so that
        // purchase_choose_brigade can find it and select it.
        if (w != own && purchase_availability(w, brigade) <= 0)
            continue;
        if (gWeaponListPosition)
            gWeaponListPosition[w] = gNumPurchaseWeapons;
        gPurchaseWeapons[gNumPurchaseWeapons++] = w;
    }
}

// Brings a position into 0 to n - 1: with five entries 7 becomes 4. An empty list also gives 0,
// which is no valid entry, so callers deal with empty lists before.
static int clamp_position(int p, int n)
{
    if (p >= n)
        p = n - 1;
    return p < 0 ? 0 : p;
}

// The last step of the chain. It reads gPurchaseOrgList, which the caller must have filled for the
// present division or filter.
void purchase_choose_brigade(int p)
{
    PurchaseState &s = gPurchase;
    if (gNumPurchaseOrgs <= 0) {
        s.brigade = -1;
        s.brigade_pos = 0;
        gNumPurchaseWeapons = 0;
        s.weapon = -1;
        s.slider_max[2] = 0;
        return;
    }
    p = clamp_position(p, gNumPurchaseOrgs);
    s.brigade_pos = p;
    s.brigade = gPurchaseOrgList[p];
    build_purchase_weapon_list(s.brigade);
    int own = gOrgTable[s.brigade].weapon_addr;
    s.weapon = -1;
    // The brigade's own weapon becomes the chosen one, so the screen starts from what the brigade
    // has.
    for (int i = 0; i < gNumPurchaseWeapons; i++)
        if (gPurchaseWeapons[i] == own)
            s.weapon = i;
    // Opens the page that holds the chosen weapon: position 29 gives 29 / 12 * 12 = 24.
    s.page = s.weapon > 0 ? s.weapon / PURCHASE_CARDS * PURCHASE_CARDS : 0;
    if (s.filter) {
        // An army without corps (or divisions) leaves them unchosen.
        s.corps = valid_org(gOrgTable[s.brigade].corps_addr) ? gOrgTable[s.brigade].corps_addr : -1;
        s.division = valid_org(gOrgTable[s.brigade].division_addr) ? gOrgTable[s.brigade].division_addr : -1;
        s.slider_max[0] = s.slider_max[1] = 0;
    }
    s.slider_max[2] = gNumPurchaseOrgs - 1;
    s.slider_value[2] = p;
}

// Reads gDivisionList, so the divisions of the chosen corps must be listed first. An empty list
// leaves division, brigade and weapon unchosen.
void purchase_choose_division(int p)
{
    PurchaseState &s = gPurchase;
    if (gNumDivisionList <= 0) {
        s.division = -1;
        s.brigade = -1;
        s.weapon = -1;
        gNumPurchaseWeapons = 0;
        s.slider_max[1] = 0;
        s.slider_max[2] = 0;
        return;
    }
    p = clamp_position(p, gNumDivisionList);
    s.division_pos = p;
    s.division = gDivisionList[p];
    // Remembered so that purchase_arm_filter can put the slider back when the filter is taken off.
    if (!s.filter)
        s.unfiltered_division_pos = p;
    // With a filter on, -1 is passed in place of the division, so the list is not tied to it.
    list_orgs_for_purchase(s.filter ? -1 : s.division, s.filter);
    purchase_choose_brigade(0);
    s.slider_value[2] = 0;
    s.slider_max[1] = s.filter ? 0 : gNumDivisionList - 1;
    s.slider_value[1] = p;
}

void purchase_choose_corps(int p)
{
    PurchaseState &s = gPurchase;
    list_side_orgs();
    if (gNumCorpsList <= 0) {
        s.corps = s.division = s.brigade = -1;
        s.weapon = -1;
        gNumPurchaseWeapons = 0;
        s.slider_max[0] = s.slider_max[1] = s.slider_max[2] = 0;
        return;
    }
    p = clamp_position(p, gNumCorpsList);
    s.corps_pos = p;
    s.corps = gCorpsList[p];
    if (!s.filter)
        s.unfiltered_corps_pos = p;
    // Must come before the division is chosen, which takes the first entry of the list made here.
    list_child_orgs(s.corps);
    purchase_choose_division(0);
    s.slider_max[0] = s.filter ? 0 : gNumCorpsList - 1;
    s.slider_value[0] = p;
}

// Choosing an arm lists its brigades and selects the first; choosing the active arm again takes
// the filter off.
void purchase_arm_filter(int arm)
{
    PurchaseState &s = gPurchase;
    play_sound_effect(3, 1);
    if (s.filter != arm) {
        s.filter = arm;
        list_orgs_for_purchase(-1, arm);
        purchase_choose_brigade(0);
        s.slider_value[2] = 0;
        s.slider_max[0] = s.slider_max[1] = 0;
    } else {
        s.filter = 0;
        // The corps and division sliders as the last unfiltered choice left
        // them; the brigades stay until the next slider choice.
        list_side_orgs();
        s.slider_max[0] = gNumCorpsList > 0 ? gNumCorpsList - 1 : 0;
        s.slider_value[0] = s.unfiltered_corps_pos;
        if (gNumCorpsList > 0) {
            list_child_orgs(gCorpsList[clamp_position(s.unfiltered_corps_pos, gNumCorpsList)]);
            s.slider_max[1] = gNumDivisionList > 0 ? gNumDivisionList - 1 : 0;
        } else {
            s.slider_max[1] = 0;
        }
        s.slider_value[1] = s.unfiltered_division_pos;
        // The sliders are being put back, not moved by the player, so check_sliders must not take
        // the difference for a choice.
        s.last_slider[0] = s.slider_value[0];
        s.last_slider[1] = s.slider_value[1];
    }
    // After purchase_choose_brigade, which may have turned to the page of the brigade's own
    // weapon: a filter change starts on the first page.
    s.page = 0;
}

void open_weapon_purchase()
{
    build_availability_table(HumanSide);
    free(gWeaponListPosition);
    // At least one entry, so the request is never for zero bytes.
    gWeaponListPosition = static_cast<int *>(calloc((size_t)(gNumWeapons > 0 ? gNumWeapons : 1), sizeof(int)));
    // Must come before the first choice, because purchase_choose_corps reads the filter.
    memset(&gPurchase, 0, sizeof gPurchase);
    gPurchase.corps = gPurchase.division = gPurchase.brigade = -1;
    purchase_choose_corps(0);
    build_purchase_weapon_list(gPurchase.brigade);
    gPurchase.page = 0;
    gPurchase.filter = 0;
    // Replaces the choice of the brigade's own weapon with the first in the list, to match the
    // first page set above.
    gPurchase.weapon = gNumPurchaseWeapons > 0 ? 0 : -1;
    for (int i = 0; i < 3; i++) {
        gPurchase.portrait_view[i] = 1;
        gPurchase.last_slider[i] = -17;
    }
    gPurchase.brigade_details = 0;
    gPurchase.closing = 0;
}

void close_weapon_purchase()
{
    free(gWeaponListPosition);
    gWeaponListPosition = nullptr;
}

// Exchanges the chosen brigade's weapon and settles the money and stocks. The weapon list is not
// rebuilt, so s.weapon keeps naming the same entry, which draw_cards now finds to be the brigade's
// own.
int purchase_buy()
{
    PurchaseState &s = gPurchase;
    if (!valid_org(s.brigade) || s.weapon < 0 || s.weapon >= gNumPurchaseWeapons)
        return -1;
    int chosen = gPurchaseWeapons[s.weapon];
    int c = weapon_change_cost(chosen, s.brigade);
    // The change is negative when the new weapon costs more. With 500 in hand a change of -500 is
    // accepted and leaves 0, while -620 is refused.
    if (purchase_money() + c < 0) {
        show_msg_box(TopLevelWindow, message_text(220), "", 0);
        return 0;
    }
    set_money(purchase_money() + c);
    OrgRecord &o = gOrgTable[s.brigade];
    // Kept before the record is overwritten, because the old weapon goes back into stock below.
    // Buying the weapon already held raises and lowers the same count, leaving it unchanged.
    int former = o.weapon_addr;
    o.weapon_addr = chosen;
    o.weapon_id = gWeaponTable[chosen].id;
    if (gWeaponAvailability) {
        if (valid_weapon(former))
            gWeaponAvailability[former]++;
        gWeaponAvailability[chosen]--;
    }
    return 1;
}

int purchase_org_of_level(int level)
{
    switch (level) {
    case 0: return gPurchase.corps;
    case 1: return gPurchase.division;
    case 2: return gPurchase.brigade;
    default: return -1;
    }
}

// Refuses a level with nothing chosen and an organisation already marked, so a post changes hands
// at most once while its mark stands.
int purchase_may_dismiss(int level)
{
    int o = purchase_org_of_level(level);
    return valid_org(o) && gOrgDeltas && o < NUM_ORG_DELTAS && !gOrgDeltas[o].purchase_mark;
}

int purchase_dismiss(int level)
{
    if (!purchase_may_dismiss(level)) {
        play_sound_effect(4, 1);
        return 0;
    }
    int o = purchase_org_of_level(level);
    find_new_leader_for_org(o, -1);
    // The mark blocks a second dismissal and makes draw_commander hide the new leader's ratings.
    gOrgDeltas[o].purchase_mark = 1;
    return 1;
}

int purchase_brigade_maximum(int org)
{
    if (!valid_org(org))
        return 1;
    const OrgRecord &o = gOrgTable[org];
    int rating = valid_leader(o.leader_addr) ? gLeaderTable[o.leader_addr].leader_org_rating : 0;
    // Full strength over men now; a brigade without men left counts 1.
    double ratio = o.men > 0 ? (double)o.orig_men / o.men : 1.0;
    // A rating of 40 with 200 men left of 400 has a ratio of 2: 40 * 3 / 2 * 1.4 = 84. Without a
    // valid leader the rating is 0 and the result is held at 1.
    int v = (int)lround(rating * (1 + ratio) / 2 * 1.4);
    return v < 1 ? 1 : v > 99 ? 99 : v;
}

int purchase_effective_men(int org)
{
    if (!valid_org(org))
        return 0;
    const OrgRecord &o = gOrgTable[org];
    // The men now, as the unit panels count them; never more than the
    // brigade's full strength.
    int men = o.men < o.orig_men ? o.men : o.orig_men;
    if (men < 0)
        men = 0;
    // Each rating counts from a quarter at 0 to the whole at 100. With 400 men, organisation 60
    // gives 0.7 and health 80 gives 0.85, so 238 men count.
    double v = men * ((o.organization + (100 - o.organization) * 0.25) / 100) *
               ((o.health + (100 - o.health) * 0.25) / 100);
    int r = round_nearest(v);
    // A brigade with men left never rounds down to none.
    return men > 0 && r < 1 ? 1 : r;
}

int commander_value_points(int leader)
{
    if (!valid_leader(leader))
        return 0;
    const LeaderRecord &l = gLeaderTable[leader];
    // Organisation rating and loyalty weigh three tenths each and influence four, scaled by health
    // out of 99. Ratings of 60, 75 and 50 at health 99 give 60.5; the fraction is dropped before
    // the multiplication, so the result is 600.
    double v = ((l.leader_org_rating + l.loyalty) * 3 + l.influence * 4) * 0.1 * l.curr_health / 99;
    int points = (int)v * 10;
    return points < 0 ? 0 : points > 1000 ? 1000 : points;
}

// Tells whether a command has something to act on now. Commands not named here, such as Done, the
// arm filters and buying, count as active at any time.
int weapon_purchase_hotspot_active(int command)
{
    const PurchaseState &s = gPurchase;
    switch (command) {
    case 1: return s.page > 0;
    case 2: return s.page + PURCHASE_CARDS < gNumPurchaseWeapons;
    case 7: case 8: case 9: return purchase_may_dismiss(command - 7);
    case 11: case 32: return s.brigade >= 0;
    case 30: return s.corps >= 0;
    case 31: return s.division >= 0;
    default:
        if (command >= 18 && command <= 29)
            return s.brigade >= 0 && s.page + command - 18 < gNumPurchaseWeapons;
        return 1;
    }
}

int purchase_hot_spot_at(int x, int y)
{
    for (int i = 0; i < kNumPurchaseHotSpots; i++) {
        const PurchaseHotSpot &h = kPurchaseHotSpots[i];
        // The right and bottom edges lie outside, so spots that touch do not share a pixel.
        if (x >= h.x && x < h.x + h.w && y >= h.y && y < h.y + h.h)
            return h.command;
    }
    return -1;
}

int purchase_hint_filter(int id)
{
    const PurchaseState &s = gPurchase;
    bool all_chosen = s.weapon >= 0 && s.brigade >= 0 && s.corps >= 0 && s.division >= 0;
    // Twelve ids, one for each card slot: on the page that starts at 12, id 3268 stands for list
    // position 14 and is dropped if the list is shorter.
    if (id >= 3266 && id <= 3277)
        return s.brigade >= 0 && s.page + id - 3266 < gNumPurchaseWeapons ? id : -1;
    if (id >= 3279 && id <= 3281)
        return all_chosen && purchase_may_dismiss(id - 3279) ? id : -1;
    // These hints need the pictorial brigade view, and all three commanders must still be open to
    // dismissal.
    if ((id >= 1024 && id <= 1027) || (id >= 1032 && id <= 1034))
        return all_chosen && !s.brigade_details && purchase_may_dismiss(0) && purchase_may_dismiss(1) &&
                       purchase_may_dismiss(2)
                   ? id
                   : -1;
    switch (id) {
    case 2051: return s.page > 0 ? id : -1;
    case 2050: return s.page + PURCHASE_CARDS < gNumPurchaseWeapons ? id : -1;
    case 3260: return s.corps >= 0 && s.division >= 0 && s.brigade >= 0 ? id : -1;
    case 3261: return s.division >= 0 && s.brigade >= 0 ? id : -1;
    case 3262: return s.brigade >= 0 ? id : -1;
    // The active filter's button takes the filter off again.
    case 2071: return s.filter == 1 ? 3278 : id;
    case 2073: return s.filter == 2 ? 3278 : id;
    case 2072: return s.filter == 4 ? 3278 : id;
    case 2074: return s.filter == 3 ? 3278 : id;
    default: return id;
    }
}
