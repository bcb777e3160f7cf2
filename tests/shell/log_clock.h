// A fixed clock for the logs' date stamp: 3/2/1999 4:5:6.007 UTC.
#pragma once
#include <windows.h>

inline void fixed_clock(SYSTEMTIME *now)
{
    *now = {};
    now->wYear = 1999;
    now->wMonth = 3;
    now->wDay = 2;
    now->wHour = 4;
    now->wMinute = 5;
    now->wSecond = 6;
    now->wMilliseconds = 7;
}
