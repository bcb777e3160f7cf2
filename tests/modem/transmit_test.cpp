// Sending: the bytes of a packet, the reply classes and the attempts.
#include <cstring>

#include "modem/modem_game.h"
#include "modem/modem_packet.h"
#include "modem_fixture.h"
#include "shell/game_state.h"
#include "shell/random.h"

namespace {

// The peer answers with four equal bytes, and the sender weighs how many of each kind arrive, so a
// damaged byte need not spoil a reply.
const std::vector<uint8_t> kGood = {253, 253, 253, 253};
const std::vector<uint8_t> kBad = {254, 254, 254, 254};

// Copies out one attempt, counted from 0. The port must have recorded (index + 1) * PACKET_LEN
// bytes, or the range runs past the end.
std::vector<uint8_t> frame(const ScriptedPort *p, int index)
{
    return std::vector<uint8_t>(p->written.begin() + index * PACKET_LEN,
                                p->written.begin() + (index + 1) * PACKET_LEN);
}

} // namespace

class TransmitTest : public ModemTest {};

TEST_F(TransmitTest, FirstReplyPacketIsByteExact)
{
    gModemSequenceOut = 0;
    port->replies.push_back({kGood, 5});
    ASSERT_EQ(transmit_packet(REPLY_PACKET), 0);
    // After the two start marks and a 1 come the length 1, the type 6, the checksum 6, the
    // sequence number 0 and the single data byte 6. Nineteen fillers and the end mark bring the
    // total to 8 + 19 + 1 = 28 bytes.
    std::vector<uint8_t> expected = {0xFA, 0xFB, 0x01, 0x01, 0x06, 0x06, 0x00, 0x06};
    expected.insert(expected.end(), 19, 0x04);
    expected.push_back(0xFC);
    EXPECT_EQ(frame(port, 0), expected);
    // The number moves on once the packet has been delivered.
    EXPECT_EQ(gModemSequenceOut, 1);
    // The log names the packet and shows its bytes as three-digit numbers.
    std::string log = modem_log();
    EXPECT_NE(log.find("Name = (REPLY_PACKET                  )  Sent one packet of\n"
                       "250 251 001 001 006 006 000 006 004 "),
              std::string::npos);
    EXPECT_NE(log.find("Got a good"), std::string::npos);
}

TEST_F(TransmitTest, ConnectionCheckCarriesVersionTextOutsideModemGame)
{
    modem_game = 0;
    // The highest value of a one-byte sequence number, so that the next step has to wrap to 0.
    gModemSequenceOut = 255;
    port->replies.push_back({kGood, 5});
    ASSERT_EQ(transmit_packet(CONNECTION_CHECK_PACKET), 0);
    std::vector<uint8_t> f = frame(port, 0);
    EXPECT_EQ(f[3], 8);
    EXPECT_EQ(f[4], CONNECTION_CHECK_PACKET);
    // The checksum is the exclusive or of the eight characters: 0x54 ^ 0x65 = 0x31, then ^ 0x73 =
    // 0x42, and so on to 0x23.
    EXPECT_EQ(f[5], 0x23);
    EXPECT_EQ(f[6], 255);
    // The text has no zero byte in the packet, so its length is given here.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&f[7]), 8), "Test1.39");
    EXPECT_EQ(gModemSequenceOut, 0);  // wraps
}

TEST_F(TransmitTest, OutsideModemGameOtherPacketsAreNotSent)
{
    modem_game = 0;
    // The result is 0 as for a delivered packet, so a caller cannot tell from it that nothing was
    // sent.
    EXPECT_EQ(transmit_packet(SELECT_DEST_HEX), 0);
    EXPECT_TRUE(port->written.empty());
}

// One scripted conversation: the peer's replies in order of attempt, then the result, the number
// of packets written, a text the log must hold and the count of boxes for a tied vote.
struct ClassCase {
    const char *name;
    std::vector<ScriptedReply> replies;
    int result;
    int frames;
    const char *log_line;
    int even_boxes;
};

