// State of a modem game.
#include "modem/modem_game.h"

int gModemLinkActive = 0;
int gModemSlave = 0;
int ModemTransferRole = 0;
