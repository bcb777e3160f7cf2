// Receiving: the check order, the accepted types, the replies, the stricter
// checks of the header bytes and the sequence numbers.
#include <cstring>

#include "modem/modem_game.h"
#include "modem/modem_packet.h"
#include "modem_fixture.h"

namespace {

// The word of an action packet: hex 1234, or the rest choice 1042.
std::vector<uint8_t> action_word(int type)
{
    int value = type == SELECT_DEST_HEX || type == SELECT_SOURCE_HEX ? 1234 : 1042;
    return tagged_word(type, value);
}

int good_replies(const ScriptedPort *p) { return count_written(p, REPLY_GOOD); }
int bad_replies(const ScriptedPort *p) { return count_written(p, REPLY_BAD); }

} // namespace

class ReceiveTest : public ModemTest {};

TEST_F(ReceiveTest, GoodPacketIsStoredAndAcknowledged)
{
    script_feed(port, make_packet(SELECT_DEST_HEX, action_word(SELECT_DEST_HEX), 17));
    EXPECT_EQ(get_packet(0), 0);
    EXPECT_EQ(gLastPacket.type, SELECT_DEST_HEX);
    EXPECT_EQ(gLastPacket.length, 4);
    EXPECT_EQ(gLastPacket.sequence, 17);
    EXPECT_EQ(tagged_word_value(gLastPacket.data), 1234);
    EXPECT_EQ(gLastAcceptedType, SELECT_DEST_HEX);
    EXPECT_EQ(port->written, std::vector<uint8_t>(4, REPLY_GOOD));
    EXPECT_EQ(ModemBusyCount, 0);
}

TEST_F(ReceiveTest, NothingWaitingAndRefusedReceiving)
{
    EXPECT_EQ(get_packet(0), 10);
    script_feed(port, {0xFA, 0xFB});
    EXPECT_EQ(get_packet(0), 10);  // two bytes are not yet a packet

    SetUp();
    allow_incoming_packets = 0;
    script_feed(port, make_packet(REST_PACKET, action_word(REST_PACKET), 1));
    EXPECT_EQ(get_packet(0), 22);
    EXPECT_EQ(gIncomingRefusals, 1);
    EXPECT_TRUE(port->written.empty());
}

// One bad field each, in the order the receiver checks them.
TEST_F(ReceiveTest, CheckOrderNamesTheFirstBadField)
{
    struct FieldCase {
        int byte;
        uint8_t value;
        const char *line;
    };
    const FieldCase cases[] = {
        {2, 2, "NOT OK At #1"},     {3, 0, "NOT OK At #2"},    {3, 20, "NOT OK At #3"},
        {4, 61, "NOT OK At #4"},    {0, 0xFB, "NOT OK At #5"}, {1, 0xFA, "NOT OK At #5"},
        {27, 0xFD, "NOT OK At #6"}, {5, 0x77, "NOT OK At #7"}, {7, 0xD3, "NOT OK At #7"},
    };
    for (const FieldCase &c : cases) {
        SCOPED_TRACE(c.line);
        SetUp();
        std::vector<uint8_t> p = make_packet(SELECT_DEST_HEX, action_word(SELECT_DEST_HEX), 3);
        p[c.byte] = c.value;
        script_feed(port, p);
        // Refused; the five waits for a resend that never comes end the
        // receive with the wait's time-out.
        EXPECT_EQ(get_packet(0), 19);
        std::string log = modem_log();
        EXPECT_NE(log.find(c.line), std::string::npos);
        for (int n = 1; n <= 7; n++) {
            std::string other = "NOT OK At #" + std::to_string(n);
            if (other != c.line) {
                EXPECT_EQ(log.find(other), std::string::npos) << other;
            }
        }
        EXPECT_EQ(gLastPacket.type, EMPTY_PACKET);
        EXPECT_EQ(gLastAcceptedType, -2);
        EXPECT_GE(bad_replies(port), 4);
        EXPECT_EQ(good_replies(port), 0);
        EXPECT_EQ(boxes_with("validate_packet_type"), c.byte == 4 ? 1 : 0);
    }
}

