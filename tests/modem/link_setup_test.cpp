// Bringing the link up: both roles, and the bound on the wait.
#include "modem/modem_game.h"
#include "modem/modem_packet.h"
#include "modem/modem_session.h"
#include "modem_fixture.h"

namespace {

const std::vector<uint8_t> kGood = {253, 253, 253, 253};
const std::vector<uint8_t> kVersion = {'T', 'e', 's', 't', '1', '.', '3', '9', 0};

} // namespace

class LinkSetupTest : public ModemTest {};

TEST_F(LinkSetupTest, BothRolesExchangeTheirVersionTexts)
{
    for (int master : {1, 0}) {
        SCOPED_TRACE(master ? "master" : "slave");
        SetUp();
        modem_game = 0;
        link_established = 0;
        std::vector<uint8_t> check = make_packet(CONNECTION_CHECK_PACKET, kVersion, 40, 8);
        if (master) {
            // The slave acknowledges and answers with its own at once.
            std::vector<uint8_t> answer = kGood;
            answer.insert(answer.end(), check.begin(), check.end());
            port->replies.push_back({answer, 5});
        } else {
            script_feed(port, check, 1000);
            port->replies.push_back({kGood, 5});
        }
        EXPECT_EQ(establish_modem_link(master, 60000), 0);
        EXPECT_EQ(link_established, 1);
        EXPECT_EQ(gModemLinkActive, 1);
        EXPECT_EQ(gModemMaster, master);
        EXPECT_EQ(gModemSlave, 1 - master);
        EXPECT_STREQ(gPeerVersionText, "Test1.39");
        // One packet of ours and the good reply to the peer's.
        ASSERT_EQ(port->written.size(), static_cast<size_t>(PACKET_LEN + 4));
        int packet_at = master ? 0 : 4;
        EXPECT_EQ(port->written[packet_at + 4], CONNECTION_CHECK_PACKET);
        EXPECT_EQ(ModemBusyCount, 0);
    }
}

TEST_F(LinkSetupTest, NoPeerEndsWithinTheWait)
{
    modem_game = 0;
    link_established = 0;
    uint32_t start = gVirtualNow;
    EXPECT_EQ(establish_modem_link(0, 30000), 3);
    EXPECT_LT(gVirtualNow - start, 31000u);
    EXPECT_EQ(link_established, 0);
    EXPECT_EQ(gModemLinkActive, 0);
    // Nothing was written: no bad replies before the link is up.
    EXPECT_TRUE(port->written.empty());
}
