// The modem log: one append per entry, so that the file holds everything up
// to a crash. The click log is its twin for the map clicks, written only
// when the modem log is switched off.
#include "modem/modem_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "modem/modem_clock.h"
#include "modem/modem_packet.h"
#include "shell/config.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/random.h"

namespace {

// Each writer tests command_line_no_modem_log first, builds its entry in a zeroed LogLine on its
// own stack through add, and passes it to emit, which opens, appends and closes the file. No file
// handle or text is kept between entries. Most modem entries end with add_state, which records the
// units and the random seed as they are at that moment.
constexpr int LINE_SIZE = 2048;

// An entry is meant to stay below LINE_SIZE, which emit asserts. The buffer has twice that size,
// so a longer entry is still held in bounds when the assertion looks at it.
struct LogLine {
    char text[LINE_SIZE * 2];
    int used;
};

void add(LogLine &line, const char *format, ...) __attribute__((format(printf, 2, 3)));
void add(LogLine &line, const char *format, ...)
{
    int room = static_cast<int>(sizeof line.text) - line.used;
    if (room <= 1)
        return;
    va_list args;
    va_start(args, format);
    int n = vsnprintf(line.text + line.used, room, format, args);
    va_end(args);
    // vsnprintf returns the length the full text would have had. With room 10 and n 25, nine
    // characters fit, so used grows by 9 and stays on the terminating zero.
    if (n > 0)
        line.used += n < room ? n : room - 1;
}

void add_state(LogLine &line)
{
    add(line, "CurrentUnit = %d   EnemyUnit = (%d), LSR = (%d)\n", CurrentUnit, EnemyUnit,
        static_cast<int>(get_random_seed()));
}

void emit(const char *file, LogLine &line)
{
    KAZ_ASSERT(line.used < LINE_SIZE);
    // Append mode creates a missing file but not a missing directory; in that case the entry is
    // dropped silently and the game goes on.
    FILE *f = fopen(file, "a+t");
    if (!f)
        return;
    fputs(line.text, f);
    fclose(f);
}

int now() { return static_cast<int>(modem_now_ms()); }

} // namespace

void write_modem_log(int kind, int value)
{
    if (command_line_no_modem_log)
        return;
    LogLine line = {};
    switch (kind) {
    case MLOG_NEW_GAME:
        add(line, "START OF NEW GAME MODEM\n");
        emit(MODEM_LOG_FILE, line);
        return;
    case MLOG_WAIT_REPLY:
        add(line, "About to wait for a good/bad response\n");
        emit(MODEM_LOG_FILE, line);
        return;
    case MLOG_WRITE_CHAR: add(line, "Time = %d    Write one char of %d\n", now(), value); break;
    case MLOG_READ_CHAR: add(line, "Time = %d    Read one char of %d\n", now(), value); break;
    case MLOG_SENT_GOOD: add(line, "Time = %d     Sent a good\n", now()); break;
    case MLOG_SENT_BAD: add(line, "Time = %d     Sent a Bad\n", now()); break;
    case MLOG_GOT_GOOD: add(line, "Time = %d     Got a good\n", now()); break;
    case MLOG_GOT_BAD: add(line, "Time = %d     Got a Bad\n", now()); break;
    case MLOG_GOT_EVEN: add(line, "Time = %d     Got an EVEN\n", now()); break;
    case MLOG_WAIT_TYPE:
        add(line, "Time = %d    Name = (%s)  Waiting for a specific type\n", now(),
            packet_type_name(value));
        break;
    // The kinds that carry bytes, and MLOG_MESSAGE, have no form here and write nothing.
    default:
        return;
    }
    add_state(line);
    emit(MODEM_LOG_FILE, line);
}

void write_modem_log_bytes(int kind, int type, const uint8_t *bytes, int count)
{
    if (command_line_no_modem_log)
        return;
    LogLine line = {};
    if (kind == MLOG_SENT_PACKET)
        add(line, "Time = %d    Name = (%s)  Sent one packet of\n", now(), packet_type_name(type));
    else if (kind == MLOG_GOT_PACKET)
        add(line, "Time = %d    Name = (%s)   Got one packet of \n", now(), packet_type_name(type));
    else if (kind == MLOG_GOT_OTHER)
        add(line, "Time = %d     Waiting for a good or bad but instead got\n"
                  "[1] [2] [3] [4] [5] [6] [7] [8] [9] [10]\n", now());
    else
        return;
    // The space-padded form is four columns wide, like "[1] " in the heading above it, so the
    // reply bytes stand under their numbers.
    for (int i = 0; i < count; i++)
        add(line, kind == MLOG_GOT_OTHER ? "%3d " : "%03d ", bytes[i]);
    add(line, "\n");
    add_state(line);
    emit(MODEM_LOG_FILE, line);
}

void modem_log_message(const char *format, ...)
{
    if (command_line_no_modem_log)
        return;
    // The message is formatted first, cut at 2047 characters, and then passed as a %s argument, so
    // a percent sign in the result is not interpreted again.
    char text[LINE_SIZE];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    LogLine line = {};
    add(line, "Time = %d     Message Only \nOther Message = (%s)\n\n\n", now(), text);
    add_state(line);
    emit(MODEM_LOG_FILE, line);
}

void write_click_log(int hex, const char *message)
{
    if (!command_line_no_modem_log)
        return;
    LogLine line = {};
    if (hex < 0)
        add(line, "Time = %d     Msg : (%s)  CurrentPlayer=%d    CurrentTurn=%d\n", now(), message,
            CurrentPlayer, CurrentTurn);
    else
        add(line, "Time = %d     Hexnum=%d    Msg : (%s)  CurrentPLayer=%d    CurrentTurn=%d\n",
            now(), hex, message, CurrentPlayer, CurrentTurn);
    emit(CLICK_LOG_FILE, line);
}