TEST_F(ReceiveTest, BadPacketThenResendIsTaken)
{
    std::vector<uint8_t> p = make_packet(SELECT_DEST_HEX, action_word(SELECT_DEST_HEX), 3);
    std::vector<uint8_t> damaged = p;
    damaged[9] ^= 0x40;
    script_feed(port, damaged);
    script_feed(port, p, 3600);  // the sender's resend after the bad reply
    EXPECT_EQ(get_packet(0), 0);
    EXPECT_EQ(gLastPacket.type, SELECT_DEST_HEX);
    EXPECT_EQ(bad_replies(port), 4);
    EXPECT_EQ(good_replies(port), 4);
}

TEST_F(ReceiveTest, LengthTwentyIsRefused)
{
    std::vector<uint8_t> text(20, 'a');
    script_feed(port, make_packet(CHAT_PACKET, text, 1, 20));
    get_packet(0);
    EXPECT_NE(modem_log().find("NOT OK At #3"), std::string::npos);
    EXPECT_EQ(gLastAcceptedType, -2);
}

TEST_F(ReceiveTest, TypesWithoutMeaningAreRefusedWithABox)
{
    for (int type : {1, 4, 38, 47, 54}) {
        SCOPED_TRACE(type);
        SetUp();
        script_feed(port, make_packet(type, {static_cast<uint8_t>(type)}, 1));
        EXPECT_EQ(get_packet(0), 19);
        EXPECT_EQ(boxes_with("In get_packet we got an invalid packet type   packet_type=" +
                             std::to_string(type)),
                  1);
        EXPECT_EQ(gLastAcceptedType, -2);
        ASSERT_GE(port->written.size(), 4u);
        EXPECT_EQ(std::vector<uint8_t>(port->written.begin(), port->written.begin() + 4),
                  std::vector<uint8_t>(4, REPLY_BAD));
        EXPECT_EQ(good_replies(port), 0);
    }
}

TEST_F(ReceiveTest, DisconnectGetsNoReply)
{
    script_feed(port, make_packet(DISCONNECT_PACKET, {DISCONNECT_PACKET}, 9));
    EXPECT_EQ(get_packet(0), 0);
    EXPECT_EQ(gLastPacket.type, DISCONNECT_PACKET);
    EXPECT_TRUE(port->written.empty());
    EXPECT_NE(modem_log().find("Break #1"), std::string::npos);
}

TEST_F(ReceiveTest, ConnectionCheckNeedsTheVersionPrefix)
{
    std::vector<uint8_t> other = {'V', 'e', 'r', '1', 0};
    script_feed(port, make_packet(CONNECTION_CHECK_PACKET, other, 1, 4));
    get_packet(0);
    EXPECT_EQ(gLastAcceptedType, -2);
    EXPECT_STREQ(gPeerVersionText, "");

    SetUp();
    std::vector<uint8_t> version = {'T', 'e', 's', 't', '1', '.', '3', '9', 0};
    script_feed(port, make_packet(CONNECTION_CHECK_PACKET, version, 1, 8));
    EXPECT_EQ(get_packet(0), 0);
    EXPECT_STREQ(gPeerVersionText, "Test1.39");
}

TEST_F(ReceiveTest, ReplyPacketSetsTheReplyFlag)
{
    gReplyPacketFlag = 2;
    script_feed(port, make_packet(REPLY_PACKET, {REPLY_PACKET}, 1));
    EXPECT_EQ(get_packet(0), 0);
    EXPECT_EQ(gReplyPacketFlag, 1);
}

TEST_F(ReceiveTest, StraySyncBytesAheadOfAPacketAreSkipped)
{
    script_feed(port, {99, 99, 98});
    script_feed(port, make_packet(SELECT_SOURCE_HEX, action_word(SELECT_SOURCE_HEX), 4));
    EXPECT_EQ(get_packet(0), 0);
    EXPECT_EQ(gLastPacket.type, SELECT_SOURCE_HEX);
    EXPECT_EQ(good_replies(port), 4);
}

