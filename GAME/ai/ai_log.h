// The computer opponent's log "logs\ai.log" (the back-log engine of the
// trace log with prefixes of its own); every entry goes on to the trace log
// with kind 7.
#pragma once
#include "shell/back_log.h"

constexpr int LOG_AI_TRACE = 69;
constexpr int LOG_AI_FUTURE_ORDER = 70;
constexpr int LOG_AI_PROCESSING_ORDER = 71;
constexpr int LOG_AI_MODIFIED_ORDER = 72;
constexpr int LOG_AI_GOT_ORDER = 73;
constexpr int LOG_AI_DONE_WITH_ORDER = 74;
constexpr int LOG_AI_GROUP_ORDER = 75;

extern BackLog gAiBackLog;

// Records one entry while command_line_no_wibra_log is 1 (kind 3 dropped);
// kind 2 also appends the back log to "logs\ai.log". Returns 0.
int write_ai_log(int kind, const char *format, ...) __attribute__((format(printf, 2, 3)));
