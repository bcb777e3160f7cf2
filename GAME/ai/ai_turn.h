// The computer opponent's frame: who moves, the planning at the start of a
// computer phase, one order per idle step, and the movement-point trial.
#pragma once
#include "ai/ai_message_choice.h"
#include "ai/ai_rules_hooks.h"
#include "ai/ai_turn_start.h"

struct AiOrderRecord;

// Movement points saved before a trial (-1 nothing saved).
inline int &ai_saved_movement = gAiTrialMovePoints;
extern int ai_ending_turn;
extern int ai_last_refusal_code;
// Raised by every hex-world or board set-up; lets callers see a new plan.
extern int ai_setup_count;

// start_ai_turn and end_ai_turn (ai_services.h): when the computer plays the
// phase, the hex-world plan is made by its next step (setup_ai_turn), the
// board plan at once.

// One step of the computer opponent (nothing unless it plays the side to
// move). Returns 0 when AutoPlay is clear, else 1.
int do_ai_turn();
int ai_may_act();
void setup_ai_turn();
int ai_do_one_order();
// free_ai_groups: ai_services.h.
// The next step plans afresh (a new game, a loaded one).
void ai_forget_plan();

void save_ai_unit_movement(int unit);
void restore_ai_unit_movement(int unit);
// get_ai_message_box_choice (ai_message_choice.h): the computer's answer.
