// The ring of the last 20 log entries that each trace log keeps.
#include "shell/back_log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/errors.h"

char dbfr[DATE_TEXT_SIZE];

void back_log_open(BackLog *log)
{
    // back_log_begin comes here for each entry, so slots that already exist must stay as they are,
    // or the ring would lose its history.
    if (log->slots)
        return;
    // Zeroed memory makes an unused slot an empty string, which back_log_dump can print.
    log->slots = static_cast<char (*)[BACK_LOG_SLOT_SIZE]>(
        calloc(BACK_LOG_SLOTS, BACK_LOG_SLOT_SIZE));
    if (!log->slots) {
        log->current_str = -1;
        return;
    }
    log->current_str = 0;
}

void back_log_store(BackLog *log, const char *text, bool add_newline)
{
    if (!log->slots)
        return;
    char *slot = log->slots[log->current_str];
    // Room for the newline is kept, so a text cut to fit still ends its line.
    size_t room = BACK_LOG_SLOT_SIZE - 1 - (add_newline ? 1 : 0);
    // With a newline, room is 2047: the text ends at index 2046 at the latest, "\n" goes to 2047
    // and the terminator to 2048, the last byte of the slot.
    size_t n = strnlen(text, room);
    memcpy(slot, text, n);
    if (add_newline)
        slot[n++] = '\n';
    slot[n] = '\0';
    log->current_str = (log->current_str + 1) % BACK_LOG_SLOTS;
}

void back_log_begin(BackLog *log, char *out, const char *format, va_list ap, const char *file, int line)
{
    back_log_open(log);
    int len = vsnprintf(out, BACK_LOG_TEXT_SIZE, format, ap);
    if (len < 0)
        out[0] = '\0';
    // vsnprintf returns the length the full text needed: 2047 just fits, while 2048 means a cut.
    if (len >= BACK_LOG_TEXT_SIZE)
        assert_failed(0, "strlen(szBuf) < 2048", file, line);
}

void back_log_record(BackLog *log, int kind, const char *header, const char *text)
{
    // The header takes a slot of its own, so such an entry uses up two of the 20.
    if (kind > 0)
        back_log_store(log, header, false);
    back_log_store(log, text, true);
}

int back_log_dump(const BackLog *log, const char *path)
{
    FILE *f = fopen(path, "a");
    if (!f)
        return 0;
    // Slots are dumped in slot order, not by age; once the ring has wrapped, current_str tells
    // which slot is oldest.
    fprintf(f, "Start of Back Logs  current_str=%d\n", log->current_str);
    for (int i = 0; i < BACK_LOG_SLOTS; i++)
        fprintf(f, "i=%d -- %s", i, log->slots ? log->slots[i] : "");
    fputs("End of Back Logs\n", f);
    fclose(f);
    return 1;
}

void back_log_free(BackLog *log)
{
    free(log->slots);
    log->slots = nullptr;
    log->current_str = -1;
}
