// What the computer opponent offers the rules while it plans and plays.
#pragma once

// 1 while the computer plays the side to move.
int is_ai_turn();
void show_opponent_status_text(const char *text);
int can_ai_unit_enter_hex(int unit, int hex);
// Movement points saved for a trial plan: the unit and its points, or -1.
extern int gAiTrialUnit;
extern int gAiTrialMovePoints;
