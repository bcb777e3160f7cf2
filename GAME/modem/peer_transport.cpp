/*
 * Chooses a send or receive routine by connection kind; all six routines have empty bodies, so no
 * order leaves or arrives here.
 */
#include "modem/peer_transport.h"

int gPeerTransportKind = 0;

namespace {

void send_kind_2(const OrderRecord *) {}
void send_kind_3(const OrderRecord *) {}
void send_kind_4(const OrderRecord *) {}
void receive_kind_2(OrderRecord *, int *) {}
void receive_kind_3(OrderRecord *, int *) {}
void receive_kind_4(OrderRecord *, int *) {}

} // namespace

// Returns the target for kinds 2 to 4, otherwise the kind itself, so kind 0 gives 0 whatever the
// target.
int send_order_to_peer(const OrderRecord *order, int target)
{
    switch (gPeerTransportKind) {
    case 2: send_kind_2(order); break;
    case 3: send_kind_3(order); break;
    case 4: send_kind_4(order); break;
    default: return gPeerTransportKind;
    }
    return target;
}

void receive_order_from_peer(OrderRecord *order, int *received)
{
    switch (gPeerTransportKind) {
    case 2: receive_kind_2(order, received); break;
    case 3: receive_kind_3(order, received); break;
    case 4: receive_kind_4(order, received); break;
    default: break;
    }
}

