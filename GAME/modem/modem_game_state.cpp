// State of a modem game.
#include "modem/modem_game.h"

int modem_game = 0;
int gModemLinkActive = 0;
int LocalSide = 0;
int gModemMaster = 0;
int gModemSlave = 0;
int ModemTransferRole = 0;
