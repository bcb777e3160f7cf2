// The computer opponent's log; each entry is passed on to the trace log.
#include "ai/ai_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "shell/trace_log.h"

// Formats one entry, records it in the back log under a prefix chosen by its kind, and passes the
// bare text on to the trace log. The kind filter runs before anything is formatted, so a rejected
// entry reaches neither log. For kind 2 the trace entry also depends on the dump of the back log
// having succeeded.
BackLog gAiBackLog = {nullptr, -1};

int write_ai_log(int kind, const char *format, ...)
{
    if (!trace_log_records(kind))
        return 0;
    // The sign is ignored when choosing the prefix and the dump, while the back log and the
    // default prefix receive kind as it was passed.
    int k = abs(kind);
    char szBuf[BACK_LOG_TEXT_SIZE];
    va_list ap;
    va_start(ap, format);
    back_log_begin(&gAiBackLog, szBuf, format, ap, __FILE_NAME__, __LINE__);
    va_end(ap);

    char prefix[256];
    const char *fixed = nullptr;
    switch (k) {
    case 1:
    case 2: format_game_header(prefix, sizeof prefix, k); break;
    case 5: fixed = "Msg Trace: "; break;
    case 6: fixed = "Real Msg Trace: "; break;
    case LOG_AI_TRACE: fixed = "AI Trace: "; break;
    case LOG_AI_FUTURE_ORDER: fixed = "AI Future Order: "; break;
    case LOG_AI_PROCESSING_ORDER: fixed = "AI Processing Order: "; break;
    case LOG_AI_MODIFIED_ORDER: fixed = "AI Modified Order: "; break;
    case LOG_AI_GOT_ORDER: fixed = "\nAI Got Order: "; break;
    case LOG_AI_DONE_WITH_ORDER: fixed = "AI Done With Order: "; break;
    case LOG_AI_GROUP_ORDER: fixed = "AI Group Order: "; break;
    default:
        snprintf(prefix, sizeof prefix, "Log Type =(%d)  Additional String (%s)", kind, "");
        break;
    }
    if (fixed)
        snprintf(prefix, sizeof prefix, "%s", fixed);

    back_log_record(&gAiBackLog, kind, prefix, szBuf);

    int opened = 1;
    if (k == 2)
        opened = back_log_dump(&gAiBackLog, AI_LOG_FILE);
    if (opened)
        trace_log(7, "%s", szBuf);
    return 0;
}
