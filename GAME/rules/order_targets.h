// Start-up of the order bus and the number of order targets.
#pragma once

extern int order_target_count;

// Returns 1.
int init_order_bus();
