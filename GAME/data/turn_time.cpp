/*
 * Fills the fixed table of the day's time slots, taking the text before the first tab as the time
 * and the next column as its class.
 */
#include "data/turn_time.h"

#include <cstdio>
#include <cstring>

#include "data/table_lines.h"

TurnTimeRecord gTurnTimeTable[MAX_TURN_SLOTS];
int gNumTurnSlots;

int read_turn_time_table(TurnTimeRecord *table, const char *file_name)
{
    return read_lines_in_range(file_name, 1, 9999, MAX_TURN_SLOTS, [&](char *line, int rows) {
        TurnTimeRecord &t = table[rows];
        // Without a tab the whole line is the time text and time_class keeps its former value.
        char *tab = strchr(line, '\t');
        if (tab)
            *tab = 0;
        remove_chars(line, '\n');
        copy_text(t.time_text, sizeof t.time_text, line);
        t.row = rows;
        if (tab) {
            char *c[4];
            if (split_tab_columns(tab + 1, c, 1) > 0)
                t.time_class = leading_number(c[0]);
        }
    });
}
