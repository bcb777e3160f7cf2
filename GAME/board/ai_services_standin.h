// Stand-in: what the board turn sequence asks of the computer opponent
// beyond start_ai_turn, until the computer opponent offers it.
#pragma once

// The end of the computer's half-turn on the board.
void end_ai_turn();
