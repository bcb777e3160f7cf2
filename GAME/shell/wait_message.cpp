// Stand-in until the game's message boxes are built: the notice goes to
// game_message with the lines as format and arguments.
#include "shell/wait_message.h"

#include <cstdarg>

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
    return game_message(102, 0, 0, "", lines[0], lines[1], lines[2], lines[3], lines[4], lines[5]);
}
