// Least form of the menu refresh: the items keep their resource state.
#include "shell/menu_state.h"

void update_menu_items() {}
