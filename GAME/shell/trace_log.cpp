// The trace log and the date stamp that the three logs share.
#include "shell/trace_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "shell/program_state.h"
#include "shell/config.h"

// Filters log entries by kind, gives them a prefix and keeps them in gTraceBackLog, which is
// dumped to the log file when a game-end entry arrives. trace_log asks trace_log_records first,
// passes the text through back_log_begin and then stores prefix and text with back_log_record. The
// shared buffer dbfr carries the date stamp into the game headers.
BackLog gTraceBackLog = {nullptr, -1};
ClockHook gClockHook = nullptr;

void format_date_time(char *out)
{
    SYSTEMTIME now;
    if (gClockHook)
        gClockHook(&now);
    else
        GetSystemTime(&now);
    snprintf(out, DATE_TEXT_SIZE, "%d/%d/%d    %d:%d:%d:%d", now.wMonth, now.wDay, now.wYear,
             now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
}

bool trace_log_records(int kind)
{
    // Despite the switch's name, a non-zero value turns recording on.
    return abs(kind) != LOG_NOT_IMPLEMENTED && command_line_no_wibra_log != 0;
}

void format_game_header(char *out, int size, int kind)
{
    format_date_time(dbfr);
    snprintf(out, size,
             kind == LOG_NEW_GAME ? "\n\nNEW GAME STARTED (Internal Rev %s) -- %s -- "
                                  : "\n\nGAME ENDED (Internal Rev %s) -- %s -- ",
             InternalRevision, dbfr);
}

int trace_log(int kind, const char *format, ...)
{
    // Runs before the filter, so even a dropped entry wipes the stamp left by an earlier header.
    dbfr[0] = '\0';
    if (!trace_log_records(kind))
        return 0;
    int k = abs(kind);
    char szBuf[BACK_LOG_TEXT_SIZE];
    va_list ap;
    va_start(ap, format);
    back_log_begin(&gTraceBackLog, szBuf, format, ap, __FILE_NAME__, __LINE__);
    va_end(ap);

    char prefix[256];
    switch (k) {
    case LOG_NEW_GAME:
    case LOG_GAME_ENDED:
        OutputDebugStringA(k == LOG_NEW_GAME ? "About to start game" : "About to end game");
        format_game_header(prefix, sizeof prefix, k);
        break;
    case LOG_TRACE: snprintf(prefix, sizeof prefix, "Trace: "); break;
    case LOG_MSG_TRACE: snprintf(prefix, sizeof prefix, "Msg Trace: "); break;
    case LOG_REAL_MSG_TRACE: snprintf(prefix, sizeof prefix, "Real Msg Trace: "); break;
    case LOG_AI_MSG: snprintf(prefix, sizeof prefix, "AI Msg: "); break;
    default:
        snprintf(prefix, sizeof prefix, "Log Type =(%d)  Additional String (%s)", kind, "");
        break;
    }

    // Passes kind rather than k, because k has lost the sign that tells whether the prefix is
    // wanted.
    back_log_record(&gTraceBackLog, kind, prefix, szBuf);

    // Tests the absolute value, so kind -2 dumps the log as well.
    if (k == LOG_GAME_ENDED)
        back_log_dump(&gTraceBackLog, TRACE_LOG_FILE);
    return 0;
}
