// The order bus's transport to other machines: empty in this program.
#pragma once
#include "modem/modem_services.h"   // send_order_to_peer, receive_order_from_peer

struct OrderRecord;

// The order bus's connection kind (2, 3 or 4 name a transport).
extern int gPeerTransportKind;
