#include "rules/combat_spoils.h"

// Stand-in until the combat rules are built: nothing is credited.
void credit_enemy_spoils(int, int, int, int, int) {}
