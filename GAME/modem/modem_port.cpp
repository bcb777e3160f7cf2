// Calls through the port object; a missing port reads as empty and refuses
// writes, so a caller that lost its port never dereferences null.
#include "modem/modem_port.h"

namespace {

// One byte read and given back (the end of a reply's draining), served
// before the port's own bytes.
ModemPort *unread_port = nullptr;
int unread_byte = -1;

} // namespace

void port_unread_byte(ModemPort *port, int byte)
{
    unread_port = port;
    unread_byte = byte & 0xFF;
}

int port_write_byte(ModemPort *port, int byte)
{
    return port ? port->ops->write_byte(port, byte & 0xFF) : -1;
}

int port_read_byte(ModemPort *port)
{
    if (!port)
        return -1;
    if (unread_byte >= 0 && unread_port == port) {
        int b = unread_byte;
        unread_byte = -1;
        return b;
    }
    return port->ops->read_byte(port);
}

int SpaceUsedInRXBuffer(ModemPort *port)
{
    if (!port)
        return 0;
    return port->ops->bytes_waiting(port) + (unread_byte >= 0 && unread_port == port);
}

int port_transmit_busy(ModemPort *port)
{
    return port ? port->ops->transmit_busy(port) : 0;
}

void port_clear(ModemPort *port)
{
    if (!port)
        return;
    if (unread_port == port)
        unread_byte = -1;
    port->ops->clear(port);
}

void port_line_control(ModemPort *port, int on)
{
    if (port)
        port->ops->line_control(port, on);
}

void port_close(ModemPort *port)
{
    if (!port)
        return;
    if (unread_port == port) {
        unread_port = nullptr;
        unread_byte = -1;
    }
    port->ops->close(port);
}

int port_status(ModemPort *port)
{
    return port ? port->ops->status(port) : 0;
}
