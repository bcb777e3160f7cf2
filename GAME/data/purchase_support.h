// What the weapon purchase screen computes on the campaign tables: the
// weapon availability of the year, the two cost formulas, the lists of
// organisations it shows and the strength and rating of an organisation.
#pragma once

constexpr int MAX_CORPS_LIST = 100;
constexpr int MAX_DIVISION_LIST = 100;
constexpr int MAX_PURCHASE_ORGS = 500;
constexpr int NUM_AVAILABILITY_YEARS = 5;

extern int *gWeaponAvailability;
extern int gCorpsList[MAX_CORPS_LIST];
extern int gNumCorpsList;
extern int gDivisionList[MAX_DIVISION_LIST];
extern int gNumDivisionList;
extern int gPurchaseOrgList[MAX_PURCHASE_ORGS];
extern int gNumPurchaseOrgs;

// Builds gWeaponAvailability for HumanSide (the argument is not read). A
// year index outside 0 to 4 is the assertion "year>=0&&year<5" and is then
// taken as the nearest of them.
void build_availability_table(int side);
// The entry for a weapon position; 0 outside the table.
int get_weapon_availability(int weapon);
// The availability percentage of a weapon for year index 0 to 4 (clamped).
int weapon_year_percentage(int weapon, int year);
int weapon_purchase_cost(int weapon, int org);
// (value_10 of the organisation's weapon - value_10 of weapon) x orig_men;
// a weapon position that links nowhere counts 0.
int weapon_change_cost(int weapon, int org);
void list_side_orgs();
void list_child_orgs(int org);
void list_orgs_for_purchase(int division, int filter);
int org_effective_strength(int org);
double org_command_rating(int org);
int org_weapon_strength(int org);
int org_rating_value(int org);
