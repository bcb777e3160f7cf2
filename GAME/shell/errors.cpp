// Assertions, the fatal-error box and the debugging boxes.
#include "shell/errors.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <windows.h>

#include "shell/program_state.h"
#include "TOLV/tolv_services.h"
#include "shell/combat_log.h"
#include "data/data_services.h"
#include "ai/ai_services.h"
#include "shell/config.h"
#include "shell/game_state.h"
#include "shell/message_texts.h"
#include "shell/trace_log.h"

int DebugFlag = 0;
MessageBoxHook gMessageBoxHook = nullptr;
ProgramEndHook gProgramEndHook = nullptr;

// Set while the box is up or the program is ending.
static int fatal_error_active = 0;

constexpr int BOX_TEXT_SIZE = 2048;

// A message text by position, or its built-in text before the table is
// loaded (an assertion may fire during start-up).
static const char *text_or_default(int n, const char *fallback)
{
    const char *t = MessageText[n];
    return t ? t : fallback;
}

int show_system_box(const char *text, const char *caption, unsigned style)
{
    // The hook comes first, so with it set no real box appears and its result steers the callers.
    if (gMessageBoxHook)
        return gMessageBoxHook(text, caption, style);
    return MessageBoxA(GetFocus(), text, caption, style);
}

// Needed after an Abort that went through gProgramEndHook, because that path leaves the flag set
// and later fatal_error calls would return 0 at once.
void reset_fatal_error_state() { fatal_error_active = 0; }

int assert_failed(int, const char *expression, const char *file, int line)
{
    char upper[MAX_PATH];
    snprintf(upper, sizeof upper, "%s", file ? file : "");
    // toupper is undefined for negative values other than EOF, hence the cast for characters above
    // 127.
    for (char *p = upper; *p; p++)
        *p = static_cast<char>(toupper(static_cast<unsigned char>(*p)));

    char text[BOX_TEXT_SIZE];
    snprintf(text, sizeof text, "%s: %s, \n\n%s %s, \n%s %d\n\n%s",
             text_or_default(344, "Assertion Failed"), expression, "File :", upper, "Line: ", line,
             text_or_default(345, "ABNORMAL TERMINATION"));
    return fatal_error(FATAL_ASSERTION, text, upper, line);
}

// Unlike assert_failed, it leaves file and line out of its own text and passes the name on
// unchanged; fatal_error prints both.
int formula_error(int, const char *expression, const char *file, int line)
{
    char text[BOX_TEXT_SIZE];
    snprintf(text, sizeof text, "%s: %s, \n%s", text_or_default(344, "Assertion Failed"),
             expression, text_or_default(345, "ABNORMAL TERMINATION"));
    return fatal_error(FATAL_FORMULA, text, file, line);
}

int fatal_error(int code, const char *text, const char *file, int line)
{
    // Set ahead of the nested-call test, so a refused nested call sets it too.
    ShuttingDown = 1;
    // A message box keeps dispatching window messages, and save_bug_game runs below with the flag
    // set; an assertion raised from either would otherwise open a second box over the first.
    if (fatal_error_active)
        return 0;
    fatal_error_active = 1;

    const char *lead = code == FATAL_FORMULA ? "FORMULA ERROR -- PLEASE CONTACT TECH SUPPORT\n" : "";

    char box[BOX_TEXT_SIZE];
    int n = snprintf(box, sizeof box,
                     "%s\nAbout to Cleanup for Shutdown\n\nInternal Revision = (%s)\n\n", lead,
                     InternalRevision);
    // snprintf returns the length it needed, not the length it wrote. Without this test a cut text
    // would put box + n past the end and make the remaining size wrap to a huge value.
    if (n >= 0 && n < BOX_TEXT_SIZE)
        n += snprintf(box + n, sizeof box - n, "\n%s: \nFILE: (%s)\nLINE: (%d)\n\n%s\n",
                      text_or_default(340, "An unanticipated situation has occurred in"),
                      file ? file : "", line, text ? text : "");
    if (n >= 0 && n < BOX_TEXT_SIZE)
        snprintf(box + n, sizeof box - n, "%s",
                 "\n\nPress Abort to end Program\nPress Retry to Debug Program\n"
                 "Press Ignore to continue at your own risk");

    // The report reaches the logs before the bug save walks tables that may
    // be the very damage being reported.
    trace_log(12344, "%s", "ABOUT TO CLEANUP FOR SHUTDOWN");
    // Passed through "%s" because the report holds expressions and names in which a percent sign
    // would be read as a format.
    trace_log(12345, "%s", box);
    save_bug_game();

    int rc = show_system_box(box, "A Message", MB_ABORTRETRYIGNORE | MB_ICONINFORMATION);
    // Retry and Ignore differ only in the logged line. Both clear the flag, so the next error
    // shows its box again.
    if (rc == IDRETRY) {
        trace_log(12346, "%s", "Want to continue and debug");
        fatal_error_active = 0;
        return 0;
    }
    if (rc == IDIGNORE) {
        trace_log(12347, "%s", "User Ingored and wants to continue with program.");
        fatal_error_active = 0;
        return 0;
    }

    // Abort (or a box that could not be shown): close the logs and end.
    trace_log(2, "%s", "AND Here is the end of the game");
    write_combat_log(2, "%s", "AND Here is the end of the game");
    write_ai_log(2, "%s", "AND Here is the end of the game");
    if (gProgramEndHook) {
        gProgramEndHook(code);
        return 0;
    }
    // The process ends only after shutdown_program has returned, and the code given by the caller
    // becomes the exit code.
    shutdown_program();
    exit(code);
}

int debug_message_box(const char *format, ...)
{
    // The 1 returned here is none of the box's buttons (IDCANCEL 2, IDYES 6, IDNO 7), so a caller
    // can tell that nothing was asked.
    if (DebugFlag == 0)
        return 1;
    char text[BOX_TEXT_SIZE];
    va_list ap;
    va_start(ap, format);
    vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    OutputDebugStringA(text);
    OutputDebugStringA("\r\n");
    int rc = show_system_box(text, "A Message", MB_YESNOCANCEL | MB_ICONINFORMATION);
    // Cancel leads into the assertion box, where the program can be ended; after Retry or Ignore
    // there the caller still receives IDCANCEL.
    KAZ_ASSERT(rc != IDCANCEL);
    return rc;
}

int not_implemented_message(const char *format, ...)
{
    char text[BOX_TEXT_SIZE];
    va_list ap;
    va_start(ap, format);
    vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    trace_log(LOG_NOT_IMPLEMENTED, "%s", text);
    // The text is logged either way. The "!" is part of the format and so also appears in the box.
    if (format[0] != '!')
        return 0;
    int rc = show_system_box(text, "FUNCTION NEEDS TO BE IMPLEMENTED",
                             MB_YESNOCANCEL | MB_ICONINFORMATION);
    KAZ_ASSERT(rc != IDCANCEL);
    return rc;
}
