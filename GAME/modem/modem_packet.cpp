// Packet layer state, the packet names and the building of packets.
#include "modem/modem_packet.h"

#include <cstdio>
#include <cstring>

#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/random.h"

// Builds outgoing packets in the shared buffer data_out and holds the state of both directions. A
// caller sets the argument globals its type needs, such as modem_packet_value or char_ptr_data,
// before build_packet runs. That function lays down filler and fixed fields, lets the case of the
// type write data and length, and adds the checksum last, because it depends on both. There is one
// buffer for each direction, so a new build overwrites the packet before it.
uint8_t data_out[PACKET_LEN];
int num_of_data_packets_out = 0;
const char *char_ptr_data = nullptr;
uint8_t data_in[PACKET_LEN];
int num_of_packets_in = 0;
// Starts in the same state that clear_incoming_packet restores.
ReceivedPacketRecord gLastPacket = {EMPTY_PACKET, 0, -1, {}};
int gLastAcceptedType = -2;
int gReplyPacketFlag = 0;
int allow_incoming_packets = 1;
int gIncomingRefusals = 0;
int link_established = 0;
char gPeerVersionText[DATA_LEN];
char gLocalVersionText[DATA_LEN];
int gModemEscAbort = 0;
int gModemSequenceOut = 0;
int modem_packet_byte = 0;
int modem_packet_value2 = 0;
EscapeKeyHook gEscapeKeyHook = nullptr;

