// Opening the port from the settings and bringing the link up.
//
// Roles: the machine that places the call (originate flag, the default) is
// the master and speaks first; the answering machine is the slave. On a
// null-modem cable one player picks "answer" and starts first.
#include <cstring>

#include "modem/modem_clock.h"
#include "modem/modem_config.h"
#include "modem/modem_game.h"
#include "modem/modem_log.h"
#include "modem/modem_packet.h"
#include "modem/modem_play.h"
#include "modem/modem_session.h"
#include "modem/serial_port.h"

namespace {

// Longer than a sender waits for a reply and pauses before its resend.
constexpr int TURNAROUND_QUIET_MS = 4500;
constexpr int POLL_PAUSE_MS = 10;

int valid_baud(int baud)
{
    switch (baud) {
    case 1200: case 2400: case 4800: case 9600: case 14400: case 19200:
    case 38400: case 57600: case 115200:
        return 1;
    default:
        return 0;
    }
}

int time_left(uint32_t start, int wait_ms)
{
    return static_cast<int>(modem_now_ms() - start) < wait_ms;
}

// Receives until the peer's version text came.
int wait_for_connection_check(uint32_t start, int wait_ms)
{
    while (time_left(start, wait_ms)) {
        int result = get_packet(0);
        if (result == 6)
            return 6;
        if (result == 0 && gLastPacket.type == CONNECTION_CHECK_PACKET)
            return 0;
        modem_wait_ms(POLL_PAUSE_MS);
    }
    return 3;
}

int send_connection_check(uint32_t start, int wait_ms)
{
    int result = 3;
    while (time_left(start, wait_ms)) {
        result = transmit_packet(CONNECTION_CHECK_PACKET);
        if (result == 0 || result == 6)
            return result;
    }
    return result == 0 ? 3 : result;
}

} // namespace

// The link is half duplex: the side that took the peer's last packet keeps
// answering its resends (a lost good reply) until the line has been quiet
// long enough, and only then speaks itself.
int modem_wait_line_quiet(int quiet_ms, int max_ms)
{
    ModemBusyCount++;
    uint32_t start = modem_now_ms();
    uint32_t last_traffic = start;
    int result = 0;
    while (static_cast<int>(modem_now_ms() - last_traffic) < quiet_ms) {
        if (static_cast<int>(modem_now_ms() - start) >= max_ms) {
            result = 7;
            break;
        }
        if (SpaceUsedInRXBuffer(modem_port) > 0) {
            last_traffic = modem_now_ms();
            int got = get_packet(0);
            if (got == 6) {
                result = 6;
                break;
            }
            if (got == 10 || got == 22)
                port_clear(modem_port);
        }
        modem_wait_ms(POLL_PAUSE_MS);
    }
    ModemBusyCount--;
    return result;
}

int modem_turnaround()
{
    constexpr int TURNAROUND_MAX_MS = 30000;
    if (!modem_port)
        return 0;
    return modem_wait_line_quiet(TURNAROUND_QUIET_MS, TURNAROUND_MAX_MS);
}

int open_modem_port_from_config()
{
    int index = ModemConfig.port_index;
    if (index < 0 || index > 3)
        index = 1;
    int baud = valid_baud(ModemConfig.baud) ? ModemConfig.baud : 9600;
    if (modem_port)
        close_modem_port();
    modem_port = open_serial_port(index, baud);
    return modem_port ? 0 : 2;
}

int establish_modem_link(int master, int wait_ms)
{
    ModemBusyCount++;
    uint32_t start = modem_now_ms();
    link_established = 0;
    memset(gPeerVersionText, 0, sizeof gPeerVersionText);
    modem_log_message("Link set-up   master=%d", master);

    int result;
    if (master) {
        result = send_connection_check(start, wait_ms);
        if (result == 0) {
            link_established = 1;
            result = wait_for_connection_check(start, wait_ms);
        }
    } else {
        result = wait_for_connection_check(start, wait_ms);
        if (result == 0) {
            link_established = 1;
            modem_wait_line_quiet(TURNAROUND_QUIET_MS, wait_ms);
            result = send_connection_check(start, wait_ms);
        }
    }
    if (result == 0 && master)
        modem_wait_line_quiet(TURNAROUND_QUIET_MS, wait_ms);

    if (result == 0) {
        gModemMaster = master ? 1 : 0;
        gModemSlave = master ? 0 : 1;
        // The master sends the file; the slave becomes 2 when one comes.
        ModemTransferRole = master ? 1 : 0;
        reset_modem_play_state();
        gModemLinkActive = 1;
    } else {
        link_established = 0;
    }
    modem_log_message("Link set-up done   result=%d, peer=(%s)", result, gPeerVersionText);
    ModemBusyCount--;
    return result;
}

namespace {

// Only what a dial string may hold: the number can never add a command.
int phone_number_ok(const char *number)
{
    if (!number[0])
        return 0;
    for (const char *c = number; *c; c++)
        if (!strchr("0123456789 -()+*#,WwPpTt", *c))
            return 0;
    return 1;
}

int init_string_ok(const char *init)
{
    for (const char *c = init; *c; c++)
        if (*c < 0x20 || *c > 0x7E)
            return 0;
    return 1;
}

void send_command(const char *prefix, const char *text)
{
    for (const char *c = prefix; *c; c++)
        port_write_byte(modem_port, static_cast<uint8_t>(*c));
    for (const char *c = text; *c; c++)
        port_write_byte(modem_port, static_cast<uint8_t>(*c));
    port_write_byte(modem_port, '\r');
}

// 1 when the modem answered with the word within the time.
int wait_for_answer(const char *word, int wait_ms)
{
    char seen[64] = {};
    int used = 0;
    uint32_t start = modem_now_ms();
    while (static_cast<int>(modem_now_ms() - start) < wait_ms) {
        int c = port_read_byte(modem_port);
        if (c < 0) {
            modem_wait_ms(POLL_PAUSE_MS);
            continue;
        }
        if (used == static_cast<int>(sizeof seen) - 1) {
            memmove(seen, seen + 32, used - 32);
            used -= 32;
        }
        seen[used++] = static_cast<char>(c);
        seen[used] = 0;
        if (strstr(seen, word))
            return 1;
    }
    return 0;
}

} // namespace

int modem_dial(int wait_ms)
{
    if (!ModemConfig.line)
        return 0;
    int originate = !ModemConfig.answer;
    if (originate && !phone_number_ok(ModemConfig.phone))
        return 1;
    if (!init_string_ok(ModemConfig.init))
        return 5;
    send_command("", ModemConfig.init);
    if (!wait_for_answer("OK", 5000))
        return 5;
    port_clear(modem_port);
    if (originate) {
        send_command("ATDT", ModemConfig.phone);
        if (!wait_for_answer("CONNECT", wait_ms))
            return 3;
    } else {
        send_command("", "ATS0=1");
        if (!wait_for_answer("OK", 5000))
            return 16;
        if (!wait_for_answer("CONNECT", wait_ms))
            return 17;
    }
    // The rest of the modem's result line is not part of the link.
    modem_wait_ms(500);
    port_clear(modem_port);
    return 0;
}
