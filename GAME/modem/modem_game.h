// State of a modem game shared with the rest of the program.
#pragma once
#include "modem/modem_services.h"   // the modem state, the message-box answers

extern int gModemLinkActive;    // the link is up and the idle poll may receive
extern int gModemSlave;         // this machine receives the file and waits
extern int ModemTransferRole;   // 1 sending machine, 2 receiving machine

// Sends a packet of the local player's action to the peer. Outside a modem
// game nothing is sent (0). A failed send is reported with the place and
// ends the modem game; the code is returned and the action must stop.
int send_action_to_peer(int type, const char *where);

// 1 in a modem game while the chat window is open: the map and the
// message bar then take no input.
int modem_chat_open();

// The main loop's modem step.
void modem_idle_poll();
// Opens chat (1 asked for here, 0 started by the peer).
void enter_chat_mode(int local_request);
