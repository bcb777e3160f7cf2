// Least form of chat mode until it is built: nothing opens.
#include "modem/modem_game.h"
#include "modem/modem_packet.h"

void enter_chat_mode(int)
{
    ModemBusyCount++;
    ModemBusyCount--;
}
