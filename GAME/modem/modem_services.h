// What the layers below ask of modem play. The modem state they read (the
// game flag, the sides, the port, the packet's word argument) lives in
// shell/game_type.h.
#pragma once
#include "shell/game_type.h"

struct OrderRecord;

// ---- Message boxes of a modem game ----
// The answer that counts for a message box of a modem game.
int get_modem_message_box_choice(int message_id, int local_answer, int reverse);
// Empties the queue of answers received from the peer.
void clear_modem_message_replies();

// ---- Packets ----
// Builds and sends one packet (its word argument in modem_packet_value); 0
// when delivered, else a modem error code (6 aborted, 18 transmit buffer
// stuck, 19 resend asked, 20 not written, 22 no reply). Outside a modem game
// only CONNECTION_CHECK_PACKET is sent.
int transmit_packet(int type);

// ---- A lost peer ----
// The link failed or the peer is gone: reports the code (with the place,
// when given), closes chat, ends the modem game and returns to the title
// (unless the battle result is showing).
void modem_peer_lost(const char *where, int code);

// ---- Synchronisation ----
// Wait until the peer reaches the same point; 1 same point, 2 ended by the
// peer, 0 timed out.
int sync_up_with_peer(int from_where);
int sync_up_with_peer_long_wait(int from_where);

// ---- The end of a battle ----
// In a modem game: "Battle over   turn=%d  board=%08x" in the modem log.
void log_modem_battle_end();

// ---- The order bus's transport to other machines ----
// Hands an order to the transport of the connection kind; the result is
// the target (the kind itself when it names no transport).
int send_order_to_peer(const OrderRecord *order, int target);
// Asks the transport for the next order; none is ever delivered, so the
// received flag stays as the caller set it.
void receive_order_from_peer(OrderRecord *order, int *received);
