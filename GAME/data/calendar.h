// The turn calendar: a date and time slot to a turn number and back.
#pragma once
#include "data/battle_info.h"

extern const int MonthLengths[12];

// Turn number of date when start is turn 1 (one slot before start is -1).
int date_to_turn(TurnDate start, TurnDate date);
// The date of a turn of the battle in play (gBattleInfo.first_date is turn 1).
TurnDate *turn_to_date(TurnDate *out, int turn);
// The date one time slot later.
TurnDate *next_turn_slot(TurnDate *out, TurnDate date);
// A turn-time table without a time slot makes every day empty: refuses it
// with a fatal report. 1 when the table is usable.
int check_turn_slots();
