// The trace log "logs\wibra.log" and the date stamp of the three logs.
#pragma once
#include <windows.h>
#include "shell/back_log.h"

// Log kinds: the absolute value picks the prefix, a negative kind records
// the text without its prefix.
constexpr int LOG_NEW_GAME = 1;
constexpr int LOG_GAME_ENDED = 2;
constexpr int LOG_NOT_IMPLEMENTED = 3;  // dropped by the trace and AI logs
constexpr int LOG_TRACE = 4;
constexpr int LOG_MSG_TRACE = 5;
constexpr int LOG_REAL_MSG_TRACE = 6;
constexpr int LOG_AI_MSG = 7;

extern BackLog gTraceBackLog;

// Records one entry while command_line_no_wibra_log is 1; kind 2 also
// appends the back log to "logs\wibra.log". Returns 0.
int trace_log(int kind, const char *format, ...) __attribute__((format(printf, 2, 3)));

// Writes the current UTC time as "month/day/year    hour:minute:second:ms"
// (no leading zeros) into out, which holds at least DATE_TEXT_SIZE characters.
void format_date_time(char *out);

// True when the trace and AI logs record an entry of kind: their switch
// command_line_no_wibra_log is 1 and the kind is not 3.
bool trace_log_records(int kind);

// Writes the header of the trace and AI logs' game start (kind 1) or game
// end (kind 2) line, with the revision and the date stamp (left in dbfr).
void format_game_header(char *out, int size, int kind);

// Test seam: when set, format_date_time reads its time from this hook
// instead of GetSystemTime.
typedef void (*ClockHook)(SYSTEMTIME *now);
extern ClockHook gClockHook;

// The log files, relative to the current folder.
#define TRACE_LOG_FILE "logs\\wibra.log"
#define COMBAT_LOG_FILE "logs\\combat.log"
#define AI_LOG_FILE "logs\\ai.log"
