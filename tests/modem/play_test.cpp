// The packet loop, the game start's files and names, the sides, the
// synchronisation, chat pieces and message-box answers, on the scripted port.
#include <cstdio>
#include <cstring>
#include <direct.h>
#include <fstream>
#include <string>

#include "board/board_tables.h"
#include "modem/modem_config.h"
#include "modem/modem_errors.h"
#include "modem/modem_game.h"
#include "modem/modem_packet.h"
#include "modem/modem_play.h"
#include "modem/modem_replies.h"
#include "modem/modem_session.h"
#include "modem_fixture.h"
#include "shell/game_state.h"

namespace {

const std::vector<uint8_t> kGood = {REPLY_GOOD, REPLY_GOOD, REPLY_GOOD, REPLY_GOOD};

std::vector<uint8_t> word(int32_t v)
{
    uint32_t u = static_cast<uint32_t>(v);
    return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
            static_cast<uint8_t>(u >> 24)};
}

void write_file(const char *path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string read_file(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int exists(const char *path)
{
    FILE *f = fopen(path, "rb");
    if (f)
        fclose(f);
    return f != nullptr;
}

// The packets written to the port, by type, in order.
std::vector<int> written_types(const ScriptedPort *port)
{
    std::vector<int> types;
    const std::vector<uint8_t> &w = port->written;
    for (size_t i = 0; i + PACKET_LEN <= w.size(); i++)
        if (w[i] == PACKET_SIG_1 && w[i + 1] == PACKET_SIG_2 && w[i + 2] == PACKET_HEADER &&
            w[i + SIG_END_START] == PACKET_END_MARK) {
            types.push_back(w[i + 4]);
            i += PACKET_LEN - 1;
        }
    return types;
}

class PlayTest : public ModemTest {
protected:
    void SetUp() override
    {
        ModemTest::SetUp();
        gModemLinkActive = 1;
        reset_modem_play_state();
        CurrentPhase = PHASE_BATTLE_FIRST_HALF;
        CurrentPlayer = 0;
        AutoPlay = 0;
        ReassignCommanders[0] = ReassignCommanders[1] = 0;
        ModemConfig.answer = 1;  // no hang-up pause when the game ends
    }
    void TearDown() override
    {
        gModemLinkActive = 0;
        ModemTest::TearDown();
    }
    // Feeds a packet and lets the idle poll take it.
    void poll_packet(int type, const std::vector<uint8_t> &data, int sequence, int length = -1)
    {
        script_feed(port, make_packet(type, data, sequence, length));
        modem_idle_poll();
    }
};

} // namespace

TEST_F(PlayTest, RepeatedSequenceIsCarriedOutOnce)
{
    poll_packet(WANT_CC_REASSIGN_NEXT_TURN, {WANT_CC_REASSIGN_NEXT_TURN}, 5);
    EXPECT_EQ(ReassignCommanders[0], 1);
    // The good reply was lost: the peer sends the same packet again.
    poll_packet(WANT_CC_REASSIGN_NEXT_TURN, {WANT_CC_REASSIGN_NEXT_TURN}, 5);
    EXPECT_EQ(ReassignCommanders[0], 1);
    EXPECT_NE(modem_log().find("We got a repeat packet of #=5"), std::string::npos);
    poll_packet(WANT_CC_REASSIGN_NEXT_TURN, {WANT_CC_REASSIGN_NEXT_TURN}, 6);
    EXPECT_EQ(ReassignCommanders[0], 0);
    EXPECT_EQ(ModemBusyCount, 0);
}

TEST_F(PlayTest, IdlePollKeepsToItsGuards)
{
    script_feed(port, make_packet(WANT_CC_REASSIGN_NEXT_TURN, {WANT_CC_REASSIGN_NEXT_TURN}, 1));
    ModemBusyCount = 1;
    modem_idle_poll();
    ModemBusyCount = 0;
    gModemPollDisabled = 1;
    modem_idle_poll();
    gModemPollDisabled = 0;
    EXPECT_EQ(ReassignCommanders[0], 0);
    modem_idle_poll();
    EXPECT_EQ(ReassignCommanders[0], 1);
}

TEST_F(PlayTest, LocalSideFromRoles)
{
    struct Case {
        int game_type, master, side;
    };
    const Case cases[] = {{4, 1, 0}, {4, 0, 1}, {5, 1, 1}, {5, 0, 0}, {6, 1, 0}, {6, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.game_type << " master " << c.master);
        GameType = c.game_type;
        gModemMaster = c.master;
        gModemSlave = !c.master;
        LocalSide = 7;
        set_local_side_from_roles();
        EXPECT_EQ(LocalSide, c.side);
    }
}

TEST_F(PlayTest, GameTypeFiveInSecondHalfMasterMovesFirst)
{
    GameType = 5;
    CurrentPhase = PHASE_BATTLE_SECOND_HALF;
    gModemMaster = 1;
    gModemSlave = 0;
    port->replies.push_back({kGood, 10});
    EXPECT_EQ(handle_modem_syncing_after_file_transfer(), 1);
    EXPECT_EQ(LocalSide, 1);
    EXPECT_EQ(AutoPlay, 0);

    // The slave waits for the master's reply packet, then waits its turn.
    gModemMaster = 0;
    gModemSlave = 1;
    script_feed(port, make_packet(REPLY_PACKET, {REPLY_PACKET}, 9), 50);
    EXPECT_EQ(handle_modem_syncing_after_file_transfer(), 1);
    EXPECT_EQ(LocalSide, 0);
    EXPECT_EQ(AutoPlay, 1);
}

// The master leaves while the slave waits for its reply after the game
// was loaded: the wait ends at once and the slave goes to the title.
TEST_F(PlayTest, DisconnectInsteadOfTheMastersReplyEndsTheStart)
{
    GameType = 4;
    gModemMaster = 0;
    gModemSlave = 1;
    script_feed(port, make_packet(DISCONNECT_PACKET, {DISCONNECT_PACKET}, 9), 500);
    uint32_t start = gVirtualNow;
    EXPECT_EQ(handle_modem_syncing_after_file_transfer(), 0);
    EXPECT_LT(gVirtualNow - start, 10000u);
    EXPECT_EQ(modem_game, 0);
    EXPECT_EQ(gModemLinkActive, 0);
    EXPECT_EQ(port->closed, 1);
    EXPECT_EQ(CurrentPhase, PHASE_TITLE);
    EXPECT_EQ(boxes_with("MODEM ERROR"), 0);
    EXPECT_EQ(ModemBusyCount, 0);
}

TEST_F(PlayTest, FileChecksumWidensSignedBytes)
{
    write_file("two.bin", std::string("\x80\x01", 2));
    EXPECT_EQ(static_cast<uint32_t>(file_xor_checksum("two.bin")), 0xFFFFFF81u);
    write_file("plain.bin", "AB");
    EXPECT_EQ(file_xor_checksum("plain.bin"), 'A' ^ 'B');
    EXPECT_EQ(file_xor_checksum("missing.bin"), 0);
}

TEST_F(PlayTest, OnlyPlainSavedGameNamesAreTaken)
{
    const char *refused[] = {"",          "..\\game.sav", "save\\x.sav",       "c:x.sav",
                             "/x.sav",    "x.txt",        "flags.cfg",         "com1.sav",
                             "AUX.SAV",   "a.b.sav",      "x .sav",            ".sav",
                             "game.sav.", "abcdefghijklmnop.sav"};
    for (const char *name : refused) {
        SCOPED_TRACE(name);
        EXPECT_EQ(is_plain_saved_game_name(name), 0);
    }
    const char *taken[] = {"modm0001.sav", "My_Game-2.SAV", "a.sav"};
    for (const char *name : taken) {
        SCOPED_TRACE(name);
        EXPECT_EQ(is_plain_saved_game_name(name), 1);
    }

    // A refused name neither copies nor deletes anything.
    write_file("flags.cfg", "keep");
    char stored[MAX_PATH];
    EXPECT_EQ(store_received_saved_game("flags.cfg", stored, sizeof stored), 13);
    EXPECT_EQ(read_file("flags.cfg"), "keep");
    EXPECT_STREQ(stored, "");
}

TEST_F(PlayTest, ReceivedGameTakesFirstFreeNumber)
{
    _mkdir("common");
    _mkdir("common\\savegame");
    for (int n = 0; n < 5; n++) {
        char path[64];
        snprintf(path, sizeof path, "common\\savegame\\modm%04d.sav", n);
        remove(path);
    }
    write_file("common\\savegame\\modm0000.sav", "first");
    write_file("common\\savegame\\modm0001.sav", "second");
    char name[MAX_PATH];
    ASSERT_EQ(first_free_modem_save_name(name, sizeof name), 1);
    EXPECT_STREQ(name, "common\\savegame\\modm0002.sav");

    std::string body(5000, 'x');
    body[4999] = 'z';
    write_file("peer.sav", body);
    char stored[MAX_PATH];
    ASSERT_EQ(store_received_saved_game("peer.sav", stored, sizeof stored), 0);
    EXPECT_STREQ(stored, "common\\savegame\\modm0002.sav");
    EXPECT_EQ(read_file(stored), body);
    EXPECT_FALSE(exists("peer.sav"));
    EXPECT_EQ(read_file("common\\savegame\\modm0000.sav"), "first");
    EXPECT_EQ(read_file("common\\savegame\\modm0001.sav"), "second");
    // A name that is not there is a failure of the step.
    EXPECT_EQ(store_received_saved_game("gone.sav", stored, sizeof stored), 13);
}

TEST_F(PlayTest, ScenarioMismatchStopsTheStart)
{
    write_file("ashford.nsc", "scenario bytes");
    GameType = 4;
    gModemMaster = 1;
    for (int i = 0; i < 2; i++)
        port->replies.push_back({kGood, 10});
    // The peer has the file, with another checksum: its answer follows the
    // good reply to the check.
    std::vector<uint8_t> answer = kGood;
    std::vector<uint8_t> no = make_packet(SCENARIO_EXISTANCE_REPLY_PACKET, {0}, 3);
    answer.insert(answer.end(), no.begin(), no.end());
    port->replies.push_back({answer, 10});
    EXPECT_EQ(send_filename_and_info(0, "D:\\x\\ashford.nsc", ""), 0);
    std::vector<int> types = written_types(port);
    ASSERT_GE(types.size(), 3u);
    EXPECT_EQ(types[0], GAME_TYPE_PACKET);
    EXPECT_EQ(types[1], STANDARD_SCENARIO_PACKET);
    EXPECT_EQ(types[2], SCENARIO_EXISTANCE_CHECK_PACKET);
    EXPECT_EQ(boxes_with("Other user does not have this scenario."), 1);
    EXPECT_EQ(boxes_with("In send saved game"), 1);
    EXPECT_EQ(modem_game, 0);
    EXPECT_EQ(modem_port, nullptr);

    // The name must fit a packet.
    SetUp();
    EXPECT_EQ(send_filename_and_info(0, "D:\\x\\a_very_long_scenario.nsc", ""), 0);
    EXPECT_TRUE(written_types(port).empty());
}

// The good reply to the scenario's name was lost: its resend comes while
// this machine waits for the scenario check. The resend is passed over and
// the check answered (no such battle here: the start stops on that).
TEST_F(PlayTest, ResentScenarioNameIsPassedOverAtTheStart)
{
    GameType = 4;
    gModemMaster = 0;
    gModemSlave = 1;
    CurrentPhase = PHASE_TITLE;
    port->auto_peer = 1;
    const char *file = "ashford.nsc";
    std::vector<uint8_t> name(file, file + strlen(file));
    std::vector<uint8_t> sent = make_packet(STANDARD_SCENARIO_PACKET, name, 2);
    std::vector<uint8_t> check = word(0x1234);
    check.push_back(1);
    script_feed(port, sent);
    script_feed(port, sent, 3000);
    script_feed(port, make_packet(SCENARIO_EXISTANCE_CHECK_PACKET, check, 3), 6000);
    modem_idle_poll();
    EXPECT_EQ(boxes_with("We were expecting"), 0);
    std::vector<int> types = written_types(port);
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types[0], SCENARIO_EXISTANCE_REPLY_PACKET);
    EXPECT_EQ(boxes_with("Other user does not have this scenario."), 1);
    EXPECT_EQ(modem_game, 0);
}

