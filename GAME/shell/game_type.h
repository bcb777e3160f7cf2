// Tests of the game type and of whether the player at this machine may act;
// the state of a modem game that every layer reads.
#pragma once

struct ModemPort;

extern int modem_game;          // the current game is played over the link
extern int LocalSide;           // the side played at this machine
extern int gModemMaster;        // this machine chose the battle
// The master flag under the name the shell's code uses.
inline int &ModemMaster = gModemMaster;
// The local loop of the description screen (phase 992): it runs while the
// first is set and ends when that screen sets the second.
extern int gModemDescWait;
extern int gModemDescDone;
// The open port, or null.
extern ModemPort *modem_port;
// The word argument that a caller sets before transmit_packet.
extern int modem_packet_value;

// 1 when GameType is 10 to 15.
int is_campaign_game();
// 1 when GameType is 0, 1, 2, 10, 11 or 12 (a game with a computer side).
int is_ai_game_type();
// 0 (with error sound 1051) when the computer plays the side to move in a
// modem game, or when check_side is set, the computer plays and LocalSide
// is not CurrentPlayer; else 1.
int may_player_act(int check_side);
