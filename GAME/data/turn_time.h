// The time slots of one day, from "turntime.txt".
#pragma once
#include <cstdint>

constexpr int MAX_TURN_SLOTS = 30;

struct TurnTimeRecord {
    char time_text[12];
    int32_t row;         // time slot number
    int32_t time_class;  // 1 = night
};

extern TurnTimeRecord gTurnTimeTable[MAX_TURN_SLOTS];
extern int gNumTurnSlots;

// Row count (at most MAX_TURN_SLOTS rows are kept), or -1 when the file
// cannot be opened.
int read_turn_time_table(TurnTimeRecord *table, const char *file_name);
