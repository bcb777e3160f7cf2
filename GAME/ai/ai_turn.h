// The computer opponent's steps.
#pragma once

// One step of the computer opponent (nothing unless it plays the side to
// move).
int do_ai_turn();
void free_ai_groups();