// The master leaves after it named the scenario: the slave's wait for the
// check ends on the disconnect, and the slave goes to the title without a
// disconnect of its own.
TEST_F(PlayTest, DisconnectInsteadOfTheScenarioCheckEndsTheStart)
{
    GameType = 4;
    gModemMaster = 0;
    gModemSlave = 1;
    CurrentPhase = PHASE_TITLE;
    const char *file = "ashford.nsc";
    std::vector<uint8_t> name(file, file + strlen(file));
    script_feed(port, make_packet(STANDARD_SCENARIO_PACKET, name, 2));
    script_feed(port, make_packet(DISCONNECT_PACKET, {DISCONNECT_PACKET}, 3), 3000);
    modem_idle_poll();
    EXPECT_EQ(boxes_with("We were expecting"), 0);
    EXPECT_TRUE(written_types(port).empty());
    EXPECT_EQ(modem_game, 0);
    EXPECT_EQ(gModemLinkActive, 0);
    EXPECT_EQ(port->closed, 1);
    EXPECT_EQ(CurrentPhase, PHASE_TITLE);
    EXPECT_EQ(ModemBusyCount, 0);
}

TEST_F(PlayTest, ScenarioCheckAnswers)
{
    EXPECT_EQ(check_scenario_exists(0, 0, 3), 0);
    EXPECT_EQ(check_scenario_exists(-1, 0, 1), 0);
    EXPECT_EQ(find_battle_by_file_name("nothing.nsc"), -1);
    EXPECT_EQ(find_battle_by_file_name(""), -1);
}

