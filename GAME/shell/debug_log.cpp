/*
 * Appends labelled working values to a text log, opening and closing the file for each line so
 * that earlier lines are already written out if the program stops.
 */
#include "shell/debug_log.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "shell/config.h"
#include "shell/errors.h"

static FILE *open_debug_log(const char *label)
{
    // atoi gives 0 for a label without leading digits, so ordinary labels append.
    const char *mode = atoi(label) == 99999 ? "wt" : "at";
    FILE *f = fopen("vusk.log", mode);
    if (!f)
        fatal_error(0, "File not found", "vusk.log", 0);
    return f;
}

void debug_trace_int(const char *label, int value)
{
    // Despite its name, the switch must be nonzero for anything to be written.
    if (!command_line_no_combat_log)
        return;
    FILE *f = open_debug_log(label);
    // fatal_error may return after Retry or Ignore, leaving no file.
    if (!f)
        return;
    time_t now = time(nullptr);
    char when[32];
    strftime(when, sizeof when, "%a %b %d %H:%M:%S %Y", localtime(&now));
    fprintf(f, "%s,%d      %s\n", label, value, when);
    fclose(f);
}

void debug_trace_double(const char *label, double value)
{
    if (!command_line_no_combat_log)
        return;
    FILE *f = open_debug_log(label);
    if (!f)
        return;
    fprintf(f, "%s,%f\n", label, value);
    fclose(f);
}
