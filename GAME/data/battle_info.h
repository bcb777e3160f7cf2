// The battle in play and its dates.
#pragma once
#include <cstdint>

struct TurnDate {
    int32_t month;       // 0 January .. 11 December
    int32_t day;         // 0 = first of the month
    int32_t year;        // 0 = 1861 .. 4 = 1865
    int32_t time_slot;   // row of the turn-time table
};

struct BattleInfo {
    char filename[20];
    char full_filename[50];
    char description[2000];
    char text[22];
    char *text_buffer;
    int32_t first_player;
    int32_t level;       // 2 brigade scale, 3 regiment scale
    int32_t f_historical;
    int32_t supply[2];
    int32_t morale[2];
    int32_t VP[2];
    TurnDate first_date;
    TurnDate last_date;
    char r_leader_name[40];
    char u_leader_name[40];
    int32_t r_leader_gfx_id;
    int32_t u_leader_gfx_id;
};

extern BattleInfo gBattleInfo;
