// The weapon purchase screen (phase 986): the human side's brigades
// re-armed between two campaign battles with the money the army brought
// out of the last one.
#pragma once
#include <cstdint>
#include <windows.h>

constexpr int PURCHASE_CARDS = 12;
constexpr int MAX_PURCHASE_WEAPONS = 400;
constexpr int NUM_PURCHASE_HOT_SPOTS = 30;
constexpr int NUM_WEAPON_PLATES = 63;

struct PurchaseHotSpot {
    int32_t command;
    int32_t x, y, w, h;
};
extern const PurchaseHotSpot kPurchaseHotSpots[];
extern const int kNumPurchaseHotSpots;

struct PurchaseState {
    int corps, division, brigade;           // organisation positions, -1 none
    int corps_pos, division_pos, brigade_pos;
    int page;                               // first weapon of the page (a multiple of 12)
    int filter;                             // 0 all, 1 infantry, 2 cavalry, 3 specialists, 4 artillery
    int weapon;                             // position in the weapon list, -1 none
    int brigade_details;
    int portrait_view[3];
    int last_slider[3];
    int closing;
    // The corps and division lists of the last choice made without a filter.
    int unfiltered_corps_pos, unfiltered_division_pos;
    // What the three sliders (corps, division, brigade) should show.
    int slider_value[3];
    int slider_max[3];
};
extern PurchaseState gPurchase;
extern int gPurchaseWeapons[MAX_PURCHASE_WEAPONS];   // weapon table positions
extern int gNumPurchaseWeapons;
extern int *gWeaponListPosition;                     // weapon -> list position, -1
extern uint8_t *bigWeapBuffer;

// ---- The screen's state, apart from its window -----------------------------
// The availability table, the weapon map, the first corps and the view
// switches, as the screen's opening sets them.
void open_weapon_purchase();
void close_weapon_purchase();
void purchase_choose_corps(int position);
void purchase_choose_division(int position);
void purchase_choose_brigade(int position);
// Arm filter commands 3 to 6 (arms 1, 2, 4, 3).
void purchase_arm_filter(int arm);
void build_purchase_weapon_list(int brigade);
// A weapon's availability for a brigade (0 unless of its type and side).
int purchase_availability(int weapon, int brigade);
// The army's money (the human side's captured-weapon tally).
int purchase_money();
// Buys the chosen weapon for the chosen brigade: 1 bought, 0 refused for
// money (the message shown), -1 nothing chosen.
int purchase_buy();
// The commander of level 0 corps, 1 division, 2 brigade may be dismissed.
int purchase_may_dismiss(int level);
// 1 dismissed (a new commander appointed), 0 refused (sound 4).
int purchase_dismiss(int level);
int purchase_org_of_level(int level);
// The brigade's highest organisation and health: the commander's
// organisation rating x (1 + orig_men / men) / 2 x 1.4, rounded, 1..99;
// without men left the ratio counts 1.
int purchase_brigade_maximum(int org);
// The brigade's men now, weighed by its organisation and health.
int purchase_effective_men(int org);
// The leader's value bar, 0 to 1000.
int commander_value_points(int leader);
int weapon_purchase_hotspot_active(int command);
// The message bar's hint id as the screen's state allows it (-1 none).
int purchase_hint_filter(int id);
// The command of the first hot spot that holds the point, or -1.
int purchase_hot_spot_at(int x, int y);
void purchase_command(HWND window, int command);
// The name plate of a weapon (its picture number), -1 without one.
int purchase_plate_of(int weapon);

LRESULT CALLBACK weapon_purchase_window_proc(HWND, UINT, WPARAM, LPARAM);
