// Stand-ins until the rest and dig-in rules are built: the orders arrive
// and only the map is redrawn.
#include "rules/rest_dig_in.h"

#include "rules/order_bus.h"
#include "rules/order_executors.h"
#include "screens/map_view.h"

void execute_rest_order(const int *)
{
    order_executing = 1;
    request_map_redraw(1);
    order_executing = 0;
}

void execute_dig_in_order(const int *)
{
    order_executing = 1;
    request_map_redraw(1);
    order_executing = 0;
}
