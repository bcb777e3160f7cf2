// The computer opponent's log "logs\ai.log" (the back-log engine of the
// trace log with prefixes of its own); every entry goes on to the trace log
// with kind 7.
#pragma once
#include "ai/ai_services.h"   // write_ai_log
#include "shell/back_log.h"

constexpr int LOG_AI_TRACE = 69;
constexpr int LOG_AI_FUTURE_ORDER = 70;
constexpr int LOG_AI_PROCESSING_ORDER = 71;
constexpr int LOG_AI_MODIFIED_ORDER = 72;
constexpr int LOG_AI_GOT_ORDER = 73;
constexpr int LOG_AI_DONE_WITH_ORDER = 74;
constexpr int LOG_AI_GROUP_ORDER = 75;

extern BackLog gAiBackLog;
