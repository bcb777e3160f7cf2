// Least form of the main loop's modem step until the packet loop is built:
// it keeps to the guards that every caller relies on and receives nothing.
#include "modem/modem_game.h"
#include "modem/modem_packet.h"
#include "shell/video.h"

void modem_idle_poll()
{
    if (VideoInProgress || ModemBusyCount > 0 || !gModemLinkActive)
        return;
}