TEST_F(ReceiveTest, PacketStillArrivingIsWaitedFor)
{
    std::vector<uint8_t> p = make_packet(REST_PACKET, action_word(REST_PACKET), 1);
    script_feed(port, std::vector<uint8_t>(p.begin(), p.begin() + 10));
    script_feed(port, std::vector<uint8_t>(p.begin() + 10, p.end()), 15);
    EXPECT_EQ(get_packet(0), 0);
    EXPECT_EQ(gLastPacket.type, REST_PACKET);
}

TEST_F(ReceiveTest, ShortPacketEndsWithNothingWhenNotWaiting)
{
    std::vector<uint8_t> p = make_packet(REST_PACKET, action_word(REST_PACKET), 1);
    script_feed(port, std::vector<uint8_t>(p.begin(), p.begin() + 20));
    EXPECT_EQ(get_packet(0), 22);
    EXPECT_NE(modem_log().find("Returning early from #1"), std::string::npos);
}

TEST_F(ReceiveTest, WaitingReceiveIsBounded)
{
    uint32_t start = gVirtualNow;
    EXPECT_EQ(get_packet(1), 19);
    EXPECT_GE(gVirtualNow - start, 6u * 40000u);
    EXPECT_LT(gVirtualNow - start, 6u * 40000u + 5000u);
    EXPECT_NE(modem_log().find("Aborting out of copy incoming packet"), std::string::npos);
}

// A changed header byte that the checksum does not cover is caught by the
// layout of the type or by the sequence numbers; the sender's resend of the
// same bytes is taken.
TEST_F(ReceiveTest, ChangedHeaderBytesAreRefusedUntilTheCleanResend)
{
    struct HeaderCase {
        const char *name;
        int byte;
        uint8_t value;
        std::vector<uint8_t> data;
        int type;
        const char *line;
    };
    const HeaderCase cases[] = {
        {"own type changed", 4, END_CHAT_PACKET, {START_CHAT_PACKET}, START_CHAT_PACKET,
         "NOT OK At #8"},
        {"length of own type", 3, 5, {GAME_OVER_PACKET}, GAME_OVER_PACKET, "NOT OK At #8"},
        {"word type to byte type", 4, GAME_TYPE_PACKET, action_word(SELECT_DEST_HEX), SELECT_DEST_HEX, "NOT OK At #8"},
        {"sequence number", 6, 200, action_word(SELECT_DEST_HEX), SELECT_DEST_HEX, "NOT OK At #9"},
        // Raised from 3 to 5 over two filler bytes, the checksum stays.
        {"text length over the filler", 3, 5, {1, 'h', 'i'}, CHAT_PACKET, "NOT OK At #8"},
    };
    for (const HeaderCase &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The peer's previous packet was number 5.
        script_feed(port, make_packet(REPLY_PACKET, {REPLY_PACKET}, 5));
        ASSERT_EQ(get_packet(0), 0);
        port->written.clear();

        std::vector<uint8_t> p = make_packet(c.type, c.data, 6);
        std::vector<uint8_t> changed = p;
        changed[c.byte] = c.value;
        script_feed(port, changed);
        script_feed(port, p, 3600);
        EXPECT_EQ(get_packet(0), 0);
        EXPECT_EQ(gLastPacket.type, c.type);
        EXPECT_EQ(gLastPacket.sequence, 6);
        EXPECT_EQ(bad_replies(port), 4);
        EXPECT_EQ(good_replies(port), 4);
        EXPECT_NE(modem_log().find(c.line), std::string::npos);
    }
}

