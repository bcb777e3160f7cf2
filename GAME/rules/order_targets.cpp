/*
 * Start-up deletes the local player's numbered log file, then empties the order ring.
 */
#include "rules/order_targets.h"

#include <cstdio>

#include "rules/order_bus.h"

int order_target_count = 1;

int init_order_bus()
{
    char name[32];
    snprintf(name, sizeof name, "log%d.txt", local_player_number);
    remove(name);
    reset_order_ring();
    return 1;
}
