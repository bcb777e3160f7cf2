// The rear-attack test and the attacked-from marks of a defender.
#pragma once

// 0 normal, 1 attack from behind, 2 surprise attack.
int check_rear_attack(int defender, int from_hex, int to_hex, int melee);
