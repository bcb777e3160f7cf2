// The modem packet layer: 28-byte packets with a signature, a header, a
// checksum, a sequence number and an end mark; four-byte good/bad replies.
#pragma once
#include <cstdint>

#include "shell/waits.h"

#include "modem/modem_services.h"   // transmit_packet, modem_packet_value
constexpr int PACKET_LEN = 28;
constexpr int DATA_LEN = 20;
constexpr int HDR_START = 2;       // the header byte; the length follows it
constexpr int PACKET_START = 7;    // first data byte
constexpr int SIG_END_START = 27;  // the end mark
// The receiver takes lengths 1 to 19, so no sender builds more than this.
constexpr int MAX_PACKET_PAYLOAD = 19;

constexpr uint8_t PACKET_SIG_1 = 0xFA;
constexpr uint8_t PACKET_SIG_2 = 0xFB;
constexpr uint8_t PACKET_HEADER = 1;
constexpr uint8_t PACKET_END_MARK = 0xFC;
constexpr uint8_t PACKET_FILLER = 4;
constexpr uint8_t REPLY_GOOD = 253;
constexpr uint8_t REPLY_BAD = 254;
constexpr int REPLY_LEN = 4;
// Bytes of the peer's synchronisation, never the start of a packet.
constexpr uint8_t SYNC_BYTE_SAME_POINT = 99;  // 'c'
constexpr uint8_t SYNC_BYTE_END = 98;         // 'b'

// The wire image of a packet.
struct ModemPacket {
    uint8_t signature[2];
    uint8_t header;
    uint8_t length;
    uint8_t type;
    uint8_t checksum;
    uint8_t sequence;
    uint8_t data[DATA_LEN];
    uint8_t end_mark;
};
static_assert(sizeof(ModemPacket) == PACKET_LEN, "a modem packet is 28 bytes on the wire");

enum ModemPacketType {
    NULL_PACKET = 0,
    START_PACKET = 1,
    GAME_VERSION_CHECK_PACKET = 2,
    CONNECTION_CHECK_PACKET = 3,
    EMPTY_PACKET = 4,
    SAVED_GAME_PACKET = 5,
    REPLY_PACKET = 6,
    START_CHAT_PACKET = 7,
    CHAT_PACKET = 8,
    END_CHAT_PACKET = 9,
    DISCONNECT_PACKET = 10,
    WAIT_FOR_NEXT_PACKET = 11,
    WAIT_FOR_FILE_SELECTION_PACKET = 12,
    DONE_LOADING_FILE_PACKET = 13,
    PUT_UNIT_TO_SLEEP_PACKET = 14,
    WANT_CC_REASSIGN_NEXT_TURN = 15,
    GAME_TYPE_PACKET = 16,
    STANDARD_SCENARIO_PACKET = 17,
    TOGGLE_CONF_RESUPPLY_PACKET = 18,
    END_MOVEMENT_PACKET = 19,
    TOGGLE_UNION_RESUPPLY_PACKET = 20,
    SELECT_FIRST_UNIT_PACKET = 21,
    SELECT_SECOND_UNIT_PACKET = 22,
    SELECT_SOURCE_HEX = 23,
    SELECT_DEST_HEX = 24,
    COMBAT_DATA_1_PACKET = 25,
    COMBAT_DATA_2_PACKET = 26,
    DIG_IN_PACKET = 27,
    REST_PACKET = 28,
    CHANGE_FORMATION_PACKET = 29,
    MESSAGE_BOX_CHOICE_PACKET = 30,
    PRESS_CHARGE_BUTTON_PACKET = 31,
    CORP_COMMANDER_DONE = 32,
    CORP_COMMANDER_PREV = 33,
    CORP_COMMANDER_NEXT = 34,
    SELECT_NEXT_UNIT_PACKET = 35,
    SELECT_PREV_UNIT_PACKET = 36,
    GAME_OVER_PACKET = 37,
    SYNC_UP_PACKET = 41,
    SYNC_UP_DONE_PACKET = 42,
    FLAGS_PACKET_1 = 43,
    OPTION_CHANGE_REQUEST_PACKET = 44,
    OPTION_CHANGE_OK_PACKET = 45,
    OPTION_CHANGE_NOT_OK_PACKET = 46,
    SCENARIO_EXISTANCE_CHECK_PACKET = 55,
    SCENARIO_EXISTANCE_REPLY_PACKET = 56,
    OK_FOR_CHAT_MODE = 57,
    OK_FOR_CHAT_RESPONSE = 58,
    REQUEST_CHAT_MODE = 59,
    REQUEST_EXIT_CHAT = 60,
};
constexpr int MAX_PACKET_TYPE = 60;