TEST_F(TransmitTest, ReplyClassesAndAttempts)
{
    // Twelve entries match the twelve attempts the sender makes before it gives up. An empty reply
    // uses up its entry without queueing a byte.
    std::vector<ScriptedReply> no_reply(12, ScriptedReply{{}, 0});
    std::vector<ScriptedReply> all_bad(12, ScriptedReply{kBad, 5});
    // The majority decides: two good against one bad is delivered, while one against one opens a
    // box and is sent again. A reply after 3100 ms misses the three-second wait. Running out of
    // attempts gives 22 when no answer came and 19 when the answers were bad.
    const ClassCase cases[] = {
        {"four good", {{kGood, 5}}, 0, 1, "Got a good", 0},
        {"good beats one bad", {{{253, 253, 254}, 5}}, 0, 1, "Got a good", 0},
        {"bad then good", {{kBad, 5}, {kGood, 5}}, 0, 2, "Got a Bad", 0},
        {"even is resent", {{{253, 254}, 5}, {kGood, 5}}, 0, 2, "Got an EVEN", 1},
        {"garbage is resent", {{{1, 2, 3, 4}, 5}, {kGood, 5}}, 0, 2,
         "Waiting for a good or bad but instead got\n[1] [2] [3] [4] [5] [6] [7] [8] [9] "
         "[10]\n  1   2   3   4",
         0},
        {"late reply is no reply", {{kGood, 3100}, {kGood, 5}}, 0, 2, "Got a good", 0},
        {"never a reply", no_reply, 22, 12, "Back From Transmitting", 0},
        {"always bad", all_bad, 19, 12, "Got a Bad", 0},
    };
    for (const ClassCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh port, as written is compared from its first byte. The box counts
        // also rely on SetUp emptying gBoxesSeen, since the case after the tie expects none.
        SetUp();
        for (const ScriptedReply &r : c.replies)
            port->replies.push_back(r);
        modem_packet_value = 1207;
        EXPECT_EQ(transmit_packet(SELECT_DEST_HEX), c.result);
        // The exact size rules out stray bytes as well as extra attempts.
        EXPECT_EQ(static_cast<int>(port->written.size()), c.frames * PACKET_LEN);
        // Every attempt sends the same bytes, sequence number included.
        for (int i = 1; i < c.frames; i++)
            EXPECT_EQ(frame(port, i), frame(port, 0));
        EXPECT_NE(modem_log().find(c.log_line), std::string::npos);
        EXPECT_EQ(boxes_with("we got an even number of good and bads."), c.even_boxes);
        // Success and failure alike must undo every raise of the busy count.
        EXPECT_EQ(ModemBusyCount, 0);
    }
}

TEST_F(TransmitTest, NoReplyAttemptWaitsThreeSecondsThenHalfASecond)
{
    port->replies.push_back({{}, 0});
    port->replies.push_back({kGood, 5});
    uint32_t start = gVirtualNow;
    ASSERT_EQ(transmit_packet(SELECT_DEST_HEX), 0);
    uint32_t spent = gVirtualNow - start;
    // 3000 ms of waiting plus a 500 ms pause give the lower bound. The upper one leaves room for
    // the clock reads themselves, which cost 1 ms each.
    EXPECT_GE(spent, 3500u);
    EXPECT_LT(spent, 4000u);
}

TEST_F(TransmitTest, DisconnectIsSentOnceWithoutWaiting)
{
    uint32_t start = gVirtualNow;
    // No reply is scripted, so waiting for one would take at least three seconds and break the 100
    // ms bound below.
    EXPECT_EQ(transmit_packet(DISCONNECT_PACKET), 0);
    EXPECT_EQ(port->written.size(), static_cast<size_t>(PACKET_LEN));
    EXPECT_EQ(port->written[4], DISCONNECT_PACKET);
    EXPECT_LT(gVirtualNow - start, 100u);
    EXPECT_EQ(modem_log().find("About to wait for a good/bad response"), std::string::npos);
}

TEST_F(TransmitTest, RefusedBytes)
{
    // The other machine not yet active: a 2 s pause per attempt, no box.
    link_established = 0;
    // The first byte of each attempt is refused, so no packet gets under way.
    port->refuse_from_byte = 0;
    port->refuse_code = -36;
    uint32_t start = gVirtualNow;
    EXPECT_EQ(transmit_packet(CONNECTION_CHECK_PACKET), 20);
    // Twelve attempts with a 2000 ms pause each make at least 24000 virtual ms.
    EXPECT_GE(gVirtualNow - start, 12u * 2000u);
    EXPECT_NE(modem_log().find("About to delay for 5 seconds because the other machine is not "
                               "yet active"),
              std::string::npos);
    EXPECT_TRUE(gBoxesSeen.empty());

    // Any other refusal names the byte.
    SetUp();
    // Bytes 0 to 4 are accepted and byte 5 is refused. The port counts on from there until it is
    // cleared, so twelve boxes that all name byte 5 also show that every attempt clears the port
    // first.
    port->refuse_from_byte = 5;
    port->refuse_code = -3;
    EXPECT_EQ(transmit_packet(REST_PACKET), 20);
    EXPECT_EQ(boxes_with("While transmitting packet there was an error on byte #5 of "
                         "packetType=28, ok=-3"),
              12);
}

