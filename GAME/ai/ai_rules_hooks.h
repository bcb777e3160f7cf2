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
