// Receiving a packet: gathering its bytes, checking it, acknowledging it.
//
// The checksum is the exclusive or of the counted data bytes only; that is
// the wire format both peers speak, so the header, type and sequence bytes
// are guarded by the field checks and by the stricter checks below instead.
#include <cstring>
#include <windows.h>

#include "board/board_tables.h"
#include "modem/modem_clock.h"
#include "modem/modem_game.h"
#include "modem/modem_log.h"
#include "modem/modem_packet.h"
#include "modem/modem_port.h"
#include "shell/errors.h"
#include "shell/mouse_cursor_mode.h"
#include "shell/system_message_box.h"
#include "shell/window_helpers.h"

namespace {

constexpr int MAX_TRIES = 6;
constexpr int FIRST_REST_CHOICE = 1040;
constexpr int LAST_REST_CHOICE = 1044;
constexpr uint32_t FULL_PACKET_WAIT_MS = 40000;
constexpr uint32_t PACKET_WAIT_MS = 150000;
constexpr int MAX_EMPTY_READS_WAITING = 300;
constexpr int MAX_EMPTY_READS = 3;
// Between two empty reads: a few byte times even at 2400 baud, so that a
// packet still arriving is not cut off.
constexpr int EMPTY_READ_PAUSE_MS = 10;
constexpr int MAX_SKIPPED_SYNC_BYTES = 1000;
constexpr int POLL_PAUSE_MS = 10;
constexpr int QUIET_MS = 30;
constexpr uint32_t SYNC_PACKET_WAIT_MS = 1000;
constexpr uint32_t MAX_QUIET_WAIT_MS = 1000;

// What the receiver knows of the peer's sequence numbers.
int recv_last_sequence = -1;
uint8_t recv_last_packet[PACKET_LEN];
int recv_pending_valid = 0;
uint8_t recv_pending_packet[PACKET_LEN];
int recv_unconfirmed_valid = 0;
uint8_t recv_unconfirmed_packet[PACKET_LEN];

int type_is_accepted(int type)
{
    return type == GAME_VERSION_CHECK_PACKET || type == CONNECTION_CHECK_PACKET ||
           type == SAVED_GAME_PACKET || type == REPLY_PACKET ||
           (type >= START_CHAT_PACKET && type <= GAME_OVER_PACKET) ||
           (type >= SYNC_UP_PACKET && type <= OPTION_CHANGE_NOT_OK_PACKET) ||
           (type >= SCENARIO_EXISTANCE_CHECK_PACKET && type <= REQUEST_EXIT_CHAT);
}

// Every packet a sender builds has the data layout of its type: own-type
// packets carry their type number, fixed forms their fixed length, texts
// only printable bytes within their length (a text ends at the length; the
// filler 4 follows it, so a length raised on the line counts a filler byte
// into the text). A type or length byte changed on the line seldom keeps
// that.
// (The filler is not read by anyone, so a changed filler byte does not
// refuse a packet.)
int packet_fits_its_type(const uint8_t *packet)
{
    int type = packet[4];
    int length = packet[HDR_START + 1];
    const uint8_t *data = packet + PACKET_START;
    // An action's word names its own type (see is_tagged_word_type).
    if (is_tagged_word_type(type) && (length != 4 || data[2] != type || data[3] != 0))
        return 0;
    switch (type) {
    case GAME_VERSION_CHECK_PACKET:
    case GAME_TYPE_PACKET:
    case OPTION_CHANGE_REQUEST_PACKET:
    case SCENARIO_EXISTANCE_REPLY_PACKET:
    case OK_FOR_CHAT_MODE:
    case OK_FOR_CHAT_RESPONSE:
        return length == 1;
    case CHAT_PACKET:
        // A chat piece starts with its position in the typed text.
        if (data[0] != 1 && data[0] != 19 && data[0] != 37 && data[0] != 55 && data[0] != 73)
            return 0;
        for (int i = 1; i < length; i++)
            if (data[i] < ' ')
                return 0;
        return 1;
    case CONNECTION_CHECK_PACKET:
    case SAVED_GAME_PACKET:
    case STANDARD_SCENARIO_PACKET:
        for (int i = 0; i < length; i++)
            if (data[i] < ' ')
                return 0;
        return 1;
    case END_MOVEMENT_PACKET:
    case DIG_IN_PACKET:
    case REST_PACKET: {
        // A rest choice.
        int value = tagged_word_value(data);
        return value >= FIRST_REST_CHOICE && value <= LAST_REST_CHOICE;
    }
    case SELECT_FIRST_UNIT_PACKET:
    case SELECT_SECOND_UNIT_PACKET:
    case SELECT_SOURCE_HEX:
    case SELECT_DEST_HEX:
        // A hex of the board in play.
        return is_board_hexnum(tagged_word_value(data));
    case MESSAGE_BOX_CHOICE_PACKET:
        return length == 4;
    case COMBAT_DATA_1_PACKET:
    case COMBAT_DATA_2_PACKET:
        return length == 18;
    case FLAGS_PACKET_1:
        return length == 7;
    case SCENARIO_EXISTANCE_CHECK_PACKET:
        return length == 5;
    default:  // the packets that carry their own type
        return length == 1 && data[0] == type;
    }
}

// The bytes that mean something: header, length, type, checksum, sequence
// number and the data that is read (the counted bytes, and the message id of
// a message-box answer). The filler may differ between two copies.
int same_packet(const uint8_t *a, const uint8_t *b)
{
    if (memcmp(a + HDR_START, b + HDR_START, PACKET_START - HDR_START) != 0)
        return 0;
    int used = a[HDR_START + 1];
    if (a[4] == MESSAGE_BOX_CHOICE_PACKET)
        used = 8;
    if (used > DATA_LEN)
        used = DATA_LEN;
    return memcmp(a + PACKET_START, b + PACKET_START, used) == 0;
}

// A sender numbers its packets one up each, and repeats a packet with the
// same bytes. So the next number, or the last one with the last bytes, is
// believed; any other number may be a changed byte, and is believed only
// when the same packet comes again (the peer gave up on one, or started
// afresh).
int sequence_is_plausible(const uint8_t *packet)
{
    int sequence = packet[6];
    if (recv_last_sequence < 0 || sequence == ((recv_last_sequence + 1) & 0xFF))
        return 1;
    if (sequence == recv_last_sequence && same_packet(packet, recv_last_packet))
        return 1;
    if (recv_pending_valid && same_packet(packet, recv_pending_packet))
        return 1;
    memcpy(recv_pending_packet, packet, PACKET_LEN);
    recv_pending_valid = 1;
    return 0;
}

// The message id of a message-box answer rides outside the checksum, so
// that packet is taken only when two arrivals bring the same bytes: the
// first one gets a bad reply and the sender's resend confirms it.
int unchecked_bytes_confirmed(const uint8_t *packet)
{
    if (packet[4] != MESSAGE_BOX_CHOICE_PACKET)
        return 1;
    if (packet[6] == recv_last_sequence && same_packet(packet, recv_last_packet))
        return 1;  // a repeat of one already confirmed
    if (recv_unconfirmed_valid && same_packet(packet, recv_unconfirmed_packet))
        return 1;
    memcpy(recv_unconfirmed_packet, packet, PACKET_LEN);
    recv_unconfirmed_valid = 1;
    return 0;
}

void remember_accepted(const uint8_t *packet)
{
    recv_last_sequence = packet[6];
    memcpy(recv_last_packet, packet, PACKET_LEN);
    recv_pending_valid = 0;
    recv_unconfirmed_valid = 0;
}

int is_text_type(int type)
{
    return type == CONNECTION_CHECK_PACKET || type == SAVED_GAME_PACKET || type == CHAT_PACKET ||
           type == STANDARD_SCENARIO_PACKET;
}

// A text is stored with zeros after its length (never the filler), so that
// its readers take it as a string.
void store_packet(const uint8_t *packet)
{
    gLastPacket.type = packet[4];
    gLastPacket.length = packet[HDR_START + 1];
    gLastPacket.sequence = packet[6];
    memcpy(gLastPacket.data, packet + PACKET_START, DATA_LEN);
    if (is_text_type(gLastPacket.type))
        memset(gLastPacket.data + gLastPacket.length, 0, DATA_LEN - gLastPacket.length);
    gLastAcceptedType = gLastPacket.type;
}

// Checks a packet that passed the field checks; 1 when it is taken.
int accept_packet(const uint8_t *packet)
{
    int type = packet[4];
    if (!type_is_accepted(type)) {
        system_message_box("In get_packet we got an invalid packet type   packet_type=%d", type);
        return 0;
    }
    if (!packet_fits_its_type(packet)) {
        modem_log_message("NOT OK At #8");
        return 0;
    }
    if (type == CONNECTION_CHECK_PACKET &&
        strncmp(reinterpret_cast<const char *>(packet + PACKET_START), "Test", 4) != 0)
        return 0;
    // A disconnect is never acknowledged nor resent, so it is taken whatever
    // its number (after a packet that failed all its attempts it is not the
    // next one).
    if (type != DISCONNECT_PACKET && !sequence_is_plausible(packet)) {
        modem_log_message("NOT OK At #9");
        return 0;
    }
    if (!unchecked_bytes_confirmed(packet)) {
        modem_log_message("NOT OK At #10");
        return 0;
    }
    remember_accepted(packet);
    store_packet(packet);
    if (type == CONNECTION_CHECK_PACKET) {
        memset(gPeerVersionText, 0, sizeof gPeerVersionText);
        memcpy(gPeerVersionText, packet + PACKET_START, packet[HDR_START + 1]);
    }
    if (type == REPLY_PACKET)
        gReplyPacketFlag = 1;
    return 1;
}

// After a refused packet the rest of it may still be on the way (a packet
// that lost a byte is taken with the first byte of the resend). Clearing at
// once would leave that rest to be read as the start of the next packet,
// one byte out of step, again and again: the port is cleared until the line
// has been quiet for a while.
void clear_port_when_quiet()
{
    uint32_t start = modem_now_ms();
    do {
        port_clear(modem_port);
        modem_wait_ms(QUIET_MS);
    } while (SpaceUsedInRXBuffer(modem_port) > 0 && modem_now_ms() - start < MAX_QUIET_WAIT_MS);
    port_clear(modem_port);
}

void refresh_cursor_unless_chat()
{
    if (gMouseCursorMode != MOUSE_MODE_CHAT)
        refresh_mouse_cursor();
}

} // namespace

