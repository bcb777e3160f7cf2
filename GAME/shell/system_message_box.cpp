// The Windows Yes/No box of technical notices.
#include "shell/system_message_box.h"

#include <cstdarg>
#include <cstdio>

#include <windows.h>

#include "ai/ai_services.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/game_type.h"
#include "shell/trace_log.h"

// Formats the text once into a buffer, passes it to the logs as a %s argument so that percent
// signs in it are not read as formats again, and returns the answer of show_system_box unchanged.
int system_message_box(const char *format, ...)
{
    char text[2048];
    va_list ap;
    va_start(ap, format);
    vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    trace_log(LOG_MSG_TRACE, "Hdr (%s)  Msg (%s)", "A Message", text);
    if (is_ai_game_type() && AutoPlay)
        write_ai_log(LOG_MSG_TRACE, "Hdr (%s)  Msg (%s)", "A Message", text);
    return show_system_box(text, "A Message", MB_YESNO | MB_ICONINFORMATION);
}