// The last packet received; after a clear its type is EMPTY_PACKET, its
// length 0, its sequence number -1 and its data zero.
struct ReceivedPacketRecord {
    int type;
    int length;
    int sequence;
    uint8_t data[DATA_LEN];
};

// ---- Layer state (reset by modem_new_game_reset) ----
extern uint8_t data_out[PACKET_LEN];
extern int num_of_data_packets_out;
extern const char *char_ptr_data;     // the text of a text packet
extern uint8_t data_in[PACKET_LEN];
extern int num_of_packets_in;
extern ReceivedPacketRecord gLastPacket;
extern int gLastAcceptedType;         // -2 when none since the last wait began
extern int gReplyPacketFlag;          // 2 waiting for REPLY_PACKET, 1 one came
extern int allow_incoming_packets;
extern int gIncomingRefusals;         // receives refused while not allowed
extern int link_established;
extern char gPeerVersionText[DATA_LEN];
extern char gLocalVersionText[DATA_LEN];
extern int gModemEscAbort;            // holding Esc offers to abort
extern int gModemSequenceOut;         // next sequence number, 0..255

// The arguments that a caller sets before transmit_packet.
extern int modem_packet_byte;
// modem_packet_value, the word argument: shell/game_type.h.
extern int modem_packet_value2;       // the message id of MESSAGE_BOX_CHOICE_PACKET

// ---- Interfaces ----
// transmit_packet: modem_services.h.
// Receives, checks and acknowledges one packet into gLastPacket; 0 when a
// packet was received (accepted or not), 10 nothing waiting, 6 aborted,
// 22 refused or nothing came.
int get_packet(int wait);
// Gathers up to 28 bytes into data_in.
int copy_incoming_packet(int wait);
// 1 for types 1 to 60; else a message box and 0.
int validate_packet_type(int type);
// Polls up to 150 s until any packet is accepted: 0, or 3.
int wait_for_packet_type(int type);
// Polls up to 150 s until REPLY_PACKET is accepted: 0, or 3; 8 when the
// peer disconnected instead (gLastPacket holds the disconnect).
int wait_for_reply_packet();

// The type byte lies outside the checksum. So that a type changed on the
// line does not fit, the word of an action packet (end of movement, the
// unit and hex selections, dig in, rest) holds its value in its low two
// bytes, its own type in the third and 0 in the fourth.
int is_tagged_word_type(int type);
// The value of a tagged word (its low two bytes).
int tagged_word_value(const uint8_t *data);

// Builds the packet of a type into data_out (the sequence byte is 0);
// 0 when the type has no data form.
int build_packet(int type);
// Puts a text into data_out's data and sets the length to its length.
void put_text_in_packet(const char *text);
// 1 when the packet passes the seven checks (each failure writes its log
// line); the stricter checks of receiving come after these.
int check_packet_fields(const uint8_t *packet);
// Exclusive or of the counted data bytes.
uint8_t packet_checksum(const uint8_t *data, int length);

void send_good_reply();
void send_bad_reply();
// Clears data_in, gLastPacket and data_out.
void clear_modem_buffers();
void clear_incoming_packet();
void clear_outgoing_packet();
// A packet start byte came during a synchronisation: reads the rest of the
// packet. A resend of the packet taken last is answered good (1); the
// peer's next packet gets a bad reply, to be sent again after the wait (2);
// a disconnect is stored in gLastPacket, without a reply (3); anything else
// is dropped (0).
int answer_packet_in_sync();
// Forgets what the receiver knows of the peer's sequence numbers.
void reset_receive_sequence();

// The packet type's name as the modem log writes it.
const char *packet_type_name(int type);

// While gModemEscAbort is set and Esc is held: asks whether to abort; 1 on
// Yes (the flag is then cleared).
int modem_user_aborts();

// Test seam: when set, replaces the test of the Esc key (held = non-zero).
typedef int (*EscapeKeyHook)();
extern EscapeKeyHook gEscapeKeyHook;
