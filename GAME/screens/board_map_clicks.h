// Clicks on the board map: the person at this machine, the modem peer's
// replayed clicks and the board computer opponent all come through here.
#pragma once

int left_click_in_hex_board();
int right_click_in_hex_board();
