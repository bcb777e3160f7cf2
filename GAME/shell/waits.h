// Waits that read no messages; the music is still fed while no modem
// routine runs.
#pragma once
#include <windows.h>

void busy_wait_ms(int ms);
void sleep_ms(int ms);
// Test seam: the millisecond tick busy_wait_ms reads.
typedef DWORD (*TickHook)();
extern TickHook gTickHook;
// Modem routines under way; the waits feed the music only at 0.
extern int ModemBusyCount;
