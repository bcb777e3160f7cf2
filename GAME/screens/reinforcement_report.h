// The reinforcements report (phase 989): the side's units due at a chosen
// turn, eighteen to a page.
#pragma once
#include <cstdint>
#include <windows.h>

constexpr int REINF_ROWS_PER_PAGE = 18;
// The board's 100 by 100 overview picture on the report (board battles).
constexpr int REINF_OVERVIEW_X = 512;
constexpr int REINF_OVERVIEW_Y = 120;
constexpr int REINF_OVERVIEW_SIZE = 100;

struct ReinfEntry {
    int32_t unit;
    int32_t arrival_turn;
    int32_t unittype_id;
};

extern int gReinfOffset;      // turns after CurrentTurn; kept between openings
extern int gReinfPageCommand; // -1 restart, 0 the same page
extern int gReinfFirstShown, gReinfLastShown, gReinfPage, gReinfMorePages;

// The units of side due at turn, sorted by unit type id; the count (at most
// room).
int collect_reinforcement_entries(int side, int turn, ReinfEntry *out, int room);
// The largest arrival turn - CurrentTurn among the side's due units (0 when
// none).
int latest_reinforcement_offset(int side);
void draw_reinforcement_report(uint8_t *buffer, int page_command, int side, int area);
LRESULT CALLBACK reinforcement_report_window_proc(HWND, UINT, WPARAM, LPARAM);
