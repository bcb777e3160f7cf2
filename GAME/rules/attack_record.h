// The record of the attack in progress: refilled at the start of every
// combat, read by the drivers, the formulas and the retreat rules.
#pragma once
#include <cstdint>

#include "board/combat_state.h"

struct AttackRecord {
    int32_t defender_num[2];    // -1: no defender, or a removed unit
    int32_t attacker_num[2];
    int32_t defender_state[2];  // morale results 0, 1, 2 (5 taken off the map)
    int32_t attacker_state[2];
    int32_t defender_losses[2];
    int32_t attacker_losses[2];
    int32_t defender_fp[2];
    int32_t attacker_fp[2];
    int32_t defender_hexnum;
    int32_t attacker_hexnum;
    int32_t num_defenders;
    int32_t num_attackers;
    int32_t defender_out[2];
    int32_t attacker_out[2];
};
static_assert(sizeof(AttackRecord) == 24 * 4, "the attack record is 24 words");

extern AttackRecord gAttack;

// The charge flag of the attack in progress is the one both battle models'
// charge accessor reports.
inline int &g_attack_is_charge = g_unit_charging;
