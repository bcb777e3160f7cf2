// Sending a packet and collecting its reply; the good and bad replies of
// the receiving side.
#include <cstring>
#include <windows.h>

#include "modem/modem_clock.h"
#include "modem/modem_game.h"
#include "modem/modem_log.h"
#include "modem/modem_packet.h"
#include "modem/modem_port.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/mouse_cursor_mode.h"
#include "shell/system_message_box.h"
#include "shell/window_helpers.h"

namespace {

constexpr int MAX_ATTEMPTS = 12;
constexpr uint32_t REPLY_WAIT_MS = 3000;
constexpr uint32_t TRANSMIT_EMPTY_WAIT_MS = 300000;
constexpr int PEER_NOT_ACTIVE_DELAY_MS = 2000;
constexpr int RETRY_PAUSE_MS = 500;
constexpr int REPLY_PAUSE_MS = 25;
constexpr int POLL_PAUSE_MS = 1;

// Reads up to 4 reply bytes for 3 seconds and classifies them.
int collect_reply()
{
    write_modem_log(MLOG_WAIT_REPLY, 0);
    uint8_t bytes[REPLY_LEN];
    int count = 0;
    uint32_t start = modem_now_ms();
    while (count < REPLY_LEN && modem_now_ms() - start < REPLY_WAIT_MS) {
        int c = port_read_byte(modem_port);
        if (c >= 0)
            bytes[count++] = static_cast<uint8_t>(c);
        else
            modem_wait_ms(POLL_PAUSE_MS);
    }
    if (count == 0)
        return 22;

    int good = 0, bad = 0;
    for (int i = 0; i < count; i++) {
        if (bytes[i] == REPLY_GOOD)
            good++;
        else if (bytes[i] == REPLY_BAD)
            bad++;
    }
    int result;
    if (bad < good) {
        result = 0;
        write_modem_log(MLOG_GOT_GOOD, 0);
    } else if (bad > good) {
        result = 19;
        write_modem_log(MLOG_GOT_BAD, 0);
    } else if (good == 0) {
        result = 19;
        write_modem_log_bytes(MLOG_GOT_OTHER, 0, bytes, count);
    } else {
        result = 19;
        system_message_box("we got an even number of good and bads.   bytes_in=%d, "
                           "SpaceUsedInRXBuffer=%d",
                           count, SpaceUsedInRXBuffer(modem_port));
        write_modem_log(MLOG_GOT_EVEN, 0);
    }

    // Drop the rest of a reply that came in more than 4 bytes. The first
    // other byte may open the peer's next packet (a quick answer): it is
    // given back, not lost.
    modem_wait_ms(REPLY_PAUSE_MS);
    int c;
    do {
        c = port_read_byte(modem_port);
    } while (c == REPLY_GOOD || c == REPLY_BAD);
    if (c >= 0)
        port_unread_byte(modem_port, c);
    modem_log_message("at #2  ok=%d", result);
    return result;
}

// The attempts of one send; 0 delivered, else the code of the last attempt.
int send_attempts(int type)
{
    int result = 20;
    for (int attempt = 0; attempt < MAX_ATTEMPTS; attempt++) {
        port_clear(modem_port);
        int written = 0;
        for (; written < PACKET_LEN; written++) {
            int ok = port_write_byte(modem_port, data_out[written]);
            if (ok == PORT_PEER_NOT_ACTIVE && !link_established) {
                modem_log_message(
                    "About to delay for 5 seconds because the other machine is not yet active");
                modem_wait_ms(PEER_NOT_ACTIVE_DELAY_MS);
                break;
            }
            if (ok != 0) {
                system_message_box("While transmitting packet there was an error on byte #%d "
                                   "of packetType=%d, ok=%d",
                                   written, type, ok);
                break;
            }
            if (modem_user_aborts())
                return 6;
        }
        if (written < PACKET_LEN) {
            result = 20;
            continue;
        }
        if (modem_user_aborts())
            return 6;

        uint32_t start = modem_now_ms();
        while (port_transmit_busy(modem_port) && modem_now_ms() - start < TRANSMIT_EMPTY_WAIT_MS)
            modem_wait_ms(POLL_PAUSE_MS);
        if (port_transmit_busy(modem_port)) {
            result = 18;
            port_clear(modem_port);
            modem_wait_ms(RETRY_PAUSE_MS);
            continue;
        }

        // The peer never acknowledges a disconnect.
        if (type == DISCONNECT_PACKET)
            return 0;
        result = collect_reply();
        if (result == 0)
            return 0;
        port_clear(modem_port);
        modem_wait_ms(RETRY_PAUSE_MS);
    }
    return result;
}

void write_reply(uint8_t byte, const char *error_format)
{
    for (int i = 0; i < REPLY_LEN; i++) {
        int ok = port_write_byte(modem_port, byte);
        if (ok != 0) {
            system_message_box(error_format, i, ok);
            break;
        }
    }
    // The reply must be on the line before the caller clears the port.
    uint32_t start = modem_now_ms();
    while (port_transmit_busy(modem_port) && modem_now_ms() - start < 1000)
        modem_wait_ms(POLL_PAUSE_MS);
}

} // namespace

int transmit_packet(int type)
{
    if (!modem_game && type != CONNECTION_CHECK_PACKET)
        return 0;
    ModemBusyCount++;

    // Every way out below re-enables the window and gives the focus back.
    HWND focus = GetFocus();
    if (TopLevelWindow)
        EnableWindow(TopLevelWindow, FALSE);
    if (type != DISCONNECT_PACKET && gMouseCursorMode != MOUSE_MODE_CHAT)
        refresh_mouse_cursor();

    int result = 20;
    KAZ_ASSERT(modem_port != NULL);
    if (modem_port) {
        if (type == DISCONNECT_PACKET && num_of_data_packets_out > 0)
            clear_outgoing_packet();
        if (build_packet(type)) {
            data_out[6] = static_cast<uint8_t>(gModemSequenceOut);
            gModemSequenceOut = (gModemSequenceOut + 1) & 0xFF;
            modem_log_message("About to transmit   packet_type=%d", type);
            write_modem_log_bytes(MLOG_SENT_PACKET, type, data_out, PACKET_LEN);
            result = send_attempts(type);
        }
    }

    modem_log_message("Back From Transmitting");
    clear_outgoing_packet();
    if (TopLevelWindow)
        EnableWindow(TopLevelWindow, TRUE);
    if (focus && IsWindow(focus))
        SetFocus(focus);
    ModemBusyCount--;
    return result;
}

void send_good_reply()
{
    ModemBusyCount++;
    write_reply(REPLY_GOOD, "While transmitting good response there was an error on byte #%d ok=%d");
    write_modem_log(MLOG_SENT_GOOD, 0);
    modem_log_message("Sent back a good");
    modem_wait_ms(REPLY_PAUSE_MS);
    ModemBusyCount--;
}

// A bad reply before the link is up would answer the peer's probing with
// noise, so it goes out only once the link is established.
void send_bad_reply()
{
    ModemBusyCount++;
    modem_log_message("about to Send back a bad #1    link_established=%d, modem_game=%d",
                      link_established, modem_game);
    if (link_established) {
        write_reply(REPLY_BAD, "While transmitting bad response there was an error on byte #%d ok=%d");
        write_modem_log(MLOG_SENT_BAD, 0);
        modem_log_message("Sent back a bad");
    }
    modem_wait_ms(REPLY_PAUSE_MS);
    ModemBusyCount--;
}
