// Small questions about the phase and the game type that the rules ask.
#pragma once

// 1 when CurrentPhase is 930 or 931.
int is_phase_930_931();
// 1 when GameType is 3 or 10 to 15.
int is_editor_or_campaign_game();
// The end of a move made outside phases 928 and 929: nothing to do.
void end_of_move_stub();
