/*
 * Keeps one log file open in g_log, which is null while logging is off; calls to UpdateLog before
 * a successful OpenUpdateLog or after CloseUpdateLog write nothing.
 */
#include "tools/common/update_log.h"
#include <windows.h>
#include <cstdarg>
#include <cstdio>

namespace {
FILE* g_log = nullptr;
}

bool OpenUpdateLog()
{
    if (g_log)
        return true;
    // Only a file someone created asks for logging; never create one.
    DWORD a = GetFileAttributesA(UPDATE_LOG_FILE);
    if (a == INVALID_FILE_ATTRIBUTES || (a & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    g_log = fopen(UPDATE_LOG_FILE, "wt");
    if (!g_log)
        return false;
    fputs(LOG_HEADER, g_log);
    fflush(g_log);
    return true;
}

void UpdateLog(const char* format, ...)
{
    if (!g_log)
        return;
    va_list args;
    va_start(args, format);
    vfprintf(g_log, format, args);
    va_end(args);
    // Flushed at each call, so the lines so far survive a run that ends abruptly.
    fflush(g_log);
}

void CloseUpdateLog()
{
    if (g_log)
        fclose(g_log);
    g_log = nullptr;
}

bool UpdateLogIsOn()
{
    return g_log != nullptr;
}
