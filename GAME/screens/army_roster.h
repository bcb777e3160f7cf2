// The army roster of a board campaign (phase 985): the human side's units
// of one arm, six to a page, with the dismissal of their leaders.
#pragma once
#include <windows.h>

constexpr int ROSTER_PAGE = 6;

struct RosterState {
    int arm;        // 0 infantry, 1 cavalry, 2 artillery, 3 specialists
    int first;      // first list position of the page
    int selected;   // board unit, -1 none
    int detailed;   // unit and leader boxes in their detailed form
};
extern RosterState gRoster;

// The human side's units of the arm (not destroyed), in table order; the
// count.
int roster_units(int arm, int *out, int room);
// Chooses the arm: 0, or -1 when the side has no units of it (the message
// shown, nothing changed).
int roster_choose_arm(int arm);
void roster_page(int step);
// A click on slot 0 to 5 of the page.
void roster_click_slot(int slot);
// 1 dismissed and replaced, 0 refused or declined.
int roster_dismiss_leader();
void roster_reset();

LRESULT CALLBACK army_roster_window_proc(HWND, UINT, WPARAM, LPARAM);
