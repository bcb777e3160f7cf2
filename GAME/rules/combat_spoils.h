// Spoils of war credited to the enemy of a unit.
#pragma once

// kind: 1 nothing, 2 men / 2, 3 men / 8, 4 amount; the weapons' capture value
// times that. With supply_flag the unit's supply is credited as well.
int credit_enemy_spoils(int unit, int amount, int supply_flag, int kind, int attacker);
