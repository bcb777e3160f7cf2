// Stand-in until the board model's turn sequence lands: the end of the
// turn does nothing.
#include "board/board_turn.h"

void end_turn_board(int) {}
