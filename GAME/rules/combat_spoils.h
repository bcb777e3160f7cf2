// Spoils of war credited to the enemy of a unit.
#pragma once

void credit_enemy_spoils(int unit, int supply, int weapons, int a, int b);
