// Least form: board clicks are not handled yet.
#include "screens/board_map_clicks.h"

int left_click_in_hex_board() { return 0; }
int right_click_in_hex_board() { return 0; }
