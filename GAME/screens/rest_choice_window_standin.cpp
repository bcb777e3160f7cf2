// Stand-in until the rest-choice screen is built: the units rest without
// resupply ("No Supply").
#include "screens/rest_choice_window.h"

int run_rest_choice_window(int, int, int) { return 1044; }
