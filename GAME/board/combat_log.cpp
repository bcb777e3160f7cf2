// The combat log: the trace log's back log with its own switch, kinds and
// header indentation by nesting depth.
#include "board/combat_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "shell/config.h"
#include "shell/trace_log.h"

// Formats combat messages, puts a header in front that is indented by nesting depth, and stores
// them in a back log that goes to a file when the game ends. The depth is a single global that
// enter, start, leave and end messages raise and lower, so callers must write them in matching
// pairs or the indentation drifts. A hook, if set, sees each message once it is stored.
int combat_log_depth = 0;
BackLog combat_back_log = {nullptr, -1};

// Two blanks per depth level at the start and after every newline, cut to
// the buffer when the header would not fit.
static void indent_header(const char *header, char *out, int size, int depth)
{
    // A depth below 0, after too many leave messages, counts as no indentation.
    int blanks = depth > 0 ? 2 * depth : 0;
    int n = 0;
    auto put_blanks = [&] {
        // The limit of size - 1 keeps room for the closing zero.
        for (int b = 0; b < blanks && n < size - 1; b++)
            out[n++] = ' ';
    };
    put_blanks();
    for (const char *p = header; *p && n < size - 1; p++) {
        out[n++] = *p;
        if (*p == '\n')
            put_blanks();
    }
    out[n] = '\0';
}

CombatLogHook gCombatLogHook;

int write_combat_log(int kind, const char *format, ...)
{
    // A value of 0 switches the log off. The return comes before any depth change, so nothing is
    // counted meanwhile.
    if (command_line_no_combat_log == 0)
        return 0;
    char szBuf[BACK_LOG_TEXT_SIZE];
    va_list ap;
    va_start(ap, format);
    back_log_begin(&combat_back_log, szBuf, format, ap, __FILE_NAME__, __LINE__);
    va_end(ap);

    // The sign is ignored when choosing a header, but the record and the hook get the kind as
    // passed.
    int k = abs(kind);
    // Depth changes made in the switch affect this message's own indentation, while this one
    // affects only the messages after it.
    int after = 0;
    char header[BACK_LOG_TEXT_SIZE];
    const char *fixed = nullptr;
    switch (k) {
    case LOG_COMBAT_NEW_GAME:
        format_date_time(dbfr);
        snprintf(header, sizeof header, "\n\nNEW GAME STARTED -- %s -- ", dbfr);
        break;
    case LOG_COMBAT_GAME_ENDED:
        format_date_time(dbfr);
        snprintf(header, sizeof header, "\n\nGAME ENDED -- %s -- ", dbfr);
        break;
    case LOG_COMBAT_NOT_IMPLEMENTED: fixed = "COMBAT FUNCTION NEED TO IMPLEMENT   "; break;
    case LOG_COMBAT_STEP_START: fixed = "Start of Combat Step  -- "; after = 1; break;
    case LOG_COMBAT_STEP_END: fixed = "End   of Combat Step  -- "; combat_log_depth--; break;
    case LOG_COMBAT_FORMULA: fixed = "LOG_COMBAT_FORMULA"; break;
    case LOG_COMBAT_CHECK: fixed = "LOG_COMBAT_CHECK"; break;
    case LOG_COMBAT_START:
        fixed = "\n------------------------\nSTARTING A COMBAT    ";
        combat_log_depth++;
        break;
    case LOG_COMBAT_FINISHED:
        fixed = "\n\nFINISHED WITH COMBAT\n************************";
        after = -1;
        break;
    case LOG_COMBAT_FUNC_ENTER:
        fixed = "Entering Combat Function  ";
        // Starting at depth 0, the entry message is printed at 1 and the function's own messages
        // at 2. The leave message drops to 1, prints, and returns the depth to 0.
        combat_log_depth++;
        after = 1;
        break;
    case LOG_COMBAT_FUNC_LEAVE:
        fixed = "Leaving Combat Function  ";
        combat_log_depth--;
        after = -1;
        break;
    case LOG_COMBAT_FORMULA_VAR: fixed = "Formula Variable : "; break;
    case LOG_COMBAT_FORMULA_START: fixed = "Start of Formula  -- "; after = 1; break;
    case LOG_COMBAT_FORMULA_END: fixed = "End   of Formula  -- "; combat_log_depth--; break;
    case LOG_COMBAT_INFO: fixed = "Info : "; break;
    default:
        snprintf(header, sizeof header, "Log Type =(%d) -- (%s)", kind, dbfr);
        break;
    }
    // Stays null where the switch has already written the header itself.
    if (fixed)
        snprintf(header, sizeof header, "%s", fixed);

    char indented[BACK_LOG_TEXT_SIZE];
    indent_header(header, indented, sizeof indented, combat_log_depth);
    combat_log_depth += after;

    back_log_record(&combat_back_log, kind, indented, szBuf);
    if (gCombatLogHook)
        gCombatLogHook(kind, szBuf);

    // Comes after the record is stored, so the closing message is part of the file.
    if (k == LOG_COMBAT_GAME_ENDED)
        back_log_dump(&combat_back_log, COMBAT_LOG_FILE);
    return 0;
}