TEST_F(TransmitTest, TransmitBufferThatNeverEmpties)
{
    // Writes still succeed while the buffer reports itself busy, so all twelve packets are
    // recorded in full. Code 18 is the one that report_modem_error words as a timeout on the
    // transmit buffer.
    port->transmit_stuck = 1;
    EXPECT_EQ(transmit_packet(GAME_OVER_PACKET), 18);
    EXPECT_EQ(port->written.size(), 12u * PACKET_LEN);
}

TEST_F(TransmitTest, EveryExitReenablesTheWindowAndRestoresFocus)
{
    // Real windows are needed, because the enabled state and the focus are kept by Windows itself.
    HWND window = CreateWindowA("STATIC", "modem test", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    HWND edit = CreateWindowA("EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 40, 20, window, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    TopLevelWindow = window;

    struct ExitCase {
        const char *name;
        std::vector<ScriptedReply> replies;
        int escape;
        int expected;
    };
    // The abort comes last, so the escape hook and the box answer it installs do not reach the
    // other two cases.
    const ExitCase cases[] = {
        {"delivered", {{kGood, 5}}, 0, 0},
        {"failed", std::vector<ScriptedReply>(12, ScriptedReply{kBad, 5}), 0, 19},
        {"aborted", {}, 1, 6},
    };
    for (const ExitCase &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        TopLevelWindow = window;
        // Every round starts with the window enabled and the focus in the edit field, whatever the
        // round before left behind.
        EnableWindow(window, TRUE);
        SetFocus(edit);
        for (const ScriptedReply &r : c.replies)
            port->replies.push_back(r);
        // All three are needed: aborting is allowed, the key reads as pressed, and the question
        // that follows is answered with yes.
        if (c.escape) {
            gModemEscAbort = 1;
            gEscapeKeyHook = [] { return 1; };
            gBoxAnswer = IDYES;
        }
        EXPECT_EQ(transmit_packet(CORP_COMMANDER_DONE), c.expected);
        EXPECT_TRUE(IsWindowEnabled(window));
        EXPECT_EQ(GetFocus(), edit);
        EXPECT_EQ(ModemBusyCount, 0);
    }
    // Nothing in the test resets this flag after the last round, so transmit_packet must have
    // cleared it on the abort.
    EXPECT_EQ(gModemEscAbort, 0);
    EXPECT_EQ(boxes_with("Do you wish to abort the connection phase?"), 1);
    EXPECT_NE(modem_log().find("User Aborted"), std::string::npos);
    // The global is cleared first so that it does not keep the handle of a destroyed window. The
    // edit field goes with its parent.
    TopLevelWindow = nullptr;
    DestroyWindow(window);
}

// The data forms of the packets that carry more than their own type.
struct BuildCase {
    int type;
    // The counted bytes only; data may run on past them to check what follows.
    int length;
    std::vector<uint8_t> data;  // the first bytes of the data
};

TEST_F(TransmitTest, DataFormsOfThePacketTypes)
{
    modem_packet_byte = 7;
    // Four different bytes make the order visible: the low byte goes first, as 4, 3, 2, 1.
    modem_packet_value = 0x01020304;
    modem_packet_value2 = 111;
    char_ptr_data = "mapa.sav";
    // A trailing 4 in the data is the filler. The message box choice counts only its first word,
    // so the second one, 111, lies in the data area outside both length and checksum. The scenario
    // check counts a word and a byte, 4 + 1 = 5.
    const BuildCase cases[] = {
        {GAME_VERSION_CHECK_PACKET, 1, {7, 4}},
        {SAVED_GAME_PACKET, 8, {'m', 'a', 'p', 'a', '.', 's', 'a', 'v', 4, 4}},
        {START_CHAT_PACKET, 1, {START_CHAT_PACKET, 4}},
        {REQUEST_EXIT_CHAT, 1, {REQUEST_EXIT_CHAT, 4}},
        {MESSAGE_BOX_CHOICE_PACKET, 4, {4, 3, 2, 1, 111, 0, 0, 0, 4}},
        {SCENARIO_EXISTANCE_CHECK_PACKET, 5, {4, 3, 2, 1, 7, 4}},
    };
    for (const BuildCase &c : cases) {
        SCOPED_TRACE(c.type);
        // A failed build has to stop the test here, as data_out might still hold the packet of the
        // case before.
        ASSERT_EQ(build_packet(c.type), 1);
        EXPECT_EQ(data_out[3], c.length);
        for (size_t i = 0; i < c.data.size(); i++)
            EXPECT_EQ(data_out[PACKET_START + i], c.data[i]) << "data byte " << i;
        // The checksum covers the counted bytes only.
        EXPECT_EQ(data_out[5], packet_checksum(data_out + PACKET_START, c.length));
        EXPECT_EQ(data_out[27], PACKET_END_MARK);
    }
    // An action's word carries its type: a type changed on the line no
    // longer fits the word.
    modem_packet_value = 2307;
    const int tagged[] = {END_MOVEMENT_PACKET, SELECT_SOURCE_HEX, SELECT_DEST_HEX, DIG_IN_PACKET,
                          REST_PACKET};
    for (int type : tagged) {
        SCOPED_TRACE(type);
        ASSERT_EQ(build_packet(type), 1);
        EXPECT_EQ(data_out[3], 4);
        const uint8_t want[] = {0x03, 0x09, static_cast<uint8_t>(type), 0, 4};
        for (size_t i = 0; i < sizeof want; i++)
            EXPECT_EQ(data_out[PACKET_START + i], want[i]) << "data byte " << i;
        EXPECT_EQ(data_out[5], packet_checksum(data_out + PACKET_START, 4));
    }
}

TEST_F(TransmitTest, FlagsPacketSeedsTheGeneratorItSends)
{
    game_option_bytes()[8] = 2;
    game_option_bytes()[10] = 1;
    game_option_bytes()[11] = 0;
    ASSERT_EQ(build_packet(FLAGS_PACKET_1), 1);
    // Three option bytes and a four-byte seed make 7.
    EXPECT_EQ(data_out[3], 7);
    uint32_t seed;
    // The seed starts three bytes into the data, after the options, and is copied out because that
    // offset need not be aligned.
    memcpy(&seed, data_out + PACKET_START + 3, 4);
    EXPECT_LT(seed, 30000u);
    // The sender's own generator must hold the very number that goes to the peer.
    EXPECT_EQ(seed, get_random_seed());
    EXPECT_EQ(data_out[PACKET_START], 2);
    EXPECT_EQ(data_out[PACKET_START + 1], 1);
}

TEST_F(TransmitTest, TextsLongerThanTheReceiverTakesAreCut)
{
    // 20 characters: the assertion fires and only 19 go, so the peer
    // (which takes lengths below 20) accepts the packet.
    char_ptr_data = "abcdefghijklmnopqrst";
    ASSERT_EQ(build_packet(CHAT_PACKET), 1);
    // The data area has 20 bytes, so a text cut to 19 still leaves one filler before the end mark.
    EXPECT_EQ(data_out[3], MAX_PACKET_PAYLOAD);
    EXPECT_EQ(boxes_with("strlen"), 1);
    // A type without a data form is not sent at all.
    gBoxesSeen.clear();
    EXPECT_EQ(build_packet(39), 0);
    // A packet that cannot be built gives the same result, 20, as one whose bytes the port
    // refuses.
    EXPECT_EQ(transmit_packet(39), 20);
    EXPECT_TRUE(port->written.empty());
}

// The bytes after a text hold the filler, as after any other data.
TEST_F(TransmitTest, TextIsFollowedByTheFiller)
{
    port->replies.push_back({kGood, 5});
    ASSERT_EQ(transmit_packet(CONNECTION_CHECK_PACKET), 0);
    std::vector<uint8_t> f = frame(port, 0);
    // The version text fills the first eight data bytes, so the filler starts right behind it and
    // runs up to the end mark.
    for (int i = PACKET_START + 8; i < SIG_END_START; i++)
        EXPECT_EQ(f[i], PACKET_FILLER) << "byte " << i;
    EXPECT_NE(modem_log().find("About to transmit   packet_type=3"), std::string::npos);
}
