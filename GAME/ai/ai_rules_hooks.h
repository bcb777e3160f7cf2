// What the computer opponent offers the rules while it plans and plays.
#pragma once

// 1 while the computer (or the peer) plays the side to move.
int is_ai_turn();
// The message bar shows the text, or MessageText[number].
void show_opponent_status_text(const char *text);
void show_opponent_status_text(int number);
// 0 for no hex or a move cost below 1; else the stacking test.
int can_ai_unit_enter_hex(int unit, int hex);
// Movement points saved for a trial plan: the unit and its points, or -1.
extern int gAiTrialUnit;
extern int gAiTrialMovePoints;
// The computer's adjustments of a board move once its path is known: the
// trial points written back, the path cut to what the points pay for, and
// an attack that no longer ends next to its target dropped ("Modified Ending
// Hex", "Attack was cancelled"). Returns the attack flag.
int ai_adjust_board_move(int unit, int attack, int *count, int *path);
