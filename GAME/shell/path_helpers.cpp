// Path routines. Names come from data files: results are bounded and the
// caller's text is never changed.
#include "shell/path_helpers.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/data_services.h"
#include "shell/config.h"
#include "shell/errors.h"
#include "platform/files/device_names.h"

// A copy of name without its line feeds, cut to size - 1 characters.
static void copy_without_line_feeds(char *out, size_t size, const char *name)
{
    // The loop stops at size - 1, so size must be at least 1. A dropped line feed does not use up
    // room: n moves on kept characters alone. A null name gives an empty string.
    size_t n = 0;
    for (const char *p = name ? name : ""; *p && n < size - 1; p++)
        if (*p != '\n')
            out[n++] = *p;
    out[n] = '\0';
}

static void copy_range(char *out, size_t size, const char *from, size_t len)
{
    // The source need not end after len characters, so this serves for cutting a piece out of a
    // longer path. As above, size must be at least 1.
    if (len > size - 1)
        len = size - 1;
    memcpy(out, from, len);
    out[len] = '\0';
}

int has_drive_letter(const char *path)
{
    // The first character is tested before the second, so an empty string is never read past its
    // end.
    return path && path[0] && path[1] == ':';
}

int last_backslash(const char *path)
{
    const char *p = path ? strrchr(path, '\\') : nullptr;
    return p ? static_cast<int>(p - path) : -1;
}

// Takes the first colon and the last backslash, so "C:\MAPS\a.map" gives "C:", "\MAPS\" and
// "a.map". With no colon the folder is empty, even if the path has backslashes. The path must not
// be null.
void split_path(const char *path, char *drive, char *folder, char *name)
{
    const char *colon = strchr(path, ':');
    const char *slash = strrchr(path, '\\');
    if (colon) {
        // A path that begins with the colon has no letter before it; the drive is then ":" alone
        // and nothing before the buffer is read.
        const char *start = colon > path ? colon - 1 : colon;
        copy_range(drive, DRIVE_TEXT_SIZE, start, static_cast<size_t>(colon - start) + 1);
    }
    folder[0] = '\0';
    // The length takes in the backslash itself: in "C:\MAPS\a.map" the colon is at 1 and the last
    // backslash at 7, which makes 6 characters.
    if (colon && slash && slash > colon)
        copy_range(folder, PATH_TEXT_SIZE, colon + 1, static_cast<size_t>(slash - colon));
    copy_range(name, PATH_TEXT_SIZE, slash ? slash + 1 : path,
               strlen(slash ? slash + 1 : path));
}

void split_file_extension(const char *name, char *base, char *extension)
{
    // The first dot decides, so "a.b.txt" splits into "a" and ".b.txt".
    const char *dot = strchr(name, '.');
    size_t base_len = dot ? static_cast<size_t>(dot - name) : strlen(name);
    copy_range(base, PATH_TEXT_SIZE, name, base_len);
    copy_range(extension, PATH_TEXT_SIZE, dot ? dot : "", dot ? strlen(dot) : 0);
}

void make_file_path(char *out, const char *drive, const char *folder, const char *name)
{
    char clean[PATH_TEXT_SIZE];
    copy_without_line_feeds(clean, sizeof clean, name);
    // The parts are joined as they stand, with no separator put in; a folder has to bring its own
    // closing backslash.
    snprintf(out, PATH_TEXT_SIZE, "%s%s%s", drive ? drive : "", folder ? folder : "", clean);
}

void make_data_file_path(char *out, const char *name, int which)
{
    char clean[PATH_TEXT_SIZE];
    copy_without_line_feeds(clean, sizeof clean, name);
    // The test runs on the cleaned text, so a line feed in front cannot hide a drive letter.
    if (has_drive_letter(clean))
        snprintf(out, PATH_TEXT_SIZE, "%s", clean);
    else
        snprintf(out, PATH_TEXT_SIZE, "%s%s", which == 1 ? SaveGamePath : ScenarioPath, clean);
}

int count_records_in_file(const char *file_name)
{
    char clean[PATH_TEXT_SIZE];
    copy_without_line_feeds(clean, sizeof clean, file_name);
    // A device name would open the device instead of a file, so it takes the same way out as a
    // missing file.
    FILE *f = is_device_name(clean) ? nullptr : fopen(clean, "r");
    if (!f) {
        fatal_error(0, "File not found", clean, __LINE__);
        return -1;
    }
    char line[500];
    int count = 0;
    while (fgets(line, sizeof line, f)) {
        // atol gives 0 for blank lines and lines that begin with text, which leaves them out of
        // the count.
        long value = atol(line);
        if (value >= 1 && value <= 999999)
            count++;
    }
    fclose(f);
    return count;
}

static bool starts_with_nocase(const char *text, const char *prefix)
{
    // A text shorter than the prefix fails at its terminator, so the loop never runs past it. The
    // casts are needed because tolower is undefined for negative char values.
    for (; *prefix; text++, prefix++)
        if (tolower((unsigned char)*text) != tolower((unsigned char)*prefix))
            return false;
    return true;
}

int name_stays_inside(const char *name)
{
    if (!name || is_device_name(name))
        return 0;
    if (has_drive_letter(name)) {
        // An empty GamePath would match as a prefix of every path, so it is refused first.
        if (!GamePath[0] || !starts_with_nocase(name, GamePath))
            return 0;
        name += strlen(GamePath);
    } else if (name[0] == '\\' || name[0] == '/') {
        return 0;
    }
    // Looks at each part between separators. "maps\..\x" is refused at its second part, while
    // "a..b" passes, since just a part of exactly two dots counts.
    const char *p = name;
    while (*p) {
        const char *end = p;
        while (*end && *end != '\\' && *end != '/')
            end++;
        if (end - p == 2 && p[0] == '.' && p[1] == '.')
            return 0;
        p = *end ? end + 1 : end;
    }
    return 1;
}

int plain_file_name(const char *name)
{
    if (!name || !name[0] || strpbrk(name, "\\/:\r\n"))
        return 0;
    if (!strcmp(name, ".") || !strcmp(name, ".."))
        return 0;
    return name_stays_inside(name);
}

int game_member_path(const char *folder, const char *name, char *path, int size)
{
    // The path is written even for a refused name, so the caller always gets a terminated string;
    // size must be above 0.
    const char *n = name ? name : "";
    bool ok = n[0] && !strpbrk(n, "\r\n") && name_stays_inside(n);
    if (ok && has_drive_letter(n))
        snprintf(path, (size_t)size, "%s", n);
    else
        snprintf(path, (size_t)size, "%s%s", folder ? folder : "", n);
    if (!ok) {
        fatal_error(0, "File not found", n, 0);
        return 0;
    }
    return 1;
}

FILE *open_game_member(const char *folder, const char *name, const char *mode, char *path, int size)
{
    if (!game_member_path(folder, name, path, size))
        return nullptr;
    // The caller owns the returned file and closes it.
    FILE *f = fopen(path, mode);
    if (!f)
        fatal_error(0, "File not found", path, 0);
    return f;
}