namespace {

// Names as the log writes them, padded to 30 columns.
const char *const kPacketNames[MAX_PACKET_TYPE + 1] = {
    "NULL_PACKET                   ", "START_PACKET                  ",
    "GAME_VERSION_CHECK_PACKET     ", "CONNECTION_CHECK_PACKET       ",
    "EMPTY_PACKET                  ", "SAVED_GAME_PACKET             ",
    "REPLY_PACKET                  ", "START_CHAT_PACKET             ",
    "CHAT_PACKET                   ", "END_CHAT_PACKET               ",
    "DISCONNECT_PACKET             ", "WAIT_FOR_NEXT_PACKET          ",
    "WAIT_FOR_FILE_SELECTION_PACKET", "DONE_LOADING_FILE_PACKET      ",
    "PUT_UNIT_TO_SLEEP_PACKET      ", "WANT_CC_REASSIGN_NEXT_TURN    ",
    "GAME_TYPE_PACKET              ", "STANDARD_SCENARIO_PACKET      ",
    "TOGGLE_CONF_RESUPPLY_PACKET   ", "END_MOVEMENT_PACKET           ",
    "TOGGLE_UNION_RESUPPLY_PACKET  ", "SELECT_FIRST_UNIT_PACKET      ",
    "SELECT_SECOND_UNIT_PACKET     ", "SELECT_SOURCE_HEX             ",
    "SELECT_DEST_HEX               ", "COMBAT_DATA_1_PACKET          ",
    "COMBAT_DATA_2_PACKET          ", "DIG_IN_PACKET                 ",
    "REST_PACKET                   ", "CHANGE_FORMATION_PACKET       ",
    "MESSAGE_BOX_CHOICE_PACKET     ", "PRESS_CHARGE_BUTTON_PACKET    ",
    "CORP_COMMANDER_DONE           ", "CORP_COMMANDER_PREV           ",
    "CORP_COMMANDER_NEXT           ", "SELECT_NEXT_UNIT_PACKET       ",
    "SELECT_PREV_UNIT_PACKET       ", "GAME_OVER_PACKET              ",
    "", "", "",
    "SYNC_UP_PACKET                ", "SYNC_UP_DONE_PACKET           ",
    "FLAGS_PACKET_1                ", "OPTION_CHANGE_REQUEST_PACKET  ",
    "OPTION_CHANGE_OK_PACKET       ", "OPTION_CHANGE_NOT_OK_PACKET   ",
    "", "", "", "", "", "", "", "",
    "SCENARIO_EXISTANCE_CHECK_PACKET", "SCENARIO_EXISTANCE_REPLY_PACKET",
    "OK_FOR_CHAT_MODE              ", "OK_FOR_CHAT_RESPONSE          ",
    "REQUEST_CHAT_MODE             ", "REQUEST_EXIT_CHAT             ",
};

// Writes the low byte first whatever the byte order of the machine: 258 becomes 2, 1, 0, 0. The
// length is left to the caller, since a packet may hold more than one word.
void put_word(int offset, int value)
{
    uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; i++)
        data_out[PACKET_START + offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

// For types without an argument. Repeating the type as the one data byte gives the packet a valid
// length and brings the type under the checksum: type 11 sends data 11, length 1, checksum 11.
void put_own_type(int type)
{
    data_out[PACKET_START] = static_cast<uint8_t>(type);
    data_out[HDR_START + 1] = 1;
}

void put_byte_argument()
{
    data_out[PACKET_START] = static_cast<uint8_t>(modem_packet_byte);
    data_out[HDR_START + 1] = 1;
}

void put_word_argument()
{
    put_word(0, modem_packet_value);
    data_out[HDR_START + 1] = 4;
}

void put_tagged_word(int type)
{
    // The value must fit in 16 bits, because the type occupies the third byte. Value 300 with type
    // 27 gives the bytes 44, 1, 27, 0 and the checksum 54.
    KAZ_ASSERT(modem_packet_value >= 0 && modem_packet_value <= 0xFFFF);
    put_word(0, (modem_packet_value & 0xFFFF) | (type << 16));
    data_out[HDR_START + 1] = 4;
}

// A text packet needs a non-empty text.
void put_text_argument()
{
    KAZ_ASSERT(char_ptr_data != nullptr);
    // Leaving the length at 0 makes build_packet return 0.
    if (!char_ptr_data)
        return;
    KAZ_ASSERT(strlen(char_ptr_data) > 0);
    put_text_in_packet(char_ptr_data);
}

} // namespace

// These are the types that build_packet sends through put_tagged_word; the two lists have to stay
// in step.
int is_tagged_word_type(int type)
{
    return type == END_MOVEMENT_PACKET || type == SELECT_FIRST_UNIT_PACKET ||
           type == SELECT_SECOND_UNIT_PACKET || type == SELECT_SOURCE_HEX || type == SELECT_DEST_HEX ||
           type == DIG_IN_PACKET || type == REST_PACKET;
}

// Reverses the value part of put_tagged_word: the bytes 44 and 1 give 44 + 256 = 300. The tag in
// the third byte is not tested here.
int tagged_word_value(const uint8_t *data) { return data[0] | (data[1] << 8); }

const char *packet_type_name(int type)
{
    // Numbers out of range give the same empty name as the gaps in the table (38 to 40 and 47 to
    // 54), so the result can be printed without a null test.
    if (type < 0 || type > MAX_PACKET_TYPE)
        return "";
    return kPacketNames[type];
}

// Only the counted data bytes: the header, type and sequence bytes are not
// covered. That is the wire format both peers speak.
uint8_t packet_checksum(const uint8_t *data, int length)
{
    uint8_t sum = 0;
    // The second limit keeps a length above 20 from reading past the data area.
    for (int i = 0; i < length && i < DATA_LEN; i++)
        sum ^= data[i];
    return sum;
}

// The text ends at the data length; the bytes after it keep the filler.
// Longer than the receiver takes is a caller's fault, and only its first 19
// bytes go.
void put_text_in_packet(const char *text)
{
    KAZ_ASSERT(strlen(text) <= MAX_PACKET_PAYLOAD);
    size_t n = strlen(text);
    if (n > MAX_PACKET_PAYLOAD)
        n = MAX_PACKET_PAYLOAD;
    memcpy(data_out + PACKET_START, text, n);
    data_out[HDR_START + 1] = static_cast<uint8_t>(n);
    num_of_data_packets_out = static_cast<int>(n);
}

int build_packet(int type)
{
    // Bytes that the type's case does not write go out as filler instead of remains of the
    // previous packet.
    memset(data_out, PACKET_FILLER, sizeof data_out);
    data_out[0] = PACKET_SIG_1;
    data_out[1] = PACKET_SIG_2;
    data_out[HDR_START] = PACKET_HEADER;
    // Stays 0 unless a case sets it, which is how the end of the function recognises a packet
    // without data.
    data_out[HDR_START + 1] = 0;
    data_out[4] = static_cast<uint8_t>(type);
    data_out[5] = 0;
    data_out[6] = 0;

    switch (type) {
    case GAME_VERSION_CHECK_PACKET:
    case GAME_TYPE_PACKET:
    case OPTION_CHANGE_REQUEST_PACKET:
    case SCENARIO_EXISTANCE_REPLY_PACKET:
    case OK_FOR_CHAT_MODE:
    case OK_FOR_CHAT_RESPONSE:
        put_byte_argument();
        break;
    case CONNECTION_CHECK_PACKET:
        // An empty version text leaves the length at 0, and the build fails.
        put_text_in_packet(gLocalVersionText);
        break;
    case SAVED_GAME_PACKET:
    case CHAT_PACKET:
    case STANDARD_SCENARIO_PACKET:
        put_text_argument();
        break;
    case REPLY_PACKET:
    case START_CHAT_PACKET:
    case END_CHAT_PACKET:
    case DISCONNECT_PACKET:
    case WAIT_FOR_NEXT_PACKET:
    case WAIT_FOR_FILE_SELECTION_PACKET:
    case DONE_LOADING_FILE_PACKET:
    case PUT_UNIT_TO_SLEEP_PACKET:
    case WANT_CC_REASSIGN_NEXT_TURN:
    case TOGGLE_CONF_RESUPPLY_PACKET:
    case TOGGLE_UNION_RESUPPLY_PACKET:
    case CHANGE_FORMATION_PACKET:
    case PRESS_CHARGE_BUTTON_PACKET:
    case CORP_COMMANDER_DONE:
    case CORP_COMMANDER_PREV:
    case CORP_COMMANDER_NEXT:
    case SELECT_NEXT_UNIT_PACKET:
    case SELECT_PREV_UNIT_PACKET:
    case GAME_OVER_PACKET:
    case SYNC_UP_PACKET:
    case SYNC_UP_DONE_PACKET:
    case OPTION_CHANGE_OK_PACKET:
    case OPTION_CHANGE_NOT_OK_PACKET:
    case REQUEST_CHAT_MODE:
    case REQUEST_EXIT_CHAT:
        put_own_type(type);
        break;
    case END_MOVEMENT_PACKET:
    case SELECT_FIRST_UNIT_PACKET:
    case SELECT_SECOND_UNIT_PACKET:
    case SELECT_SOURCE_HEX:
    case SELECT_DEST_HEX:
    case DIG_IN_PACKET:
    case REST_PACKET:
        put_tagged_word(type);
        break;
    case COMBAT_DATA_1_PACKET:
    case COMBAT_DATA_2_PACKET:
        KAZ_ASSERT(char_ptr_data != nullptr);
        if (char_ptr_data) {
            // Here char_ptr_data points to binary data, not text, and must have 20 readable bytes.
            // Of these, 18 are counted, so the last two travel outside the checksum.
            memcpy(data_out + PACKET_START, char_ptr_data, DATA_LEN);
            data_out[HDR_START + 1] = 18;
        }
        break;
    case MESSAGE_BOX_CHOICE_PACKET:
        // The message id rides outside the counted length.
        put_word_argument();
        put_word(4, modem_packet_value2);
        break;
    case FLAGS_PACKET_1: {
        // A draw of 16384 gives the seed 15000. The sender's own generator is set to the seed it
        // sends, so both sides can start from the same number. Building this packet again draws
        // another seed and reseeds the generator.
        int seed = rt_rand() * 30000 / 32768;
        set_random_seed(static_cast<uint32_t>(seed));
        const uint8_t *options = game_option_bytes();
        data_out[PACKET_START] = options[8];
        data_out[PACKET_START + 1] = options[10];
        data_out[PACKET_START + 2] = options[11];
        // The seed takes data bytes 3 to 6, after the three option bytes, which makes the length
        // 7.
        put_word(3, seed);
        data_out[HDR_START + 1] = 7;
        break;
    }
    case SCENARIO_EXISTANCE_CHECK_PACKET:
        put_word(0, modem_packet_value);
        data_out[PACKET_START + 4] = static_cast<uint8_t>(modem_packet_byte);
        data_out[HDR_START + 1] = 5;
        break;
    default:
        // The length is still 0 here, so the build returns 0 after the message.
        debug_message_box("We don't know how to send this packet_type of %d", type);
        break;
    }

    data_out[SIG_END_START] = PACKET_END_MARK;
    int length = data_out[HDR_START + 1];
    KAZ_ASSERT(data_out[HDR_START + 1] > 0);
    KAZ_ASSERT(data_out[HDR_START + 1] <= MAX_PACKET_PAYLOAD);
    // On this exit data_out holds an unfinished packet without a checksum, so the caller has to
    // test the result before sending.
    if (length < 1 || length > MAX_PACKET_PAYLOAD)
        return 0;
    data_out[5] = packet_checksum(data_out + PACKET_START, length);
    num_of_data_packets_out = length;
    return 1;
}

void clear_incoming_packet()
{
    memset(data_in, 0, sizeof data_in);
    num_of_packets_in = 0;
    // EMPTY_PACKET is 4, not 0, so the type is set by name. The sequence -1 lies outside 0 to 255
    // and cannot equal a real number.
    gLastPacket.type = EMPTY_PACKET;
    gLastPacket.length = 0;
    gLastPacket.sequence = -1;
    memset(gLastPacket.data, 0, sizeof gLastPacket.data);
}

// Zeroes the buffer but leaves the argument globals as they are; build_packet lays its own filler
// later.
void clear_outgoing_packet()
{
    memset(data_out, 0, sizeof data_out);
    num_of_data_packets_out = 0;
}

void clear_modem_buffers()
{
    clear_incoming_packet();
    clear_outgoing_packet();
}
