/*
 * Simulates a modem port and the machine behind it inside the test process. Written bytes are
 * recorded and counted into packets of 28, and the last byte of a packet queues the peer's
 * scripted answer in rx, stamped with the virtual time at which it falls due. A read yields a byte
 * only once gVirtualNow has reached that stamp. The clock moves by tick reads alone, so
 * install_virtual_clock has to run before code that waits on the tick.
 */
#include "scripted_port.h"

#include <windows.h>

#include "TOLV/program.h"

uint32_t gVirtualNow = 100000;

namespace {

DWORD virtual_tick() { return gVirtualNow++; }

ScriptedPort *scripted(ModemPort *port) { return static_cast<ScriptedPort *>(port->impl); }

int due_count(ScriptedPort *s)
{
    int n = 0;
    // rx is kept in time order, so the count can stop at the first byte not yet due.
    for (auto &entry : s->rx)
        if (entry.first <= gVirtualNow)
            n++;
        else
            break;
    return n;
}

int s_write(ModemPort *port, int byte)
{
    ScriptedPort *s = scripted(port);
    // A refusal leaves the count as it is, so further writes are refused too until s_clear zeroes
    // it.
    if (s->refuse_from_byte >= 0 && s->frame_bytes >= s->refuse_from_byte)
        return s->refuse_code;
    s->written.push_back(static_cast<uint8_t>(byte));
    if (s->auto_peer && s->frame_bytes == 0 && byte != 0xFA) {
        // A reply or a synchronisation byte, not the start of a packet.
        if (byte == 99)
            script_feed(s, {98}, 5);
        return 0;
    }
    // This is the 28th byte. The follow-up is set for 50 ms after the good reply.
    if (s->auto_peer && s->frame_bytes == 27) {
        s->frame_bytes = 0;
        script_feed(s, {253, 253, 253, 253}, 10);
        if (!s->follow_up.empty()) {
            script_feed(s, s->follow_up, 60);
            s->follow_up.clear();
        }
        return 0;
    }
    if (++s->frame_bytes == 28) {
        s->frame_bytes = 0;
        if (!s->replies.empty()) {
            ScriptedReply reply = s->replies.front();
            s->replies.pop_front();
            script_feed(s, reply.bytes, reply.delay_ms);
        }
    }
    return 0;
}

int s_read(ModemPort *port)
{
    ScriptedPort *s = scripted(port);
    if (s->rx.empty() || s->rx.front().first > gVirtualNow)
        return -1;
    int b = s->rx.front().second;
    s->rx.pop_front();
    return b;
}

int s_waiting(ModemPort *port) { return due_count(scripted(port)); }

int s_busy(ModemPort *port) { return scripted(port)->transmit_stuck; }

void s_clear(ModemPort *port)
{
    ScriptedPort *s = scripted(port);
    s->clears++;
    s->frame_bytes = 0;
    // Bytes not yet due survive a clear, so a late reply can still arrive.
    while (!s->rx.empty() && s->rx.front().first <= gVirtualNow)
        s->rx.pop_front();
}

void s_line(ModemPort *port, int on)
{
    ScriptedPort *s = scripted(port);
    s->line_calls++;
    s->last_line = on;
}

void s_close(ModemPort *port) { scripted(port)->closed++; }

int s_status(ModemPort *port) { return scripted(port)->status_word; }

const ModemPortOps kScriptedOps = {s_write, s_read,  s_waiting, s_busy,
                                   s_clear, s_line, s_close,   s_status};

} // namespace

void install_virtual_clock() { gTickHook = virtual_tick; }
void remove_virtual_clock() { gTickHook = nullptr; }

// Ports are kept for the life of the test program: a closed one may still
// be inspected.
ScriptedPort *open_scripted_port()
{
    ScriptedPort *s = new ScriptedPort();
    s->port.ops = &kScriptedOps;
    s->port.impl = s;
    // The 0 left by value-initialisation would refuse the very first byte.
    s->refuse_from_byte = -1;
    modem_port = &s->port;
    return s;
}

void script_feed(ScriptedPort *port, const std::vector<uint8_t> &bytes, int delay_ms)
{
    // With a byte already queued for 100060, one fed for 100010 is moved to 100060.
    uint32_t due = gVirtualNow + static_cast<uint32_t>(delay_ms);
    // Arrivals stay in time order.
    if (!port->rx.empty() && port->rx.back().first > due)
        due = port->rx.back().first;
    for (uint8_t b : bytes)
        port->rx.emplace_back(due, b);
}

int count_written(const ScriptedPort *port, uint8_t value)
{
    int n = 0;
    for (uint8_t b : port->written)
        n += b == value;
    return n;
}
