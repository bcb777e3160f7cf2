#include "data/table_lines.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <io.h>

#include "shell/errors.h"

int read_table_line(FILE *f, char *buf, int size)
{
    return fgets(buf, size, f) != nullptr;
}

int leading_number(const char *text)
{
    errno = 0;
    long long v = strtoll(text, nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return (int)v;
}

int split_tab_columns(char *line, char **cols, int max)
{
    int n = 0;
    char *p = line;
    while (*p && n < max) {
        while (*p == '\t')
            p++;
        if (!*p)
            break;
        cols[n++] = p;
        while (*p && *p != '\t')
            p++;
        if (*p)
            *p++ = 0;
    }
    return n;
}

int column_number(char **cols, int n, int i)
{
    return i < n ? leading_number(cols[i]) : 0;
}

void copy_text(char *dst, int size, const char *src)
{
    if (size <= 0)
        return;
    size_t len = strlen(src);
    if (len > (size_t)(size - 1))
        len = (size_t)(size - 1);
    memcpy(dst, src, len);
    dst[len] = 0;
}

void remove_chars(char *text, char c)
{
    char *out = text;
    for (char *p = text; *p; p++)
        if (*p != c)
            *out++ = *p;
    *out = 0;
}

int nth_list_number(const char *text, int n)
{
    const char *p = text;
    for (int i = 0; i < n; i++) {
        p = strchr(p, ',');
        if (!p)
            return 0;
        p++;
    }
    char digits[32];
    int len = 0;
    for (; *p && *p != ','; p++)
        if ((*p >= '0' && *p <= '9') || *p == '-')
            if (len < (int)sizeof(digits) - 1)
                digits[len++] = *p;
    digits[len] = 0;
    return leading_number(digits);
}

void report_file_not_found(const char *path)
{
    fatal_error(0, "File not found", path, 0);
}

FileWriteSeam gFileWriteSeam;

FILE *create_table_file(const char *path)
{
    FILE *f = (gFileWriteSeam && gFileWriteSeam(path)) ? nullptr : fopen(path, "wt");
    if (!f)
        fatal_error(0, "File problems", path, 0);
    return f;
}

int close_table_file(FILE *f, const char *path)
{
    if (!f)
        return -1;
    bool bad = ferror(f) != 0;
    if (fflush(f) != 0)
        bad = true;
    // On the disk before the caller relies on the file (a save set replaces
    // the previous one only after this).
    if (!bad && _commit(_fileno(f)) != 0)
        bad = true;
    if (fclose(f) != 0)
        bad = true;
    if (!bad && gFileWriteSeam && gFileWriteSeam(path))
        bad = true;
    if (bad)
        fatal_error(0, "Unable to write to file", path, 0);
    return bad ? -1 : 0;
}

int count_lines_in_range(const char *path, int lo, int hi)
{
    return read_lines_in_range(path, lo, hi, INT_MAX, [](char *, int) {});
}