void reset_receive_sequence()
{
    recv_last_sequence = -1;
    recv_pending_valid = 0;
    recv_unconfirmed_valid = 0;
    memset(recv_last_packet, 0, sizeof recv_last_packet);
    memset(recv_pending_packet, 0, sizeof recv_pending_packet);
}

int answer_packet_in_sync()
{
    ModemBusyCount++;
    uint8_t packet[PACKET_LEN];
    int n = 0;
    packet[n++] = PACKET_SIG_1;
    uint32_t start = modem_now_ms();
    while (n < PACKET_LEN && modem_now_ms() - start < SYNC_PACKET_WAIT_MS) {
        int ch = port_read_byte(modem_port);
        if (ch < 0) {
            modem_wait_ms(EMPTY_READ_PAUSE_MS);
            continue;
        }
        packet[n++] = static_cast<uint8_t>(ch);
    }
    int result = 0;
    if (n == PACKET_LEN && check_packet_fields(packet) && packet_fits_its_type(packet)) {
        if (packet[4] == DISCONNECT_PACKET) {
            // Never acknowledged nor resent: taken here or lost.
            modem_log_message("A disconnect while syncing  #=%d", packet[6]);
            store_packet(packet);
            result = 3;
        } else if (recv_last_sequence >= 0 && packet[6] == recv_last_sequence &&
            same_packet(packet, recv_last_packet)) {
            // Our good reply was lost: the peer waits for one before it
            // comes to this synchronisation.
            modem_log_message("Answered a resent packet while syncing  #=%d", packet[6]);
            send_good_reply();
            result = 1;
        } else if (packet[6] == ((recv_last_sequence + 1) & 0xFF)) {
            // The peer is past this point already; its packet comes again
            // after the bad reply and is taken then.
            modem_log_message("A new packet while syncing  #=%d", packet[6]);
            send_bad_reply();
            result = 2;
        }
    }
    ModemBusyCount--;
    return result;
}

