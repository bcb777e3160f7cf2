// An in-process port for the modem tests: a virtual millisecond clock,
// bytes that arrive at set times, a scripted peer that answers each packet
// written with reply bytes after a delay, and hooks that refuse writes or
// hold the transmit buffer.
#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "modem/modem_port.h"

struct ScriptedReply {
    std::vector<uint8_t> bytes;  // empty: no answer at all
    int delay_ms;
};

struct ScriptedPort {
    ModemPort port;
    std::deque<std::pair<uint32_t, uint8_t>> rx;  // due time, byte
    std::vector<uint8_t> written;                 // every byte written
    int frame_bytes;                              // written since the last reply was due
    std::deque<ScriptedReply> replies;            // one per packet written
    int refuse_from_byte;                         // -1: never; else refuse that byte
    int refuse_code;
    int transmit_stuck;
    int clears;
    int line_calls;
    int last_line;
    int closed;
    int status_word;
    // The peer as it answers in step: every packet written gets a good
    // reply, every synchronisation byte 'c' outside a packet the answer 'b'.
    int auto_peer;
    // With auto_peer: bytes the peer sends after its next good reply.
    std::vector<uint8_t> follow_up;
};

// The virtual clock: every read of the tick moves it on by 1 ms.
extern uint32_t gVirtualNow;
void install_virtual_clock();
void remove_virtual_clock();

// A new port, installed as modem_port.
ScriptedPort *open_scripted_port();
// Bytes that arrive delay_ms from now.
void script_feed(ScriptedPort *port, const std::vector<uint8_t> &bytes, int delay_ms = 0);
// A port's bytes written as reply bytes (groups of four).
int count_written(const ScriptedPort *port, uint8_t value);
