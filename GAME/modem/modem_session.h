// The life of the link: the reset at start-up, the link set-up, the end of
// a modem game with hang-up and port close.
#pragma once
#include <windows.h>

#include "modem/modem_port.h"

// Clears all link state, writes the logs' new-game entries, loads the
// settings and empties the answer queue. Run once at start-up.
void modem_new_game_reset();
// Leaves modem play: clears the link flags, hangs up (a calling machine)
// and closes the port, empties the answer queue.
void end_modem_game();
void close_modem_port();
void hang_up_and_close();
void hang_up_modem(ModemPort *port);

// ---- Link set-up ----
// Opens the port of the settings (a port index outside 0..3 takes COM2, an
// unknown baud rate 9600). 0 when open, else 2 ("Unable to install modem").
int open_modem_port_from_config();
// On a phone line: initialises the modem, then dials the settings' number
// (calling machine) or waits for the call (answering machine), each wait
// bounded; nothing to do on a null-modem cable. 0, or 1 bad number, 5 the
// modem does not answer, 3 no connection, 16 no auto answer, 17 no call.
int modem_dial(int wait_ms);
// Both machines send their version text and take the peer's: the calling
// machine (originate flag) is the master and speaks first, the answering
// machine is the slave. 0 when the link is up, else a modem error code.
// Every wait is bounded (wait_ms in all).
int establish_modem_link(int master, int wait_ms);
// Answers the peer's resends until the line was quiet for quiet_ms (at most
// max_ms): the turn of a half-duplex link. 0, 7 time-out, 6 aborted.
int modem_wait_line_quiet(int quiet_ms, int max_ms);
// The turn of the link inside a game: the machine that took the peer's last
// packet and speaks next first lets the peer's resends (of a lost good
// reply) die away, so that its own packet cannot meet one on the line.
int modem_turnaround();

// The connection dialog (125): settings, port, dialling and link set-up;
// 1 when the link is up.
int run_modem_connect_dialog(HWND owner);
