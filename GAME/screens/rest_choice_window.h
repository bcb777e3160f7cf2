// What the end of a phase asks of the rest-choice screen: the resupply
// choice (1040 to 1044) for the units that rest.
#pragma once

int run_rest_choice_window(int a, int b, int c);
