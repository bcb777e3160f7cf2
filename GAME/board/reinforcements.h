// Board reinforcements: units due on a turn enter a free hex of their area;
// the edge areas are also where fleeing units run to.
#pragma once

constexpr int ARRIVAL_TEXT_SIZE = 2048;

// Mode 1 at the start of the side's half-turn, 0 at its end (a unit that
// cannot enter then is due one turn later). Always 1.
int bring_in_reinforcements_board(int side, int turn, int mode);
int find_due_reinforcement(int side, int turn);
// 1 with the first enterable hex of the area; else the code of the last hex
// tried (0 for an area without hexes) and hex -1.
int find_free_entry_hex(int area_id, int unit, int *hex);
int find_reinf_area_index(int area_id);
// The arrival sentence of the unit, into dbfr.
void format_arrival_text(int unit);
int is_unit_in_reinf_area(int unit, int side);
int find_nearest_reinf_area(int unit);
int is_edge_hex_board(int hexnum);