TEST_F(PlayTest, BadPeerValuesEndTheLink)
{
    struct Case {
        const char *name;
        int type;
        std::vector<uint8_t> data;
    };
    const Case cases[] = {
        {"game type", GAME_TYPE_PACKET, {7}},
        {"seed", FLAGS_PACKET_1, {1, 0, 1, 0x40, 0x9C, 0, 0}},
        {"play level", FLAGS_PACKET_1, {9, 0, 1, 1, 0, 0, 0}},
        {"answer", MESSAGE_BOX_CHOICE_PACKET, {0xA0, 0x86, 0x01, 0, 210, 0, 0, 0}},
        {"answer past the box's own", MESSAGE_BOX_CHOICE_PACKET, {0x2E, 0x09, 0, 0, 210, 0, 0, 0}},
        {"end of a turn not the peer's", END_MOVEMENT_PACKET, tagged_word(END_MOVEMENT_PACKET, 1040)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        GameType = 4;
        NumOfUnitsOnBoard = 1;
        CurrentUnit = 0;
        uint8_t level = GameOptions.play_level;
        if (c.type == MESSAGE_BOX_CHOICE_PACKET) {
            // Taken on its second copy (the message id lies outside the checksum).
            for (int copy = 0; copy < 2; copy++) {
                script_feed(port, make_packet(c.type, c.data, 1, 4));
                modem_idle_poll();
            }
        } else {
            poll_packet(c.type, c.data, 1);
        }
        EXPECT_EQ(modem_game, 0);
        EXPECT_EQ(gModemLinkActive, 0);
        EXPECT_EQ(modem_port, nullptr);
        EXPECT_EQ(GameType, 4);
        EXPECT_EQ(GameOptions.play_level, level);
        EXPECT_EQ(boxes_with("Unknown modem error code =25"), 1);
        EXPECT_EQ(boxes_with("assert"), 0);
        EXPECT_EQ(ModemBusyCount, 0);
    }
}

// A game starts from the title: the game type and the file of a start that
// come while a battle is played here change nothing and end the link.
TEST_F(PlayTest, GameStartsOnlyOutsideABattle)
{
    struct Case {
        const char *name;
        int phase;
        int type;
        std::vector<uint8_t> data;
        int taken;
    };
    const std::vector<uint8_t> saved = {'p', 'e', 'e', 'r', '.', 's', 'a', 'v'};
    const std::vector<uint8_t> scenario = {'a', 's', 'h', 'f', 'o', 'r', 'd', '.', 'n', 's', 'c'};
    const Case cases[] = {
        {"game type at the title", PHASE_TITLE, GAME_TYPE_PACKET, {5}, 1},
        {"game type out of range at the title", PHASE_TITLE, GAME_TYPE_PACKET, {7}, 0},
        {"game type in the first half", PHASE_BATTLE_FIRST_HALF, GAME_TYPE_PACKET, {5}, 0},
        {"game type in the second half", PHASE_BATTLE_SECOND_HALF, GAME_TYPE_PACKET, {5}, 0},
        {"game type in the rest choice", 990, GAME_TYPE_PACKET, {5}, 0},
        {"saved game in the reassignment", 979, SAVED_GAME_PACKET, saved, 0},
        {"scenario in the combat report", 991, STANDARD_SCENARIO_PACKET, scenario, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        write_file("peer.sav", "a saved game");
        GameType = 4;
        gModemMaster = 0;
        gModemSlave = 1;
        LocalSide = 1;
        CurrentPhase = c.phase;
        poll_packet(c.type, c.data, 1);
        EXPECT_EQ(modem_game, c.taken);
        EXPECT_EQ(GameType, c.taken ? 5 : 4);
        EXPECT_EQ(LocalSide, c.taken ? 0 : 1);
        EXPECT_EQ(CurrentPhase, c.taken ? c.phase : PHASE_TITLE);
        EXPECT_TRUE(exists("peer.sav"));
        EXPECT_EQ(boxes_with("Unknown modem error code =25"), c.taken ? 0 : 1);
        EXPECT_EQ(boxes_with("We Did not get a reply"), 0);
        EXPECT_EQ(ModemBusyCount, 0);
    }
    remove("peer.sav");
}

TEST_F(PlayTest, FlagsPacketSetsOptionsAndSeed)
{
    poll_packet(FLAGS_PACKET_1, {2, 1, 0, 0x39, 0x30, 0, 0}, 1);
    EXPECT_EQ(GameOptions.play_level, 2);
    EXPECT_EQ(GameOptions.LOS, 1);
    EXPECT_EQ(GameOptions.FOW, 0);
    EXPECT_EQ(modem_game, 1);
}

TEST_F(PlayTest, DisconnectReturnsToTheTitle)
{
    gChatOn = 1;
    poll_packet(DISCONNECT_PACKET, {DISCONNECT_PACKET}, 40);
    EXPECT_EQ(modem_game, 0);
    EXPECT_EQ(gModemLinkActive, 0);
    EXPECT_EQ(gChatOn, 0);
    EXPECT_EQ(port->closed, 1);
    EXPECT_EQ(CurrentPhase, PHASE_TITLE);
}

TEST_F(PlayTest, SyncEndsOnThePeersByte)
{
    script_feed(port, {SYNC_BYTE_SAME_POINT}, 400);
    EXPECT_EQ(sync_up_with_peer(9), 1);
    EXPECT_GE(count_written(port, SYNC_BYTE_SAME_POINT), 1);
    EXPECT_EQ(count_written(port, SYNC_BYTE_END), 1);
    EXPECT_NE(modem_log().find("After it exit_out=1"), std::string::npos);

    // The peer's answer ends it too; the resent bytes left behind are dropped
    // and the packet after them is kept.
    SetUp();
    script_feed(port, {SYNC_BYTE_END, SYNC_BYTE_SAME_POINT, SYNC_BYTE_SAME_POINT}, 200);
    std::vector<uint8_t> next = make_packet(WANT_CC_REASSIGN_NEXT_TURN, {WANT_CC_REASSIGN_NEXT_TURN}, 1);
    script_feed(port, next, 0);
    EXPECT_EQ(sync_up_with_peer(23), 2);
    EXPECT_EQ(SpaceUsedInRXBuffer(modem_port), PACKET_LEN);
    modem_idle_poll();
    EXPECT_EQ(ReassignCommanders[0], 1);
}

TEST_F(PlayTest, SyncWithALostPeerEndsTheGame)
{
    uint32_t start = gVirtualNow;
    EXPECT_EQ(sync_up_with_peer(9), 0);
    EXPECT_GE(gVirtualNow - start, 300000u);
    EXPECT_LT(gVirtualNow - start, 400000u);
    EXPECT_EQ(boxes_with("Things have gone astray"), 1);
    EXPECT_EQ(modem_game, 0);
    EXPECT_EQ(CurrentPhase, PHASE_TITLE);
}

// The peer leaves while this machine waits for it: the disconnect (never
// resent) ends the wait at once, and the modem game with it.
TEST_F(PlayTest, DisconnectDuringASyncEndsTheWaitAndTheGame)
{
    struct Case {
        const char *name;
        int sequence;
        int long_wait;
    };
    // The next number after none taken is 0; the peer's failed sends may
    // have moved its count on.
    const Case cases[] = {{"next number", 0, 0}, {"later number", 40, 0}, {"combat wait", 7, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gChatOn = 1;
        script_feed(port, make_packet(DISCONNECT_PACKET, {DISCONNECT_PACKET}, c.sequence), 500);
        uint32_t start = gVirtualNow;
        int result = c.long_wait ? sync_up_with_peer_long_wait(17) : sync_up_with_peer(9);
        EXPECT_EQ(result, 2);
        EXPECT_LT(gVirtualNow - start, 10000u);
        EXPECT_EQ(modem_game, 0);
        EXPECT_EQ(gModemLinkActive, 0);
        EXPECT_EQ(gChatOn, 0);
        EXPECT_EQ(port->closed, 1);
        EXPECT_EQ(CurrentPhase, PHASE_TITLE);
        EXPECT_EQ(count_written(port, REPLY_BAD), 0);
        EXPECT_EQ(count_written(port, REPLY_GOOD), 0);
        EXPECT_EQ(boxes_with("gone astray"), 0);
        EXPECT_EQ(ModemBusyCount, 0);
    }
}

TEST_F(PlayTest, ChatTextTravelsInPieces)
{
    const char *text = "Hold the bridge until the guns come up!!";  // 40 characters
    ASSERT_EQ(strlen(text), 40u);
    for (int i = 0; i < 3; i++)
        port->replies.push_back({kGood, 10});
    send_chat_text(text);
    const std::vector<uint8_t> &w = port->written;
    std::vector<std::vector<uint8_t>> pieces;
    for (size_t i = 0; i + PACKET_LEN <= w.size(); i += PACKET_LEN) {
        ASSERT_EQ(w[i + 4], CHAT_PACKET);
        pieces.emplace_back(w.begin() + i + PACKET_START, w.begin() + i + PACKET_START + w[i + 3]);
    }
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0][0], 1);
    EXPECT_EQ(pieces[1][0], 19);
    EXPECT_EQ(pieces[2][0], 37);
    EXPECT_EQ(pieces[0].size(), 19u);
    EXPECT_EQ(pieces[2].size(), 5u);

    // The peer puts them together whole; a new text replaces the old one.
    gChatOn = 1;
    int sequence = 1;
    for (const std::vector<uint8_t> &piece : pieces) {
        poll_packet(CHAT_PACKET, piece, sequence++);
    }
    EXPECT_STREQ(gChatRemoteText, text);
    poll_packet(CHAT_PACKET, {1, 'O', 'k'}, sequence++);
    EXPECT_STREQ(gChatRemoteText, "Ok");
}

TEST_F(PlayTest, AnswersAreUsedInArrivalOrder)
{
    // Two answers come before this machine reaches their boxes, the second
    // one of a box's own answers ("Both Units").
    LocalSide = 1;
    CurrentPlayer = 0;
    std::vector<uint8_t> a = word(6), b = word(2347);
    std::vector<uint8_t> id1 = word(210), id2 = word(211);
    a.insert(a.end(), id1.begin(), id1.end());
    b.insert(b.end(), id2.begin(), id2.end());
    // The message id rides outside the checksum: each is taken on its second copy.
    for (int copy = 0; copy < 2; copy++)
        poll_packet(MESSAGE_BOX_CHOICE_PACKET, a, 1, 4);
    for (int copy = 0; copy < 2; copy++)
        poll_packet(MESSAGE_BOX_CHOICE_PACKET, b, 2, 4);
    ASSERT_EQ(num_message_replies_waiting, 2);
    EXPECT_EQ(get_modem_message_box_choice(210, -1, 0), 6);
    EXPECT_EQ(queue_message_reply(212, 1), 1);  // the freed slot
    EXPECT_EQ(get_modem_message_box_choice(211, -1, 0), 2347);
    EXPECT_EQ(get_modem_message_box_choice(212, -1, 0), 1);
    EXPECT_EQ(num_message_replies_waiting, 0);

    // Four slots, then answers are dropped.
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(queue_message_reply(300 + i, i), i);
    EXPECT_EQ(queue_message_reply(304, 4), -1);
    clear_modem_message_replies();

    // The local side decides: its answer goes to the peer.
    LocalSide = 0;
    port->replies.push_back({kGood, 10});
    EXPECT_EQ(get_modem_message_box_choice(220, 7, 0), 7);
    std::vector<int> types = written_types(port);
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types.back(), MESSAGE_BOX_CHOICE_PACKET);
    EXPECT_EQ(gChatAllowed, 1);
}

TEST_F(PlayTest, AnswerIsWaitedForAndAWaitThatEndsWithoutOneLeavesTheGame)
{
    LocalSide = 1;
    CurrentPlayer = 0;
    std::vector<uint8_t> a = word(6), id = word(230);
    a.insert(a.end(), id.begin(), id.end());
    std::vector<uint8_t> p = make_packet(MESSAGE_BOX_CHOICE_PACKET, a, 1, 4);
    script_feed(port, p, 500);
    script_feed(port, p, 3000);
    EXPECT_EQ(get_modem_message_box_choice(230, -1, 0), 6);
    EXPECT_EQ(num_message_replies_waiting, 0);
    EXPECT_EQ(modem_game, 1);

    uint32_t start = gVirtualNow;
    EXPECT_EQ(get_modem_message_box_choice(231, -1, 0), 0);
    EXPECT_LT(gVirtualNow - start, 200000u);
    EXPECT_EQ(modem_game, 0);
    EXPECT_EQ(CurrentPhase, PHASE_TITLE);
}