int validate_packet_type(int type)
{
    if (type >= 1 && type <= MAX_PACKET_TYPE)
        return 1;
    system_message_box("We got an invalid packet of type %d validate_packet_type", type);
    return 0;
}

int check_packet_fields(const uint8_t *p)
{
    int length = p[HDR_START + 1];
    const char *failed = nullptr;
    if (p[HDR_START] != PACKET_HEADER)
        failed = "NOT OK At #1";
    else if (length < 1)
        failed = "NOT OK At #2";
    else if (length >= DATA_LEN)
        failed = "NOT OK At #3";
    else if (!validate_packet_type(p[4]))
        failed = "NOT OK At #4";
    else if (p[0] != PACKET_SIG_1 || p[1] != PACKET_SIG_2)
        failed = "NOT OK At #5";
    else if (p[SIG_END_START] != PACKET_END_MARK)
        failed = "NOT OK At #6";
    else if (packet_checksum(p + PACKET_START, length) != p[5])
        failed = "NOT OK At #7";
    if (failed) {
        modem_log_message("%s", failed);
        return 0;
    }
    return 1;
}

int copy_incoming_packet(int wait)
{
    ModemBusyCount++;
    if (!allow_incoming_packets) {
        modem_log_message("in copy_incoming_packet #1   allow_incoming_packets=%d",
                          allow_incoming_packets);
        gIncomingRefusals++;
        ModemBusyCount--;
        return 22;
    }
    if (wait) {
        modem_log_message("in copy_incoming_packet #2   allow_incoming_packets=%d",
                          allow_incoming_packets);
        uint32_t start = modem_now_ms();
        modem_log_message("about to wait for full packet and SpaceUsedInRXBuffer(modem_port)=%d, "
                          "time_diff=%d",
                          SpaceUsedInRXBuffer(modem_port), 0);
        int full = 0;
        for (;;) {
            if (SpaceUsedInRXBuffer(modem_port) >= PACKET_LEN) {
                full = 1;
                break;
            }
            if (modem_now_ms() - start >= FULL_PACKET_WAIT_MS)
                break;
            if (modem_user_aborts()) {
                ModemBusyCount--;
                return 6;
            }
            modem_wait_ms(1);
        }
        int diff = static_cast<int>(modem_now_ms() - start);
        if (!full) {
            modem_log_message("done outside wait for full packet and "
                              "SpaceUsedInRXBuffer(modem_port)=%d, time_diff=%d",
                              SpaceUsedInRXBuffer(modem_port), diff);
            modem_log_message("Aborting out of copy incoming packet");
            ModemBusyCount--;
            return 19;
        }
        modem_log_message("done inside wait for full packet and "
                          "SpaceUsedInRXBuffer(modem_port)=%d, time_diff=%d",
                          SpaceUsedInRXBuffer(modem_port), diff);
    }
    modem_log_message("in copy_incoming_packet #3  num_of_packets_in=%d, force_in_bytes=%d",
                      num_of_packets_in, 0);

    int result = 0;
    int empty_reads = 0;
    int skipped = 0;
    int ch = 0;
    while (num_of_packets_in < PACKET_LEN) {
        ch = port_read_byte(modem_port);
        if (ch < 0) {
            empty_reads++;
            if (wait && empty_reads > MAX_EMPTY_READS_WAITING) {
                modem_log_message("in copy_incoming_packet #5  num_of_packets_in=%d, ch=%d",
                                  num_of_packets_in, ch);
                result = 7;
                break;
            }
            if (!wait && empty_reads > MAX_EMPTY_READS) {
                modem_log_message("in copy_incoming_packet #6  num_of_packets_in=%d, ch=%d",
                                  num_of_packets_in, ch);
                result = 22;
                break;
            }
            modem_wait_ms(EMPTY_READ_PAUSE_MS);
            continue;
        }
        empty_reads = 0;
        // Synchronisation bytes ('c', 'b') that the peer sent while this side
        // was not waiting for them may stand ahead of a packet; both sides
        // take any 99 or 98 before the first signature byte as not part of
        // the packet.
        if (num_of_packets_in == 0 && (ch == SYNC_BYTE_SAME_POINT || ch == SYNC_BYTE_END)) {
            if (++skipped > MAX_SKIPPED_SYNC_BYTES) {
                result = wait ? 7 : 22;
                break;
            }
            continue;
        }
        if (ch == 0)
            modem_log_message("in copy_incoming_packet #4  num_of_packets_in=%d, ch=%d",
                              num_of_packets_in, ch);
        KAZ_ASSERT(num_of_packets_in < PACKET_LEN);
        data_in[num_of_packets_in++] = static_cast<uint8_t>(ch);
    }
    if (result == 7 && num_of_packets_in < PACKET_LEN) {
        for (int i = 0; i < 4 && i < num_of_packets_in; i++)
            if (data_in[i] == REPLY_GOOD || data_in[i] == REPLY_BAD)
                result = 21;
    }
    modem_log_message("in copy_incoming_packet #7  num_of_packets_in=%d, data_in[0]=%d, "
                      "data_in[1]=%d",
                      num_of_packets_in, data_in[0], data_in[1]);
    ModemBusyCount--;
    return result;
}

