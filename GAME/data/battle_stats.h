// The ten per-side tallies of a battle, kept in saved games.
#pragma once
#include <cstdint>

struct BattleStats {
    int32_t men_killed[2];
    int32_t men_wounded[2];
    int32_t ldrs_killed[2];
    int32_t ldrs_wounded[2];
    int32_t men_deserted[2];
    int32_t men_surrendered[2];
    int32_t supply_captured[2];
    int32_t weapons_captured[2];
    int32_t victory_pts[2];
    int32_t pts_from_VPs[2];
};
static_assert(sizeof(BattleStats) == 20 * 4, "ten pairs of 32-bit tallies");

extern BattleStats gBattleStats;
