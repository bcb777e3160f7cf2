// "modem.cfg", the reset, the error report and the end of a modem game.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "modem/modem_config.h"
#include "modem/modem_errors.h"
#include "modem/modem_game.h"
#include "modem/modem_log.h"
#include "modem/modem_packet.h"
#include "modem/modem_session.h"
#include "modem/peer_transport.h"
#include "modem_fixture.h"
#include "rules/order_bus.h"
#include "shell/config.h"
#include "shell/game_state.h"

namespace {

// A missing file gives an empty vector, so callers check the size before they index. Binary mode
// keeps the byte count equal to the size on disk.
std::vector<uint8_t> file_bytes(const char *name)
{
    std::ifstream in(name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The copy avoids an unaligned read; the caller must know that four bytes exist at the offset.
int32_t word_at(const std::vector<uint8_t> &b, int offset)
{
    int32_t v;
    memcpy(&v, b.data() + offset, 4);
    return v;
}

} // namespace

class SettingsTest : public ModemTest {};

TEST_F(SettingsTest, MissingFileGetsTheDefaults)
{
    remove(MODEM_CFG_FILE);
    load_modem_config();
    std::vector<uint8_t> b = file_bytes(MODEM_CFG_FILE);
    // This stops the test on a short file, since the reads below would run past the end of the
    // vector.
    ASSERT_EQ(b.size(), 256u);
    // The first two words, 1 and 3, are the same pair of port and irq that IrqFollowsThePort
    // expects.
    EXPECT_EQ(word_at(b, 0), 1);
    EXPECT_EQ(word_at(b, 4), 3);
    EXPECT_EQ(word_at(b, 8), 9600);
    EXPECT_EQ(b[12], 0);
    EXPECT_EQ(word_at(b, 44), 0);
    EXPECT_EQ(b[48], 0);
    EXPECT_EQ(b[49], 1);
    EXPECT_EQ(b[50], 0);
    // The text ends at its own zero byte: nine characters from offset 56 put that zero at 65.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&b[56])), "AT&FZEV1T");
    for (int i = 95; i < 256; i++)
        EXPECT_EQ(b[i], 0) << i;
}

TEST_F(SettingsTest, SettingsRoundTrip)
{
    // No irq is passed in; port 2 has to yield irq 4 by itself, and answer 1 has to yield
    // originate 0.
    set_modem_config(2, 19200, "5551234", 1, 1, "ATZ");
    ASSERT_EQ(save_modem_config(), 1);
    // The fill wipes out the values just set, so the checks below can pass only on what the load
    // puts back.
    memset(&ModemConfig, 0x55, sizeof ModemConfig);
    load_modem_config();
    EXPECT_EQ(ModemConfig.port_index, 2);
    EXPECT_EQ(ModemConfig.irq, 4);
    EXPECT_EQ(ModemConfig.baud, 19200);
    EXPECT_STREQ(ModemConfig.phone, "5551234");
    EXPECT_EQ(ModemConfig.answer, 1);
    EXPECT_EQ(ModemConfig.originate, 0);
    EXPECT_EQ(ModemConfig.line, 1);
    EXPECT_STREQ(ModemConfig.init, "ATZ");
    EXPECT_EQ(file_bytes(MODEM_CFG_FILE).size(), 256u);

    // A file too short to be a settings image is replaced by the defaults.
    FILE *f = fopen(MODEM_CFG_FILE, "wb");
    // Three bytes cannot fill the 256-byte image. The load must then set the defaults in memory,
    // 9600 in place of 19200, and also rewrite the file at full size.
    fwrite("abc", 1, 3, f);
    fclose(f);
    load_modem_config();
    EXPECT_EQ(ModemConfig.baud, 9600);
    EXPECT_EQ(file_bytes(MODEM_CFG_FILE).size(), 256u);
}

TEST_F(SettingsTest, IrqFollowsThePort)
{
    // Even ports share irq 4 and odd ones irq 3; an index outside 0 to 3, on either side, gives
    // -1.
    const int expected[][2] = {{0, 4}, {1, 3}, {2, 4}, {3, 3}, {7, -1}, {-1, -1}};
    for (const auto &e : expected) {
        ModemConfigRecord c = {};
        c.port_index = e[0];
        set_modem_irq(&c);
        EXPECT_EQ(c.irq, e[1]) << "port " << e[0];
    }
}

TEST_F(SettingsTest, ResetClearsTheLinkAndWritesBothLogs)
{
    // Each state starts out nonzero, so the zeros checked after the reset must come from the
    // reset.
    command_line_no_modem_log = 0;
    link_established = 1;
    gModemLinkActive = 1;
    ModemBusyCount = 3;
    gModemMaster = 1;
    modem_new_game_reset();
    EXPECT_STREQ(gLocalVersionText, "Test1.39");
    EXPECT_EQ(modem_port, nullptr);
    // The fixture's pointer still works after modem_port is cleared, because scripted ports are
    // never deleted.
    EXPECT_EQ(port->closed, 1);
    EXPECT_EQ(link_established, 0);
    EXPECT_EQ(gModemLinkActive, 0);
    EXPECT_EQ(ModemBusyCount, 0);
    EXPECT_EQ(gModemMaster, 0);
    EXPECT_EQ(gLastPacket.sequence, -1);
    EXPECT_EQ(gLastPacket.type, EMPTY_PACKET);
    EXPECT_NE(modem_log().find("START OF NEW GAME MODEM\n"), std::string::npos);

    // With the modem log switched off the click log is written instead.
    remove("logs\\modem.log");
    remove(CLICK_LOG_FILE);
    command_line_no_modem_log = 1;
    // This second reset runs with modem_port already null, so it must cope with having no port to
    // close.
    modem_new_game_reset();
    write_click_log(1207, "PM left click");
    // The switch is global and goes back to 0 before the checks, so a failed one cannot leave the
    // log off for later tests.
    command_line_no_modem_log = 0;
    EXPECT_EQ(modem_log(), "");
    std::ifstream in(CLICK_LOG_FILE);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(all.find("Msg : (START OF NEW GAME)  CurrentPlayer="), std::string::npos);
    EXPECT_NE(all.find("Hexnum=1207    Msg : (PM left click)  CurrentPLayer="), std::string::npos);
}

TEST_F(SettingsTest, ErrorReports)
{
    // The scripted port hands out this status word, and each expected text ends with it.
    port->status_word = 48;
    struct ErrorCase {
        int code;
        const char *where;
        const char *text;
    };
    // The cases cover a known code, an unknown one whose number is printed, and a null and an
    // empty place, which must both leave a single space before the message.
    const ErrorCase cases[] = {
        {3, "In play_mode loop",
         "MODEM ERROR HAS OCCURED In play_mode loop No reply from other side Modem Status Code = 48"},
        {19, "In play_mode loop",
         "MODEM ERROR HAS OCCURED In play_mode loop Unknown modem error code =19, modem_status = 48 "
         "Modem Status Code = 48"},
        {24, nullptr,
         "MODEM ERROR HAS OCCURED Other user does not have this scenario. Modem Status Code = 48"},
        {18, "", "MODEM ERROR HAS OCCURED Timed out waiting to empty transmit buffer Modem Status "
                 "Code = 48"},
    };
    for (const ErrorCase &c : cases) {
        gBoxesSeen.clear();
        report_modem_error(c.code, c.where);
        ASSERT_EQ(gBoxesSeen.size(), 1u);
        EXPECT_EQ(gBoxesSeen[0].text, c.text);
    }
    gBoxesSeen.clear();
    // Code 0 means no error and must not open a box.
    report_modem_error(0, "In play_mode loop");
    EXPECT_TRUE(gBoxesSeen.empty());
}

TEST_F(SettingsTest, EndingAModemGame)
{
    // The answering machine closes at once.
    ModemConfig.answer = 1;
    modem_game = 1;
    AutoPlay = 1;
    gModemLinkActive = 1;
    uint32_t start = gVirtualNow;
    end_modem_game();
    // The time is virtual, so this bound shows that the six-second wait of the calling side was
    // skipped.
    EXPECT_LT(gVirtualNow - start, 1000u);
    EXPECT_EQ(port->closed, 1);
    EXPECT_EQ(port->line_calls, 0);
    EXPECT_EQ(modem_port, nullptr);
    EXPECT_EQ(modem_game, 0);
    EXPECT_EQ(AutoPlay, 0);
    EXPECT_EQ(gModemLinkActive, 0);

    // The calling machine waits six seconds, then hangs up and closes.
    SetUp();
    ModemConfig.answer = 0;
    // SetUp has opened a fresh port, so the counts below start from zero again.
    start = gVirtualNow;
    end_modem_game();
    EXPECT_GE(gVirtualNow - start, 6000u);
    EXPECT_EQ(port->line_calls, 1);
    EXPECT_EQ(port->last_line, 0);
    EXPECT_EQ(port->closed, 1);

    // Closing twice is fatal.
    gBoxesSeen.clear();
    // end_modem_game has already closed the port and cleared modem_port, which makes this the
    // second close.
    close_modem_port();
    EXPECT_EQ(boxes_with("Attempted to close a closed modem port"), 1);
}

TEST_F(SettingsTest, PeerTransportIsEmpty)
{
    OrderRecord order = {};
    gPeerTransportKind = 3;
    // The result depends on the transport kind: 3 gives 1, while 7 gives 7.
    EXPECT_EQ(send_order_to_peer(&order, 1), 1);
    gPeerTransportKind = 7;
    EXPECT_EQ(send_order_to_peer(&order, 1), 7);
    int received = 0;
    receive_order_from_peer(&order, &received);
    EXPECT_EQ(received, 0);
    // The kind is global, so it is put back for the tests that follow.
    gPeerTransportKind = 0;
}
