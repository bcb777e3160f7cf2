// Windows device names (CON, PRN, AUX, NUL, COM1-9, LPT1-9, CLOCK$,
// CONIN$, CONOUT$): opening one opens the device, whatever folder or
// extension goes with it, and a read then blocks. Names that come from a
// file or a peer are checked with these before they become paths.
#pragma once
#include <cctype>
#include <cstddef>
#include <cstring>

// 1 when the part of length n (one name, no separators) names a device:
// its text before the first "." (trailing blanks and dots dropped), in any
// case.
inline int is_device_name_part(const char *part, size_t n)
{
    size_t base = 0;
    while (base < n && part[base] != '.')
        base++;
    while (base > 0 && (part[base - 1] == ' ' || part[base - 1] == '.'))
        base--;
    char b[8];
    if (base == 0 || base >= sizeof b)
        return 0;
    for (size_t i = 0; i < base; i++)
        b[i] = static_cast<char>(toupper(static_cast<unsigned char>(part[i])));
    b[base] = 0;
    static const char *const kNames[] = {"CON", "PRN", "AUX", "NUL", "CLOCK$", "CONIN$", "CONOUT$"};
    for (const char *name : kNames)
        if (strcmp(b, name) == 0)
            return 1;
    if (base == 4 && (memcmp(b, "COM", 3) == 0 || memcmp(b, "LPT", 3) == 0) && b[3] >= '1' &&
        b[3] <= '9')
        return 1;
    return 0;
}

// 1 when any part of the path (between "\", "/" and ":") names a device.
inline int is_device_name(const char *path)
{
    if (!path)
        return 0;
    const char *p = path;
    for (;;) {
        size_t n = strcspn(p, "\\/:");
        if (is_device_name_part(p, n))
            return 1;
        if (!p[n])
            return 0;
        p += n + 1;
    }
}
