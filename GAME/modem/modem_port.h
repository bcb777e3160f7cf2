// The port object of modem play: the packet layer reaches the serial line
// only through these operations, so a real COM port and the scripted port of
// the tests are interchangeable.
#pragma once
#include <cstdint>

#include "shell/game_type.h"   // modem_port, the open port

// write_byte refuses with this while the other machine is not active yet.
constexpr int PORT_PEER_NOT_ACTIVE = -36;

struct ModemPort;

struct ModemPortOps {
    int (*write_byte)(ModemPort *port, int byte);  // 0 written, else refused
    int (*read_byte)(ModemPort *port);             // 0..255, negative when none
    int (*bytes_waiting)(ModemPort *port);         // received, not yet read
    int (*transmit_busy)(ModemPort *port);         // non-zero while sending
    void (*clear)(ModemPort *port);                // drop both buffers
    void (*line_control)(ModemPort *port, int on); // 0 hangs up
    void (*close)(ModemPort *port);                // frees the port too
    int (*status)(ModemPort *port);                // shown by error reports
};

struct ModemPort {
    const ModemPortOps *ops;
    void *impl;
};


int port_write_byte(ModemPort *port, int byte);
int port_read_byte(ModemPort *port);
int SpaceUsedInRXBuffer(ModemPort *port);
int port_transmit_busy(ModemPort *port);
void port_clear(ModemPort *port);
void port_line_control(ModemPort *port, int on);
void port_close(ModemPort *port);
int port_status(ModemPort *port);
// Gives one byte back to be read first (reads and the count include it).
void port_unread_byte(ModemPort *port, int byte);
