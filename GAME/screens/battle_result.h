// The battle result (phase 983) and the casualty report (phase 988), and
// the victory level of a battle.
#pragma once
#include <cstdint>
#include <windows.h>

LRESULT CALLBACK battle_result_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK casualty_report_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// 1 major Confederate victory .. 5 major Union victory, from the victory
// points and an early end; also adjusts the captured-weapon tallies and the
// campaign totals (called once when the result screen opens).
int compute_battle_victory_level();
// The level as the human side sees it ("" for a draw or another value).
const char *victory_level_name(int level);
// Level 0: the casualty report's form (no music, no result line).
void draw_battle_statistics(uint8_t *buffer, int level);
// The victory-point value of the hexes that side holds.
int controlled_vp_value(int side);
// The last turn of the battle in play (its last date counted from its first).
int battle_last_turn();

// The second click's campaign step: the next battle and the phase after
// the result (984 or 987).
void step_campaign_after_result();

extern int gResultLevel;            // kept from WM_CREATE
extern int gResultStatisticsShown;
