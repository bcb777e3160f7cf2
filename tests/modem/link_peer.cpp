// One end of the serial link test: opens COM1 through the real serial
// backend, brings the link up and exchanges a fixed stream of packets with
// the other end, which checks every packet it takes against the stream.
//
//   modem_link_peer master|slave COUNT RESULT_FILE
//
// The master sends COUNT packets, then takes COUNT/2 from the slave, then
// disconnects. Each side writes its outcome to RESULT_FILE:
//   "sent N", "got N", "fail <stage> <code>", "bad <index>", "done"
// and exits 0 when its part went through.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <direct.h>
#include <string>

#include "tests/shell/box_script.h"

#include "modem/modem_clock.h"
#include "modem/modem_config.h"
#include "modem/modem_game.h"
#include "modem/modem_packet.h"
#include "modem/modem_port.h"
#include "modem/modem_session.h"
#include "shell/config.h"
#include "shell/errors.h"

namespace {

FILE *result_file;

void note(const char *format, ...) __attribute__((format(printf, 1, 2)));
void note(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    vfprintf(result_file, format, args);
    va_end(args);
    fputc('\n', result_file);
    fflush(result_file);
}

int answer_box(const char *text, const char *, unsigned style)
{
    note("box %s", text);
    return (style & 0xF) == MB_ABORTRETRYIGNORE ? IDIGNORE : IDNO;
}

// The stream: packet k of a side, built from k alone so the receiver knows
// what it must get.
struct Expected {
    int type;
    int length;
    uint8_t data[DATA_LEN];
};

char text_buffer[32];

Expected packet_for(int side, int k)
{
    Expected e = {};
    int value = side * 100000 + k * 7 + 1;
    switch (k % 5) {
    case 0: e.type = SELECT_DEST_HEX; break;
    case 1: e.type = CHAT_PACKET; break;
    case 2: e.type = MESSAGE_BOX_CHOICE_PACKET; break;
    case 3: e.type = CORP_COMMANDER_NEXT; break;
    default: e.type = REST_PACKET; break;
    }
    if (e.type == CHAT_PACKET) {
        snprintf(text_buffer, sizeof text_buffer, "\x01%c piece %d", side ? 'S' : 'M', k);
        e.length = static_cast<int>(strlen(text_buffer));
        memcpy(e.data, text_buffer, e.length);
    } else if (e.type == CORP_COMMANDER_NEXT) {
        e.length = 1;
        e.data[0] = CORP_COMMANDER_NEXT;
    } else if (is_tagged_word_type(e.type)) {
        // A hex of the board or a rest choice, with the type in the word.
        value = e.type == SELECT_DEST_HEX ? (k % 50) * 100 + side * 20 + k % 20 : 1040 + k % 5;
        e.length = 4;
        e.data[0] = static_cast<uint8_t>(value);
        e.data[1] = static_cast<uint8_t>(value >> 8);
        e.data[2] = static_cast<uint8_t>(e.type);
    } else {
        e.length = 4;
        memcpy(e.data, &value, 4);
    }
    modem_packet_value = value;
    modem_packet_value2 = k + 5000;
    char_ptr_data = text_buffer;
    return e;
}

int send_stream(int side, int count)
{
    for (int k = 0; k < count; k++) {
        Expected e = packet_for(side, k);
        int result = transmit_packet(e.type);
        if (result != 0) {
            note("fail send %d %d", k, result);
            return 0;
        }
    }
    note("sent %d", count);
    return 1;
}

// Takes the peer's stream; a repeat (the same sequence number as the last
// one taken) is dropped, as the game's packet loop does.
int take_stream(int side, int count, int wait_ms)
{
    int last_sequence = -1;
    int got = 0;
    uint32_t start = modem_now_ms();
    while (got < count) {
        if (static_cast<int>(modem_now_ms() - start) > wait_ms) {
            note("fail take %d timeout", got);
            return 0;
        }
        if (SpaceUsedInRXBuffer(modem_port) <= 2) {
            modem_wait_ms(10);
            continue;
        }
        int result = get_packet(1);
        if (result != 0 || gLastPacket.type == EMPTY_PACKET)
            continue;
        if (gLastPacket.sequence == last_sequence)
            continue;
        last_sequence = gLastPacket.sequence;
        Expected e = packet_for(side, got);
        if (gLastPacket.type != e.type || gLastPacket.length != e.length ||
            memcmp(gLastPacket.data, e.data, e.length) != 0) {
            note("bad %d type=%d length=%d", got, gLastPacket.type, gLastPacket.length);
            return 0;
        }
        if (e.type == MESSAGE_BOX_CHOICE_PACKET) {
            int32_t id;
            memcpy(&id, gLastPacket.data + 4, 4);
            if (id != got + 5000) {
                note("bad %d message id %d", got, id);
                return 0;
            }
        }
        got++;
    }
    note("got %d", got);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: modem_link_peer master|slave COUNT RESULT_FILE\n");
        return 2;
    }
    int master = strcmp(argv[1], "master") == 0;
    int count = atoi(argv[2]);
    result_file = fopen(argv[3], "w");
    if (!result_file)
        return 2;
    _mkdir("logs");
    gMessageBoxHook = answer_box;
    gGameBoxHook = game_box_through_system_hook;
    gProgramEndHook = [](int) {};
    command_line_no_modem_log = 0;

    modem_new_game_reset();
    set_modem_config(0, 9600, "", master ? 0 : 1, 0, "AT&FZEV1T");
    if (open_modem_port_from_config() != 0) {
        note("fail open");
        return 1;
    }
    int result = establish_modem_link(master, 120000);
    if (result != 0) {
        note("fail link %d", result);
        return 1;
    }
    note("link %s", gPeerVersionText);
    modem_game = 1;

    int ok;
    if (master) {
        ok = send_stream(0, count);
        if (ok)
            ok = take_stream(1, count / 2, 240000);
        // Answer a resend of the slave's last packet before speaking.
        modem_wait_line_quiet(4500, 60000);
        transmit_packet(DISCONNECT_PACKET);
    } else {
        ok = take_stream(0, count, 240000);
        if (ok) {
            modem_wait_line_quiet(4500, 60000);
            ok = send_stream(1, count / 2);
        }
        if (ok) {
            // The master's disconnect ends the game; it is sent once and may
            // be lost on a bad line.
            uint32_t start = modem_now_ms();
            while (modem_now_ms() - start < 20000) {
                if (get_packet(0) == 0 && gLastPacket.type == DISCONNECT_PACKET) {
                    note("disconnect");
                    break;
                }
                modem_wait_ms(10);
            }
        }
    }
    modem_game = 0;
    close_modem_port();
    note(ok ? "done" : "stopped");
    fclose(result_file);
    return ok ? 0 : 1;
}