TEST_F(ReceiveTest, SequenceNumbersOfResendsAndJumps)
{
    std::vector<uint8_t> a = make_packet(SELECT_DEST_HEX, action_word(SELECT_DEST_HEX), 10);
    script_feed(port, a);
    ASSERT_EQ(get_packet(0), 0);
    // The same packet again (its good reply was lost) is taken as a repeat.
    script_feed(port, a);
    EXPECT_EQ(get_packet(0), 0);
    EXPECT_EQ(gLastPacket.sequence, 10);
    // Another packet under the last number is not.
    port->written.clear();
    script_feed(port, make_packet(REST_PACKET, action_word(REST_PACKET), 10));
    script_feed(port, make_packet(REST_PACKET, action_word(REST_PACKET), 11), 3600);
    EXPECT_EQ(get_packet(0), 0);
    EXPECT_EQ(gLastPacket.sequence, 11);
    EXPECT_EQ(bad_replies(port), 4);
    // A jump (the peer gave up on a packet) is believed on its resend.
    port->written.clear();
    std::vector<uint8_t> jump = make_packet(DIG_IN_PACKET, action_word(DIG_IN_PACKET), 14);
    script_feed(port, jump);
    script_feed(port, jump, 3600);
    EXPECT_EQ(get_packet(0), 0);
    EXPECT_EQ(gLastPacket.sequence, 14);
    // The numbers wrap.
    SetUp();
    script_feed(port, make_packet(REST_PACKET, action_word(REST_PACKET), 255));
    ASSERT_EQ(get_packet(0), 0);
    script_feed(port, make_packet(REST_PACKET, action_word(REST_PACKET), 0));
    EXPECT_EQ(get_packet(0), 0);
    EXPECT_EQ(gLastPacket.sequence, 0);
    EXPECT_EQ(bad_replies(port), 0);
}

TEST_F(ReceiveTest, WaitForPacketTypeTakesAnyPacketOrTimesOut)
{
    script_feed(port, make_packet(OK_FOR_CHAT_RESPONSE, {1}, 2), 2000);
    EXPECT_EQ(wait_for_packet_type(OK_FOR_CHAT_RESPONSE), 0);
    EXPECT_EQ(gLastAcceptedType, OK_FOR_CHAT_RESPONSE);
    EXPECT_NE(modem_log().find("Name = (OK_FOR_CHAT_RESPONSE          )  Waiting for a specific "
                               "type"),
              std::string::npos);

    uint32_t start = gVirtualNow;
    EXPECT_EQ(wait_for_packet_type(MESSAGE_BOX_CHOICE_PACKET), 3);
    EXPECT_GE(gVirtualNow - start, 150000u);
    EXPECT_EQ(boxes_with("We Did not get a reply  in wait_for_packet_type"), 1);

    script_feed(port, make_packet(CHAT_PACKET, {1, 'h', 'i', 0}, 3, 3), 1000);
    script_feed(port, make_packet(REPLY_PACKET, {REPLY_PACKET}, 4), 2000);
    EXPECT_EQ(wait_for_reply_packet(), 0);
    EXPECT_EQ(ModemBusyCount, 0);
}

TEST_F(ReceiveTest, MessageBoxAnswerIsTakenWhenItsResendAgrees)
{
    // The message id (bytes 11-14) is outside the checksum: a changed id
    // passes the checks, so the answer needs two arrivals that agree.
    std::vector<uint8_t> answer = {6, 0, 0, 0, 111, 0, 0, 0};
    std::vector<uint8_t> p = make_packet(MESSAGE_BOX_CHOICE_PACKET, answer, 1, 4);
    std::vector<uint8_t> changed = p;
    changed[12] = 0x40;  // id 111 + 0x4000
    ASSERT_EQ(p[5], changed[5]);
    // The confirming copy may differ in the filler, which nobody reads.
    std::vector<uint8_t> refilled = p;
    refilled[20] = 0x55;
    script_feed(port, changed);
    script_feed(port, p, 3600);
    script_feed(port, refilled, 7200);
    EXPECT_EQ(get_packet(0), 0);
    EXPECT_EQ(gLastPacket.type, MESSAGE_BOX_CHOICE_PACKET);
    int32_t id;
    memcpy(&id, gLastPacket.data + 4, 4);
    EXPECT_EQ(id, 111);
    EXPECT_EQ(bad_replies(port), 8);
    EXPECT_EQ(good_replies(port), 4);
    EXPECT_NE(modem_log().find("NOT OK At #10"), std::string::npos);
    // A repeat after a lost good reply is taken at once.
    port->written.clear();
    script_feed(port, p);
    EXPECT_EQ(get_packet(0), 0);
    EXPECT_EQ(good_replies(port), 4);
    EXPECT_EQ(bad_replies(port), 0);
}

