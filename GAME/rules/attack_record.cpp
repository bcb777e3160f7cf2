/*
 * Defines the one shared attack record, its unit slots empty at -1.
 */
#include "rules/attack_record.h"

AttackRecord gAttack = {{-1, -1}, {-1, -1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
                        99999, 99999, 0, 0, {0, 0}, {0, 0}};
