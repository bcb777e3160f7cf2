// The Win32 serial line behind the port object.
#pragma once
#include "modem/modem_port.h"

// Opens COM1..COM4 (port index 0..3) at the baud rate, 8 data bits, no
// parity, one stop bit, no flow control, reads that never block. Null when
// the port cannot be opened.
ModemPort *open_serial_port(int port_index, int baud);
