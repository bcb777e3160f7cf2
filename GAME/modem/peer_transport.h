// The order bus's transport to other machines: empty in this program.
#pragma once

struct OrderRecord;

// The order bus's connection kind (2, 3 or 4 name a transport).
extern int gPeerTransportKind;

// Hands an order to the transport of the connection kind; the result is
// the target (the kind itself when it names no transport).
int send_order_to_peer(const OrderRecord *order, int target);
// Asks the transport for the next order; none is ever delivered, so the
// received flag stays as the caller set it.
void receive_order_from_peer(OrderRecord *order, int *received);
