// The board model's end of the side's turn.
#pragma once

void end_turn_board(int unit);
