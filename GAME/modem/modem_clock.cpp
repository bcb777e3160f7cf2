/*
 * Time reads go through gTickHook when one is set, otherwise through timeGetTime.
 */
#include "modem/modem_clock.h"

#include <windows.h>
#include <mmsystem.h>
#include "shell/waits.h"

uint32_t modem_now_ms()
{
    return gTickHook ? gTickHook() : timeGetTime();
}

void modem_wait_ms(int ms)
{
    if (ms > 0)
        busy_wait_ms(ms);
}
