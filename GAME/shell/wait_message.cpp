// A one-button notice through game_message: the first line is the format
// and the following lines fill its %s placeholders. Only %s and %% are
// taken as conversions, so no line is ever used as a printf format.
#include "shell/wait_message.h"

#include <cstdarg>
#include <cstring>

#include "shell/game_type.h"
#include "shell/errors.h"
#include "shell/game_messages.h"

constexpr int MAX_MESSAGE_LINES = 7;

static void append(char *out, size_t size, size_t *len, const char *s, size_t n)
{
    while (n-- > 0 && *len + 1 < size)
        out[(*len)++] = *s++;
    out[*len] = 0;
}

void fill_message_lines(char *out, size_t size, int count, const char *const *lines)
{
    size_t len = 0;
    out[0] = 0;
    if (count <= 0 || !lines[0])
        return;
    int next = 1;
    for (const char *p = lines[0]; *p; p++) {
        if (p[0] == '%' && p[1] == 's') {
            const char *arg = next < count && lines[next] ? lines[next] : "";
            next++;
            append(out, size, &len, arg, strlen(arg));
            p++;
        } else if (p[0] == '%' && p[1] == '%') {
            append(out, size, &len, "%", 1);
            p++;
        } else {
            append(out, size, &len, p, 1);
        }
    }
}

int wait_message(int count, ...)
{
    if (count >= MAX_MESSAGE_LINES) {
        assert_failed(0, "ntitles < MAX_MESSAGE_LINES", __FILE_NAME__, __LINE__);
        count = MAX_MESSAGE_LINES - 1;
    }
    const char *lines[MAX_MESSAGE_LINES] = {};
    va_list args;
    va_start(args, count);
    for (int i = 0; i < count; i++)
        lines[i] = va_arg(args, const char *);
    va_end(args);
    char text[2048];
    fill_message_lines(text, sizeof text, count, lines);
    int saved = PreemptOpenBox;
    if (modem_game)
        PreemptOpenBox = 1;
    int result = game_message(102, 0, 0, "", "%s", text);
    PreemptOpenBox = saved;
    return result;
}
