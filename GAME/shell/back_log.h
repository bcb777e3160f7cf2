// The back log shared by the three trace logs (trace, combat and AI log):
// the last 20 lines in a ring of fixed slots, appended to the log's file in
// the "logs" folder when a game ends.
#pragma once
#include <cstdarg>
#include <cstddef>

constexpr int BACK_LOG_SLOTS = 20;
// An entry is formatted into BACK_LOG_TEXT_SIZE characters (the terminator
// included); a slot has room for the longest entry, its "\n" and the end.
constexpr int BACK_LOG_TEXT_SIZE = 2048;
constexpr int BACK_LOG_SLOT_SIZE = BACK_LOG_TEXT_SIZE + 1;

struct BackLog {
    char (*slots)[BACK_LOG_SLOT_SIZE];  // null until the first recorded entry
    int current_str;                    // -1 until allocated, then 0-19: next slot
};

// The date-and-time text that the three logs share (filled by
// format_date_time for the game start and end lines; trace_log empties it
// on every call).
constexpr int DATE_TEXT_SIZE = 64;
extern char dbfr[DATE_TEXT_SIZE];

// Allocates the 20 empty slots when they do not exist yet.
void back_log_open(BackLog *log);
// Copies text into the slot at current_str (bounded, truncating) and advances
// the index (19 wraps to 0). With add_newline, "\n" follows the text.
void back_log_store(BackLog *log, const char *text, bool add_newline);
// Opens the log (back_log_open) and formats one entry into out
// (BACK_LOG_TEXT_SIZE characters); an entry that does not fit is cut and
// reported to assert_failed as from file:line.
void back_log_begin(BackLog *log, char *out, const char *format, va_list ap, const char *file, int line);
// Records an entry: its header first when kind is positive, then its text
// and "\n".
void back_log_record(BackLog *log, int kind, const char *header, const char *text);
// Appends the dump ("Start of Back Logs  current_str=%d\n", the slots as
// "i=%d -- %s" in slot order, "End of Back Logs\n") to path.
// Returns 1 when the file could be opened, else 0 (nothing written).
int back_log_dump(const BackLog *log, const char *path);
// Frees the slots and sets the index back to -1 (tests only: the game keeps
// its back logs for the life of the program).
void back_log_free(BackLog *log);