int get_packet(int wait)
{
    ModemBusyCount++;
    KAZ_ASSERT(modem_port != NULL);
    if (!modem_port) {
        ModemBusyCount--;
        return 22;
    }
    clear_incoming_packet();
    if (!wait && SpaceUsedInRXBuffer(modem_port) <= 2) {
        ModemBusyCount--;
        return 10;
    }
    refresh_cursor_unless_chat();

    int result = 0;
    for (int attempt = 0; attempt < MAX_TRIES; attempt++) {
        num_of_packets_in = 0;
        memset(data_in, 0, sizeof data_in);
        // After a failure the resend is waited for.
        result = copy_incoming_packet(wait || attempt > 0);
        modem_log_message("Got a Packet and OK=%d", result);
        write_modem_log_bytes(MLOG_GOT_PACKET, data_in[4], data_in, PACKET_LEN);
        if (result == 6) {
            ModemBusyCount--;
            return 6;
        }
        if (result == 22) {
            port_clear(modem_port);
            modem_log_message("Returning early from #1");
            ModemBusyCount--;
            return 22;
        }
        if (result == 21) {
            port_clear(modem_port);
            modem_log_message("Bottom #1 of get a packet   SpaceUsedInRXBuffer(modem_port)=%d",
                              SpaceUsedInRXBuffer(modem_port));
            modem_log_message("Returning early from #2");
            ModemBusyCount--;
            return 10;
        }
        if (result != 0) {
            clear_port_when_quiet();
            send_bad_reply();
            modem_log_message("Continuing #1");
            continue;
        }
        if (num_of_packets_in < PACKET_LEN) {
            modem_log_message("about to send a bad");
            clear_port_when_quiet();
            send_bad_reply();
            modem_log_message("Continuing #3");
            continue;
        }

        int good = check_packet_fields(data_in);
        modem_log_message("resend=%d", !good);
        int accepted = good && accept_packet(data_in);
        if (accepted && data_in[4] == DISCONNECT_PACKET) {
            modem_log_message("Break #1");
            break;
        }
        if (accepted) {
            modem_log_message("about to send a good");
            send_good_reply();
            break;
        }
        if (good && (data_in[PACKET_START] == SYNC_BYTE_SAME_POINT ||
                     data_in[PACKET_START] == SYNC_BYTE_END)) {
            modem_log_message("not sending back bad #2 because it is a sync packet");
        } else {
            modem_log_message("about to send back a bad #1");
            send_bad_reply();
        }
        // Whatever follows a refused packet belongs to it; the resend comes
        // after our reply.
        clear_port_when_quiet();
    }

    modem_log_message("Bottom #2 of get a packet   SpaceUsedInRXBuffer(modem_port)=%d",
                      SpaceUsedInRXBuffer(modem_port));
    memset(data_in, 0, sizeof data_in);
    num_of_packets_in = 0;
    refresh_cursor_unless_chat();
    ModemBusyCount--;
    return result;
}

