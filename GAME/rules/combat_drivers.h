// The combat drivers of the hex-world model: the assault and charge, the
// rear attack, adjacent fire and ranged fire, with the volley and the
// opening they share.
#pragma once

#include <cstdint>

constexpr int ATTACK_RANGED = 0;
constexpr int ATTACK_ADJACENT_FIRE = 1;
constexpr int ATTACK_ASSAULT = 2;
constexpr int ATTACK_CHARGE = 3;

int do_the_combat(int attacker, int attacker_hex, int attacked_hex, int kind);
int do_the_combat_rear_attack(int attacker, int attacker_hex, int attacked_hex, int kind);
int do_the_combat_adjacent_fire(int attacker, int attacker_hex, int attacked_hex);
int do_the_combat_ranged_fire(int attacker, int attacker_hex, int attacked_hex);
void move_unit_up_into_battle_hex(int attacker, int from_hex, int attacked_hex);
void show_defender_panel(int unit);

// Shared by the drivers.
// fp scaled by a morale result: 1 a quarter, 2 a sixth.
int scale_by_state(int fp, int state);
// One unit fires at another; returns the leader hit or 99999.
int combat_volley(int shooter, int target, int fp, int target_state, int no_cover, int leader_guard, int bonus,
                  int32_t *losses, int marker_hex, int event_to_shooter);
// The count of offences of a unit grows by n, at most 40.
void add_offences(int unit, int n);
