// The combat log "logs\combat.log": every combat step and formula of both
// battle models traces itself here, with headers indented by nesting depth.
#pragma once
#include "shell/back_log.h"

// Line kinds (negative: the text without its header; the depth still moves).
constexpr int LOG_COMBAT_NEW_GAME = 1;
constexpr int LOG_COMBAT_GAME_ENDED = 2;
constexpr int LOG_COMBAT_NOT_IMPLEMENTED = 3;
constexpr int LOG_COMBAT_STEP_START = 100;     // depth +1 after
constexpr int LOG_COMBAT_STEP_END = 101;       // depth -1 before
constexpr int LOG_COMBAT_FORMULA = 102;
constexpr int LOG_COMBAT_CHECK = 103;
constexpr int LOG_COMBAT_START = 104;          // depth +1 before
constexpr int LOG_COMBAT_FINISHED = 105;       // depth -1 after
constexpr int LOG_COMBAT_FUNC_ENTER = 106;     // depth +1 before, +1 after
constexpr int LOG_COMBAT_FUNC_LEAVE = 107;     // depth -1 before, -1 after
constexpr int LOG_COMBAT_FORMULA_VAR = 108;
constexpr int LOG_COMBAT_FORMULA_START = 109;  // depth +1 after
constexpr int LOG_COMBAT_FORMULA_END = 110;    // depth -1 before
constexpr int LOG_COMBAT_INFO = 111;

extern int combat_log_depth;       // never reset; may go negative
extern BackLog combat_back_log;    // combat_back_log.current_str is the ring index

// Records one line while command_line_no_combat_log is 1; kind 2 also
// appends the back log to "logs\combat.log". Returns 0.
int write_combat_log(int kind, const char *format, ...) __attribute__((format(printf, 2, 3)));

// Test seam: when set, every recorded line is handed to it as well.
typedef void (*CombatLogHook)(int kind, const char *text);
extern CombatLogHook gCombatLogHook;
