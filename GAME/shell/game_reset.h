// Resets of the game's globals: once at module start-up and before a game.
#pragma once
#include <cstdint>

constexpr int NUM_TIME_OF_DAY_SLOTS = 29;
constexpr int TIME_KIND_DAWN = 0;
constexpr int TIME_KIND_DAY = 1;
constexpr int TIME_KIND_DUSK = 2;
constexpr int TIME_KIND_NIGHT = 3;

struct TimeOfDayRecord {
    int32_t minutes;
    char start[6];   // "hh:mm"
    char end[6];
    int32_t kind;    // TIME_KIND_*
};
extern TimeOfDayRecord gTimeOfDayTable[NUM_TIME_OF_DAY_SLOTS];

void build_time_of_day_table();
void reset_module_state();
void reset_game_state();
