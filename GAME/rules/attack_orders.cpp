// Stand-in until attack initiation and the combat drivers are built: an
// attack order runs no combat.
#include "rules/order_bus.h"
#include "rules/order_executors.h"

void execute_attack_order(const int *)
{
    order_executing = 1;
    attack_executing = 1;
    attack_executing = 0;
    order_executing = 0;
}