// A peer that keeps to the wire format: the text ends at the data length
// and every byte after it is the filler 4. Written out byte by byte.
TEST_F(ReceiveTest, TextFollowedByTheFillerIsTaken)
{
    const std::vector<uint8_t> version = {
        0xFA, 0xFB, 0x01, 0x08, 0x03, 0x23, 0x00,                 // header; xor of "Test1.39"
        'T',  'e',  's',  't',  '1',  '.',  '3',  '9',            // the text, 8 bytes
        0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04,  // filler
        0xFC};
    ASSERT_EQ(version.size(), static_cast<size_t>(PACKET_LEN));
    script_feed(port, version);
    EXPECT_EQ(get_packet(0), 0);
    EXPECT_EQ(gLastAcceptedType, CONNECTION_CHECK_PACKET);
    EXPECT_STREQ(gPeerVersionText, "Test1.39");
    EXPECT_EQ(good_replies(port), 4);

    // A chat piece is stored as a string, not with the filler after it.
    SetUp();
    const std::vector<uint8_t> chat = {
        0xFA, 0xFB, 0x01, 0x03, 0x08, 1 ^ 'h' ^ 'i', 0x00, 0x01, 'h', 'i', 0x04, 0x04, 0x04, 0x04,
        0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0xFC};
    ASSERT_EQ(chat.size(), static_cast<size_t>(PACKET_LEN));
    script_feed(port, chat);
    EXPECT_EQ(get_packet(0), 0);
    EXPECT_EQ(gLastPacket.type, CHAT_PACKET);
    EXPECT_EQ(gLastPacket.data[0], 1);
    EXPECT_STREQ(reinterpret_cast<const char *>(gLastPacket.data + 1), "hi");
}

// The disconnect is never resent, so it must be taken even when a packet
// before it failed all its attempts and its number is not the next one.
TEST_F(ReceiveTest, DisconnectIsTakenWhateverItsSequenceNumber)
{
    script_feed(port, make_packet(REPLY_PACKET, {REPLY_PACKET}, 5));
    ASSERT_EQ(get_packet(0), 0);
    port->written.clear();
    script_feed(port, make_packet(DISCONNECT_PACKET, {DISCONNECT_PACKET}, 7));
    EXPECT_EQ(get_packet(0), 0);
    EXPECT_EQ(gLastPacket.type, DISCONNECT_PACKET);
    EXPECT_EQ(gLastPacket.sequence, 7);
    EXPECT_TRUE(port->written.empty());
}

TEST_F(ReceiveTest, RepliesAreLogged)
{
    script_feed(port, make_packet(REST_PACKET, action_word(REST_PACKET), 1));
    ASSERT_EQ(get_packet(0), 0);
    EXPECT_NE(modem_log().find("Sent back a good"), std::string::npos);

    SetUp();
    std::vector<uint8_t> p = make_packet(REST_PACKET, action_word(REST_PACKET), 1);
    std::vector<uint8_t> damaged = p;
    damaged[8] ^= 1;
    script_feed(port, damaged);
    script_feed(port, p, 3600);
    ASSERT_EQ(get_packet(0), 0);
    std::string log = modem_log();
    EXPECT_NE(log.find("about to Send back a bad #1    link_established=1, modem_game=1"),
              std::string::npos);
    EXPECT_NE(log.find("Sent back a bad"), std::string::npos);
}