int wait_for_packet_type(int type)
{
    ModemBusyCount++;
    write_modem_log(MLOG_WAIT_TYPE, type);
    gLastAcceptedType = -2;
    uint32_t start = modem_now_ms();
    while (modem_now_ms() - start < PACKET_WAIT_MS) {
        int result = get_packet(0);
        if (result == 6) {
            ModemBusyCount--;
            return 6;
        }
        if (result == 0 && gLastAcceptedType != -2) {
            ModemBusyCount--;
            return 0;
        }
        modem_wait_ms(POLL_PAUSE_MS);
    }
    system_message_box("We Did not get a reply  in wait_for_packet_type");
    ModemBusyCount--;
    return 3;
}

int wait_for_reply_packet()
{
    ModemBusyCount++;
    gReplyPacketFlag = 2;
    gLastAcceptedType = -2;
    uint32_t start = modem_now_ms();
    while (modem_now_ms() - start < PACKET_WAIT_MS) {
        int result = get_packet(0);
        if (result == 6) {
            ModemBusyCount--;
            return 6;
        }
        if (gReplyPacketFlag == 1) {
            ModemBusyCount--;
            return 0;
        }
        // The peer left: no reply will come.
        if (result == 0 && gLastAcceptedType == DISCONNECT_PACKET) {
            ModemBusyCount--;
            return 8;
        }
        // The master still shows its description page.
        if (result == 0 && gLastAcceptedType == WAIT_FOR_NEXT_PACKET) {
            gLastAcceptedType = -2;
            start = modem_now_ms();
        }
        modem_wait_ms(POLL_PAUSE_MS);
    }
    ModemBusyCount--;
    return 3;
}
