// What the computer opponent offers the rules while it plans and plays.
#pragma once
#include "ai/ai_services.h"   // is_ai_turn, show_opponent_status_text,
                              // can_ai_unit_enter_hex, ai_adjust_board_move
#include "rules/move_area.h"  // gAiTrialUnit, gAiTrialMovePoints
