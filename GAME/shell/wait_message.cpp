// Stand-in until the game's message boxes are built: the lines go to
// game_message as one text, one line each (never as a format: a line may
// hold a name from a data file).
#include "shell/wait_message.h"

#include <cstdarg>
#include <cstring>

#include "shell/errors.h"
#include "shell/game_messages.h"

int wait_message(int count, ...)
{
    if (count >= 7) {
        assert_failed(0, "ntitles < MAX_MESSAGE_LINES", __FILE_NAME__, __LINE__);
        count = 6;
    }
    const char *lines[6] = {"", "", "", "", "", ""};
    va_list args;
    va_start(args, count);
    for (int i = 0; i < count; i++)
        lines[i] = va_arg(args, const char *);
    va_end(args);
    char text[2048] = "";
    for (int i = 0; i < count; i++) {
        if (i > 0)
            strncat(text, "\n", sizeof text - strlen(text) - 1);
        strncat(text, lines[i] ? lines[i] : "", sizeof text - strlen(text) - 1);
    }
    return game_message(102, 0, 0, "", "%s", text);
}
