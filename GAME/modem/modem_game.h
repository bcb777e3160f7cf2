// State of a modem game shared with the rest of the program.
#pragma once

extern int modem_game;          // the current game is played over the link
extern int gModemLinkActive;    // the link is up and the idle poll may receive
extern int LocalSide;           // the side played at this machine
extern int gModemMaster;        // this machine chose the battle
extern int gModemSlave;         // this machine receives the file and waits
extern int ModemTransferRole;   // 1 sending machine, 2 receiving machine
// The name the shell's Parts use for the master flag.
inline int &ModemMaster = gModemMaster;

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
// The answer that counts for a message box of a modem game.
int get_modem_message_box_choice(int message_id, int local_answer, int reverse);
// Empties the queue of answers received from the peer.
void clear_modem_message_replies();
