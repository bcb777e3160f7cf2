// The names of the combat rules, as both models' rule switches log them.
#pragma once

// The step name for a rule id ("" for an id without a rule); the unit-value
// updates (16, 17) are named on the board model only.
const char *combat_rule_step_name(int rule, int board_model);
