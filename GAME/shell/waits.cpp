// Waits that read no messages; the music is still fed while no modem
// routine runs.
#include "shell/waits.h"

#include <mmsystem.h>

#include "shell/sound.h"

TickHook gTickHook;
int ModemBusyCount = 0;

static DWORD tick_ms()
{
    return gTickHook ? gTickHook() : timeGetTime();
}

void busy_wait_ms(int ms)
{
    DWORD start = tick_ms();
    DWORD wait = ms > 0 ? (DWORD)ms : 0;
    // Wrap-safe: compare the time passed, not the tick against an end.
    for (;;) {
        DWORD now = tick_ms();
        if (now - start >= wait)
            break;
        if (now % 50 == 0 && ModemBusyCount == 0)
            music_refill();
    }
}

void sleep_ms(int ms)
{
    busy_wait_ms(ms);
}
