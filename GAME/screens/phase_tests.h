// Small questions about the phase and the game type that the rules ask.
#pragma once
#include "screens/screen_services.h"   // is_editor_or_campaign_game

// 1 when CurrentPhase is 930 or 931.
int is_phase_930_931();
// The end of a move made outside phases 928 and 929: nothing to do.
void end_of_move_stub();
