// Serial backend over the Win32 comm functions. Reads never block (the comm
// timeouts return at once) and are served from a small buffer of our own so
// that a 28-byte packet costs a few ReadFile calls, not 28. A virtual port
// (a pseudo-terminal under Wine) lacks the modem lines: GetCommModemStatus
// and EscapeCommFunction may fail there, which is not an error.
#include "modem/serial_port.h"

#include <cstdio>
#include <cstdlib>
#include <windows.h>

namespace {

struct SerialPort {
    ModemPort port;
    HANDLE handle;
    uint8_t rx[512];
    int rx_head;
    int rx_count;
    DWORD last_errors;
};

SerialPort *serial(ModemPort *port) { return static_cast<SerialPort *>(port->impl); }

DWORD queued_in(SerialPort *s, DWORD *out_queue)
{
    COMSTAT stat = {};
    DWORD errors = 0;
    if (!ClearCommError(s->handle, &errors, &stat))
        return 0;
    s->last_errors |= errors;
    if (out_queue)
        *out_queue = stat.cbOutQue;
    return stat.cbInQue;
}

void fill_rx(SerialPort *s)
{
    if (s->rx_count > 0)
        return;
    s->rx_head = 0;
    DWORD got = 0;
    if (ReadFile(s->handle, s->rx, sizeof s->rx, &got, nullptr))
        s->rx_count = static_cast<int>(got);
}

int serial_write_byte(ModemPort *port, int byte)
{
    SerialPort *s = serial(port);
    uint8_t b = static_cast<uint8_t>(byte);
    DWORD written = 0;
    if (!WriteFile(s->handle, &b, 1, &written, nullptr))
        return -1;
    // Nothing left within the write time-out: the other end holds the line.
    return written == 1 ? 0 : PORT_PEER_NOT_ACTIVE;
}

int serial_read_byte(ModemPort *port)
{
    SerialPort *s = serial(port);
    fill_rx(s);
    if (s->rx_count == 0)
        return -1;
    int b = s->rx[s->rx_head++];
    s->rx_count--;
    return b;
}

int serial_bytes_waiting(ModemPort *port)
{
    SerialPort *s = serial(port);
    return s->rx_count + static_cast<int>(queued_in(s, nullptr));
}

int serial_transmit_busy(ModemPort *port)
{
    SerialPort *s = serial(port);
    DWORD out = 0;
    queued_in(s, &out);
    return out != 0;
}

void serial_clear(ModemPort *port)
{
    SerialPort *s = serial(port);
    PurgeComm(s->handle, PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT);
    s->rx_head = 0;
    s->rx_count = 0;
}

void serial_line_control(ModemPort *port, int on)
{
    SerialPort *s = serial(port);
    EscapeCommFunction(s->handle, on ? SETDTR : CLRDTR);
}

void serial_close(ModemPort *port)
{
    SerialPort *s = serial(port);
    CloseHandle(s->handle);
    free(s);
}

// Low byte: the modem lines (CTS, DSR, RING, RLSD bits; 0 on a port without
// them); next byte: the line errors seen since the port opened.
int serial_status(ModemPort *port)
{
    SerialPort *s = serial(port);
    DWORD lines = 0;
    if (!GetCommModemStatus(s->handle, &lines))
        lines = 0;
    queued_in(s, nullptr);
    return static_cast<int>((lines & 0xFF) | ((s->last_errors & 0xFF) << 8));
}

const ModemPortOps kSerialOps = {
    serial_write_byte, serial_read_byte,     serial_bytes_waiting, serial_transmit_busy,
    serial_clear,      serial_line_control, serial_close,         serial_status,
};

} // namespace

ModemPort *open_serial_port(int port_index, int baud)
{
    if (port_index < 0 || port_index > 3)
        return nullptr;
    char name[16];
    snprintf(name, sizeof name, "\\\\.\\COM%d", port_index + 1);
    HANDLE h = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return nullptr;

    SetupComm(h, 4096, 4096);
    DCB dcb = {};
    dcb.DCBlength = sizeof dcb;
    if (GetCommState(h, &dcb)) {
        dcb.BaudRate = static_cast<DWORD>(baud);
        dcb.ByteSize = 8;
        dcb.Parity = NOPARITY;
        dcb.StopBits = ONESTOPBIT;
        dcb.fBinary = TRUE;
        dcb.fParity = FALSE;
        dcb.fOutxCtsFlow = FALSE;
        dcb.fOutxDsrFlow = FALSE;
        dcb.fDtrControl = DTR_CONTROL_ENABLE;
        dcb.fRtsControl = RTS_CONTROL_ENABLE;
        dcb.fDsrSensitivity = FALSE;
        dcb.fOutX = FALSE;
        dcb.fInX = FALSE;
        dcb.fNull = FALSE;
        dcb.fAbortOnError = FALSE;
        SetCommState(h, &dcb);  // a virtual port may refuse line settings
    }
    COMMTIMEOUTS timeouts = {};
    timeouts.ReadIntervalTimeout = MAXDWORD;  // return at once with what is there
    timeouts.ReadTotalTimeoutMultiplier = 0;
    timeouts.ReadTotalTimeoutConstant = 0;
    timeouts.WriteTotalTimeoutMultiplier = 0;
    timeouts.WriteTotalTimeoutConstant = 2000;
    SetCommTimeouts(h, &timeouts);
    PurgeComm(h, PURGE_RXCLEAR | PURGE_TXCLEAR);

    SerialPort *s = static_cast<SerialPort *>(calloc(1, sizeof(SerialPort)));
    if (!s) {
        CloseHandle(h);
        return nullptr;
    }
    s->handle = h;
    s->port.ops = &kSerialOps;
    s->port.impl = s;
    return &s->port;
}
