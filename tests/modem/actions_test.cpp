// Every action of the side to move, played on the sample board battle at
// the machine that has the move and replayed from its packets through the
// packet loop at the other: both machines meet at the same synchronisation
// points and end with the same board. Then the line faults: a type byte
// changed on the line is refused and resent, and a resend that comes while
// the receiver waits in a synchronisation is answered.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "board/board_records.h"
#include "board/board_tables.h"
#include "board/formation_rest.h"
#include "board/move_area.h"
#include "board/moveable_units.h"
#include "board/turn_sequence.h"
#include "board/unit_placement.h"
#include "TOLV/main_window.h"
#include "res/resource.h"
#include "modem/modem_game.h"
#include "modem/modem_packet.h"
#include "modem/modem_play.h"
#include "modem/modem_replies.h"
#include "modem_fixture.h"
#include "screens/battle_result.h"
#include "screens/board_map_clicks.h"
#include "screens/map_clicks.h"
#include "screens/map_view.h"
#include "shell/game_type.h"
#include "screens/unit_cycle.h"
#include "screens/unit_panels.h"
#include "screens/view_origin.h"
#include "shell/config.h"
#include "shell/mouse.h"
#include "shell/game_state.h"
#include "shell/phases.h"
#include "shell/random.h"
#include "shell/screen_buffers.h"
#include "shell/tile_geometry.h"

namespace {

// What one machine did: where it synchronised, the packets it sent, and
// the board it ended with.
struct SideRun {
    std::vector<int> syncs;
    std::vector<std::vector<uint8_t>> packets;
    uint32_t board = 0;
    uint32_t board_before = 0;  // before the replayed packets
    int resupply = 0;
    int game_on = 0;
};

std::vector<std::vector<uint8_t>> packets_written(const ScriptedPort *port)
{
    std::vector<std::vector<uint8_t>> out;
    const std::vector<uint8_t> &w = port->written;
    for (size_t i = 0; i + PACKET_LEN <= w.size(); i++)
        if (w[i] == PACKET_SIG_1 && w[i + 1] == PACKET_SIG_2 && w[i + 2] == PACKET_HEADER &&
            w[i + SIG_END_START] == PACKET_END_MARK) {
            out.emplace_back(w.begin() + i, w.begin() + i + PACKET_LEN);
            i += PACKET_LEN - 1;
        }
    return out;
}

std::vector<int> syncs_in(const std::string &log)
{
    std::vector<int> where;
    const std::string key = "About to sync   from_where=";
    for (size_t at = log.find(key); at != std::string::npos; at = log.find(key, at + 1))
        where.push_back(atoi(log.c_str() + at + key.size()));
    return where;
}

struct Action {
    const char *name;
    int type;                       // the packet the action sends
    std::vector<int> syncs;         // where both machines meet
    std::function<void()> prepare;  // on both machines, before the action
    std::function<void()> act;      // at the machine that has the move
};

class ActionTest : public ModemTest {
protected:
    void SetUp() override
    {
        ModemTest::SetUp();
        strcpy(GamePath, "D:\\game\\");
        static uint8_t portraits[640 * 480], parts[640 * 480], weapons[640 * 480], spare[640 * 480];
        if (!gPortraitSheet)
            gPortraitSheet = portraits;
        if (!gScreenPartSheet)
            gScreenPartSheet = parts;
        if (!gWeaponPartSheet)
            gWeaponPartSheet = weapons;
        if (!gSpareScreenBuffer)
            gSpareScreenBuffer = spare;
    }
    void TearDown() override
    {
        gModemLinkActive = 0;
        ModemTest::TearDown();
    }

    // A fresh link and the sample battle at its start, side 0 to move.
    void start_side(int local_side)
    {
        ModemTest::SetUp();
        port->auto_peer = 1;
        modem_game = 0;
        HexWorldMode = 0;
        GameType = 3;
        memset(&GameOptions, 0, sizeof GameOptions);
        GameOptions.FOW = 1;
        set_random_seed(777);
        rt_srand(12345);
        // Both machines start a game with the same army morale (the board
        // fingerprint holds it): nothing is left from the other side's run.
        gArmyMoralePoints[0] = gArmyMoralePoints[1] = 0;
        ASSERT_EQ(start_loaded_battle(VORTREL_GAME_DIR "/scenario/millbrk/data/millbrk.scn", 0), 1);
        ASSERT_EQ(CurrentPhase, PHASE_BATTLE_FIRST_HALF);
        set_random_seed(777);
        rt_srand(12345);
        GameType = 4;
        modem_game = 1;
        gModemLinkActive = 1;
        gModemMaster = local_side == 0;
        gModemSlave = !gModemMaster;
        LocalSide = local_side;
        AutoPlay = local_side == CurrentPlayer ? 0 : 1;
        reset_modem_play_state();
        clear_modem_message_replies();
        gBoxAnswer = IDYES;
        // The whole board in view, so that a click lands on a hex.
        gViewLeftCol = gViewTopRow = 0;
        gViewCols = static_cast<int16_t>(ScenarioData.x_hex);
        gViewRows = static_cast<int16_t>(ScenarioData.y_hex);
        gScrollPixelX = gScrollPixelY = 0;
        remove("logs\\modem.log");
    }

    SideRun finish_side()
    {
        SideRun run;
        run.syncs = syncs_in(modem_log());
        run.packets = packets_written(port);
        run.board = board_state_fingerprint();
        run.resupply = GameOptions.eot_resupply[0];
        run.game_on = modem_game;
        return run;
    }

    SideRun play_at_mover(const Action &a)
    {
        start_side(0);
        if (a.prepare)
            a.prepare();
        a.act();
        return finish_side();
    }

    // The mover's packets arrive in order; an answer to a message box is
    // taken on its second copy (its message id lies outside the checksum).
    SideRun replay_at_peer(const Action &a, const SideRun &mover, int local_side = 1)
    {
        start_side(local_side);
        if (a.prepare)
            a.prepare();
        const uint32_t before = board_state_fingerprint();
        int due = 20;
        for (const std::vector<uint8_t> &p : mover.packets) {
            script_feed(port, p, due);
            // The resend comes after the bad reply, once the line was quiet.
            if (p[4] == MESSAGE_BOX_CHOICE_PACKET) {
                due += 2000;
                script_feed(port, p, due);
                due += 2000;
            }
        }
        for (int i = 0; i < 40 && modem_game && !port->rx.empty(); i++) {
            modem_wait_idle();
            modem_idle_poll();
        }
        SideRun run = finish_side();
        run.board_before = before;
        return run;
    }

    static void modem_wait_idle() { gVirtualNow += 100; }
};

// The current unit's board hex under the mouse.
void click_at_hex(int hex)
{
    const BoardHexCell *cell = board_cell_of_hex(hex);
    ASSERT_NE(cell, nullptr);
    // The middle of the points that the map takes for the hex.
    long sx = 0, sy = 0, n = 0;
    for (int y = cell->scr_y - 40; y < cell->scr_y + 80; y++)
        for (int x = cell->scr_x - 40; x < cell->scr_x + 80; x++) {
            int c = -1, r = -1;
            if (screen_to_map_hex(x, y, &c, &r) && c * 100 + r == hex) {
                sx += x;
                sy += y;
                n++;
            }
        }
    ASSERT_GT(n, 20);
    gClickX = static_cast<int>(sx / n);
    gClickY = static_cast<int>(sy / n);
    int c = -1, r = -1;
    ASSERT_TRUE(screen_to_map_hex(gClickX, gClickY, &c, &r));
    ASSERT_EQ(c * 100 + r, hex);
}

int gEnemyHexForTest = -1;

// A free neighbour hex that the current unit may enter.
int free_neighbour()
{
    const BoardUnitRecord &u = s_unit_data[CurrentUnit];
    for (int dir = 1; dir <= 6; dir++) {
        int cost, col, row;
        int h = hex_neighbour(u.arrx, u.arry, dir, &cost, &col, &row);
        if (h >= 0 && world_map[col][row].num_units_stacked == 0 && can_unit_enter_hex(CurrentUnit, h) == 1)
            return h;
    }
    return -1;
}

// Another unit of side 0 on the board.
int other_own_unit()
{
    for (int u = 0; u < NumOfUnitsOnBoard; u++)
        if (u != CurrentUnit && s_unit_data[u].player == 0 && is_board_unit_on_board(u) &&
            is_board_unit_alive(u) && board_cell_of_hex(s_unit_data[u].hexnum)->num_units_stacked == 1)
            return u;
    return -1;
}

void make_current_unit_flee()
{
    s_unit_data[CurrentUnit].status |= US_FLEEING;
    // Low enough that a rally has its price.
    s_unit_data[CurrentUnit].morale = 1;
    gArmyMoralePoints[0] = gArmyMoralePoints[1] = 1000000;
}

// An enemy unit moved next to the current unit, in sight.
void bring_enemy_alongside()
{
    int to = free_neighbour();
    ASSERT_GE(to, 0);
    int enemy = -1;
    for (int u = 0; u < NumOfUnitsOnBoard && enemy < 0; u++)
        if (s_unit_data[u].player == 1 && is_board_unit_on_board(u) && is_board_unit_alive(u) &&
            s_unit_data[u].unit_type != UNIT_TYPE_ARTILLERY &&
            board_cell_of_hex(s_unit_data[u].hexnum)->num_units_stacked == 1)
            enemy = u;
    ASSERT_GE(enemy, 0);
    BoardUnitRecord &e = s_unit_data[enemy];
    remove_unit_from_hex_board(enemy, find_unit_in_hex_board(enemy, e.arrx, e.arry), e.arrx, e.arry, 0);
    e.hexnum = to;
    e.arrx = to / 100;
    e.arry = to % 100;
    push_unit_on_hex_board(enemy, e.arrx, e.arry);
    e.spotted |= SPOTTED_BIT;
    gEnemyHexForTest = to;
}

void clear_resupply() { GameOptions.eot_resupply[0] = 0; }

const std::vector<Action> &actions()
{
    static const std::vector<Action> list = {
        {"end of the half-turn", END_MOVEMENT_PACKET, {}, nullptr, [] { end_turn_board(1044); }},
        {"select a unit", SELECT_SOURCE_HEX, {}, nullptr,
         [] {
             int u = other_own_unit();
             ASSERT_GE(u, 0);
             click_at_hex(s_unit_data[u].hexnum);
             right_click_in_hex_board();
             EXPECT_EQ(CurrentUnit, u);
         }},
        {"move", SELECT_DEST_HEX, {34, 9}, nullptr,
         [] {
             int to = free_neighbour();
             ASSERT_GE(to, 0);
             click_at_hex(to);
             left_click_in_hex_board();
             EXPECT_EQ(s_unit_data[CurrentUnit].hexnum, to);
         }},
        {"attack", SELECT_DEST_HEX, {34, 9, 17}, bring_enemy_alongside,
         [] {
             click_at_hex(gEnemyHexForTest);
             left_click_in_hex_board();
         }},
        {"dig in", DIG_IN_PACKET, {}, nullptr,
         [] { dig_in_or_rest_board(CurrentUnit, US_DUG_IN, 1044); }},
        {"rest", REST_PACKET, {}, nullptr, [] { dig_in_or_rest_board(CurrentUnit, US_RESTED, 1044); }},
        {"formation change", CHANGE_FORMATION_PACKET, {23}, nullptr,
         [] { change_formation_board(CurrentUnit, 1, 0); }},
        {"charge", PRESS_CHARGE_BUTTON_PACKET, {}, nullptr,
         [] {
             press_charge_button(nullptr, 3, 861, 1);
             EXPECT_TRUE(s_unit_data[CurrentUnit].status & US_CHARGING);
         }},
        {"rally", PRESS_CHARGE_BUTTON_PACKET, {}, make_current_unit_flee,
         [] {
             int before = gArmyMoralePoints[0], unit = CurrentUnit;
             press_charge_button(nullptr, 3, 861, 1);
             EXPECT_TRUE(s_unit_data[unit].status & US_RALLIED);
             EXPECT_LT(gArmyMoralePoints[0], before);
         }},
        {"sleep", PUT_UNIT_TO_SLEEP_PACKET, {}, nullptr,
         [] {
             int unit = CurrentUnit;
             main_menu_command(nullptr, WM_COMMAND, IDM_SKIP_UNIT, 0);
             EXPECT_TRUE(s_unit_data[unit].status & 8192);
         }},
        {"resupply toggle", TOGGLE_CONF_RESUPPLY_PACKET, {}, clear_resupply,
         [] {
             main_menu_command(nullptr, WM_COMMAND, IDM_EOT_CONF_RESUPPLY, 0);
             EXPECT_EQ(GameOptions.eot_resupply[0], 1);
         }},
        {"next unit", SELECT_NEXT_UNIT_PACKET, {54}, nullptr, [] { cmd_select_next_unit(); }},
        {"previous unit", SELECT_PREV_UNIT_PACKET, {}, nullptr, [] { cmd_select_prev_unit(); }},
    };
    return list;
}

} // namespace

TEST_F(ActionTest, BothMachinesMeetAndAgreeAfterEveryAction)
{
    for (const Action &a : actions()) {
        SCOPED_TRACE(a.name);
        SideRun mover = play_at_mover(a);
        ASSERT_FALSE(mover.packets.empty());
        EXPECT_EQ(mover.packets[0][4], a.type);
        EXPECT_EQ(mover.syncs, a.syncs);
        EXPECT_EQ(mover.game_on, 1);
        SideRun peer = replay_at_peer(a, mover);
        EXPECT_EQ(peer.syncs, mover.syncs);
        EXPECT_EQ(peer.board, mover.board);
        if (a.type == TOGGLE_CONF_RESUPPLY_PACKET)
            EXPECT_EQ(peer.resupply, mover.resupply);
        EXPECT_EQ(peer.game_on, 1);
        EXPECT_TRUE(peer.packets.empty()) << "the peer sent packet type " << peer.packets[0][4];
        EXPECT_EQ(num_message_replies_waiting, 0);
        EXPECT_EQ(boxes_with("Unknown modem error"), 0);
        EXPECT_EQ(boxes_with("gone astray"), 0);
    }
}

// A peer that acts while this machine's side is to move is refused: the
// action changes nothing here and the link ends with a message.
TEST_F(ActionTest, ActionsWhileThisSideMovesAreRefused)
{
    for (const Action &a : actions()) {
        SCOPED_TRACE(a.name);
        SideRun mover = play_at_mover(a);
        ASSERT_FALSE(mover.packets.empty());
        // The same side plays here: its own action comes from the line.
        SideRun here = replay_at_peer(a, mover, 0);
        EXPECT_EQ(here.board, here.board_before);
        if (a.type == TOGGLE_CONF_RESUPPLY_PACKET) {
            EXPECT_EQ(here.resupply, 0);
        }
        EXPECT_EQ(here.game_on, 0);
        EXPECT_EQ(gModemLinkActive, 0);
        EXPECT_EQ(boxes_with("Unknown modem error code =25"), 1);
        EXPECT_EQ(boxes_with("assert"), 0);
        EXPECT_EQ(ModemBusyCount, 0);
    }
    // The reassignment box's buttons likewise.
    for (int type : {CORP_COMMANDER_DONE, CORP_COMMANDER_PREV, CORP_COMMANDER_NEXT}) {
        SCOPED_TRACE(type);
        start_side(0);
        script_feed(port, make_packet(type, {static_cast<uint8_t>(type)}, 1));
        modem_idle_poll();
        EXPECT_EQ(modem_game, 0);
        EXPECT_EQ(boxes_with("Unknown modem error code =25"), 1);
    }
}

// A hex of the board but outside the battle's map is refused with a
// message at once: the click handler would take nothing, and the peer would
// wait for this machine at the synchronisation after its move.
TEST_F(ActionTest, HexesOutsideTheMapAreRefused)
{
    // The sample battle fills the board; this map is smaller.
    const int cols = 30, rows = 20;
    const struct {
        int type, hex;
    } cases[] = {{SELECT_DEST_HEX, cols * 100 + 5},
                 {SELECT_SOURCE_HEX, 5 * 100 + rows},
                 {SELECT_DEST_HEX, (BOARD_COLS - 1) * 100 + BOARD_ROWS - 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.hex);
        start_side(1);
        ScenarioData.x_hex = cols;
        ScenarioData.y_hex = rows;
        uint32_t before = board_state_fingerprint();
        int unit = CurrentUnit;
        script_feed(port, make_packet(c.type, tagged_word(c.type, c.hex), 1));
        modem_idle_poll();
        EXPECT_EQ(board_state_fingerprint(), before);
        EXPECT_EQ(CurrentUnit, unit);
        EXPECT_TRUE(syncs_in(modem_log()).empty());
        EXPECT_EQ(modem_game, 0);
        EXPECT_EQ(boxes_with("Unknown modem error code =25"), 1);
    }
}

// The reassignment box's buttons send no synchronisation: without the box
// the peer's presses change nothing.
TEST_F(ActionTest, ReassignmentButtonsWithoutTheBoxChangeNothing)
{
    for (int type : {CORP_COMMANDER_DONE, CORP_COMMANDER_PREV, CORP_COMMANDER_NEXT}) {
        SCOPED_TRACE(type);
        start_side(1);
        uint32_t before = board_state_fingerprint();
        script_feed(port, make_packet(type, {static_cast<uint8_t>(type)}, 1));
        modem_idle_poll();
        EXPECT_EQ(board_state_fingerprint(), before);
        EXPECT_TRUE(syncs_in(modem_log()).empty());
        EXPECT_EQ(modem_game, 1);
    }
}

// A one-bit change of the type byte (outside the checksum) makes another
// action of the same form; the word of an action carries its type, so the
// changed packet is refused and the clean resend taken.
TEST_F(ActionTest, ChangedActionTypeIsRefusedAndResent)
{
    struct Pair {
        int sent, changed, value;
    };
    const Pair pairs[] = {{DIG_IN_PACKET, END_MOVEMENT_PACKET, 1044},
                          {REST_PACKET, SELECT_DEST_HEX, 1042},
                          {SELECT_SOURCE_HEX, SELECT_FIRST_UNIT_PACKET, 1207},
                          {SELECT_SOURCE_HEX, SELECT_SECOND_UNIT_PACKET, 1207},
                          {CHANGE_FORMATION_PACKET, PRESS_CHARGE_BUTTON_PACKET, 0},
                          {SELECT_NEXT_UNIT_PACKET, SELECT_PREV_UNIT_PACKET, 0}};
    for (const Pair &p : pairs) {
        SCOPED_TRACE(testing::Message() << p.sent << " read as " << p.changed);
        ModemTest::SetUp();
        modem_packet_value = p.value;
        ASSERT_EQ(build_packet(p.sent), 1);
        std::vector<uint8_t> clean(data_out, data_out + PACKET_LEN);
        clean[6] = 1;
        std::vector<uint8_t> changed = clean;
        changed[4] = static_cast<uint8_t>(p.changed);
        script_feed(port, changed);
        script_feed(port, clean, 3600);
        EXPECT_EQ(get_packet(0), 0);
        EXPECT_EQ(gLastPacket.type, p.sent);
        EXPECT_EQ(count_written(port, REPLY_BAD), 4);
        EXPECT_EQ(count_written(port, REPLY_GOOD), 4);
    }
}

// Values outside their ranges are refused on the line and sent again.
TEST_F(ActionTest, ActionValuesOutOfRangeAreRefused)
{
    struct Case {
        const char *name;
        int type;
        std::vector<uint8_t> data;
    };
    const Case cases[] = {
        {"hex off the board", SELECT_DEST_HEX, tagged_word(SELECT_DEST_HEX, 9999)},
        {"rest choice", REST_PACKET, tagged_word(REST_PACKET, 3)},
        {"end of movement without its type", END_MOVEMENT_PACKET, {0x14, 0x04, 0, 0}},
        {"negative hex", SELECT_SOURCE_HEX, {0xFB, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ModemTest::SetUp();
        script_feed(port, make_packet(c.type, c.data, 1));
        get_packet(0);
        EXPECT_EQ(gLastAcceptedType, -2);
        EXPECT_GE(count_written(port, REPLY_BAD), 4);
        EXPECT_EQ(count_written(port, REPLY_GOOD), 0);
    }
}

// The good reply to a packet was lost; the sender resends it while this
// machine already waits at the next synchronisation: the resend is
// answered, and the wait ends when the sender comes.
TEST_F(ActionTest, ResendDuringASyncIsAnswered)
{
    std::vector<uint8_t> p = make_packet(REST_PACKET, tagged_word(REST_PACKET, 1044), 5);
    script_feed(port, p);
    ASSERT_EQ(get_packet(0), 0);
    port->written.clear();
    script_feed(port, p, 3000);
    script_feed(port, {SYNC_BYTE_SAME_POINT}, 3500);
    EXPECT_EQ(sync_up_with_peer(9), 1);
    EXPECT_EQ(count_written(port, REPLY_GOOD), 4);
    EXPECT_EQ(boxes_with("gone astray"), 0);
    EXPECT_EQ(modem_game, 1);

    // A new packet: the peer is past this point; it gets a bad reply (and
    // sends it again after the wait) and the wait ends.
    port->written.clear();
    script_feed(port, make_packet(DIG_IN_PACKET, tagged_word(DIG_IN_PACKET, 1044), 6), 2000);
    EXPECT_EQ(sync_up_with_peer(9), 2);
    EXPECT_EQ(count_written(port, REPLY_BAD), 4);
    EXPECT_EQ(modem_game, 1);
}

// A send that fails ends the modem game and the action: nothing changes
// on this machine that the peer did not hear of.
TEST_F(ActionTest, FailedSendsEndTheActionAndTheGame)
{
    struct Case {
        const char *name;
        std::function<int()> state;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"select a unit", [] { return CurrentUnit; },
         [] {
             click_at_hex(s_unit_data[other_own_unit()].hexnum);
             right_click_in_hex_board();
         }},
        {"move", [] { return s_unit_data[CurrentUnit].hexnum; },
         [] {
             click_at_hex(free_neighbour());
             left_click_in_hex_board();
         }},
        {"sleep", [] { return static_cast<int>(s_unit_data[CurrentUnit].status); },
         [] { main_menu_command(nullptr, WM_COMMAND, IDM_SKIP_UNIT, 0); }},
        {"resupply toggle", [] { return static_cast<int>(GameOptions.eot_resupply[0]); },
         [] { main_menu_command(nullptr, WM_COMMAND, IDM_EOT_CONF_RESUPPLY, 0); }},
        {"charge", [] { return static_cast<int>(s_unit_data[CurrentUnit].status); },
         [] { press_charge_button(nullptr, 3, 861, 1); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        start_side(0);
        int before = c.state();
        // The peer is gone: nothing answers.
        port->auto_peer = 0;
        gBoxesSeen.clear();
        c.act();
        EXPECT_EQ(modem_game, 0);
        EXPECT_EQ(boxes_with("MODEM ERROR HAS OCCURED"), 1);
        EXPECT_EQ(c.state(), before);
    }
}

// The options that change the rules stay as both machines started with.
TEST_F(ActionTest, RuleOptionsAreNotChangedDuringAModemGame)
{
    start_side(0);
    GameOptions.play_level = 1;
    GameOptions.FOW = 1;
    GameOptions.LOS = 1;
    TurnTimeLimit = 0;
    for (int id : {IDM_BEGINNER, IDM_ADVANCED, IDM_FULL_VISIBILITY, IDM_TOGGLE_LOS, IDM_TIME_5}) {
        SCOPED_TRACE(id);
        gBoxesSeen.clear();
        main_menu_command(nullptr, WM_COMMAND, id, 0);
        EXPECT_EQ(boxes_with("cannot be changed during a modem game"), 1);
        EXPECT_EQ(GameOptions.play_level, 1);
        EXPECT_EQ(GameOptions.FOW, 1);
        EXPECT_EQ(GameOptions.LOS, 1);
        EXPECT_EQ(TurnTimeLimit, 0);
    }
    EXPECT_EQ(modem_game, 1);
    EXPECT_TRUE(packets_written(port).empty());
}

// Load Saved Game on the master, side to move: a load here would leave the
// peer in the old game, so it is refused before the file window opens.
static int load_windows_opened;
static HHOOK load_window_hook;
static LRESULT CALLBACK note_load_window(int code, WPARAM wparam, LPARAM lparam)
{
    if (code == HCBT_CREATEWND) {
        auto *create = reinterpret_cast<CBT_CREATEWNDA *>(lparam);
        const char *cls = create->lpcs->lpszClass;
        if (cls && !IS_INTRESOURCE(cls) && !strcmp(cls, "LoadSaveClass")) {
            load_windows_opened++;
            PostMessageA(reinterpret_cast<HWND>(wparam), WM_KEYDOWN, VK_ESCAPE, 0);
        }
    }
    return CallNextHookEx(load_window_hook, code, wparam, lparam);
}

TEST_F(ActionTest, LoadSavedGameIsRefusedDuringAModemGame)
{
    start_side(0);
    ASSERT_EQ(gModemMaster, 1);
    ASSERT_EQ(AutoPlay, 0);
    uint32_t before = board_state_fingerprint();
    int phase = CurrentPhase, type = GameType;
    gBoxesSeen.clear();
    load_windows_opened = 0;
    load_window_hook = SetWindowsHookExA(WH_CBT, note_load_window, nullptr, GetCurrentThreadId());
    main_menu_command(nullptr, WM_COMMAND, IDM_LOAD_GAME, 0);
    UnhookWindowsHookEx(load_window_hook);
    EXPECT_EQ(boxes_with("cannot be loaded during a modem game"), 1);
    EXPECT_EQ(load_windows_opened, 0);
    EXPECT_EQ(modem_game, 1);
    EXPECT_EQ(CurrentPhase, phase);
    EXPECT_EQ(GameType, type);
    EXPECT_EQ(board_state_fingerprint(), before);
    EXPECT_TRUE(packets_written(port).empty());
}

// Chat opened by the peer that has the move: this machine's player cannot
// act, scroll or click meanwhile; the close box leaves chat as Exit does,
// and chat opens again afterwards.
TEST_F(ActionTest, ChatAtTheWaitingMachine)
{
    start_side(1);
    script_feed(port, make_packet(START_CHAT_PACKET, {START_CHAT_PACKET}, 1));
    modem_idle_poll();
    ASSERT_EQ(gChatOn, 1);
    ASSERT_NE(gChatWindow, nullptr);
    EXPECT_EQ(AutoPlay, 0);
    uint32_t before = board_state_fingerprint();
    int unit = CurrentUnit, left = gViewLeftCol;
    EXPECT_EQ(may_player_act(1), 0);
    EXPECT_EQ(may_player_act(0), 0);
    click_at_hex(free_neighbour());
    EXPECT_EQ(left_click_in_hex_board(), 103);
    EXPECT_EQ(right_click_in_hex_board(), 103);
    EXPECT_EQ(scroll_map(nullptr, 3), -1);
    EXPECT_EQ(gViewLeftCol, left);
    EXPECT_EQ(CurrentUnit, unit);
    EXPECT_EQ(board_state_fingerprint(), before);

    // The close box asks the starter to end chat.
    SendMessageA(static_cast<HWND>(gChatWindow), WM_CLOSE, 0, 0);
    std::vector<std::vector<uint8_t>> sent = packets_written(port);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][4], REQUEST_EXIT_CHAT);
    EXPECT_EQ(gChatOn, 1);
    EXPECT_NE(gChatWindow, nullptr);
    script_feed(port, make_packet(END_CHAT_PACKET, {END_CHAT_PACKET}, 2));
    modem_idle_poll();
    EXPECT_EQ(gChatOn, 0);
    EXPECT_EQ(gChatWindow, nullptr);
    EXPECT_EQ(AutoPlay, 1);

    // It opens again.
    script_feed(port, make_packet(START_CHAT_PACKET, {START_CHAT_PACKET}, 3));
    modem_idle_poll();
    EXPECT_EQ(gChatOn, 1);
    cleanup_chat_mode(0);
}

// At the starter the close box ends chat; so does the peer's request to
// leave it.
TEST_F(ActionTest, ChatAtTheStarter)
{
    for (int by_peer = 0; by_peer < 2; by_peer++) {
        SCOPED_TRACE(by_peer ? "peer's request" : "close box");
        start_side(0);
        // The peer allows chat.
        port->follow_up = make_packet(OK_FOR_CHAT_RESPONSE, {1}, 1);
        enter_chat_mode(1);
        ASSERT_EQ(gChatOn, 1);
        ASSERT_EQ(gChatStarter, 1);
        if (by_peer) {
            script_feed(port, make_packet(REQUEST_EXIT_CHAT, {REQUEST_EXIT_CHAT}, 2));
            modem_idle_poll();
        } else {
            SendMessageA(static_cast<HWND>(gChatWindow), WM_CLOSE, 0, 0);
        }
        EXPECT_EQ(gChatOn, 0);
        EXPECT_EQ(gChatWindow, nullptr);
        EXPECT_EQ(AutoPlay, 0);
        std::vector<std::vector<uint8_t>> sent = packets_written(port);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back()[4], END_CHAT_PACKET);
        EXPECT_EQ(ModemBusyCount, 0);
    }
}

// Waiting for the answer to one box, an answer to another is queued and
// the wait goes on for its own.
TEST_F(ActionTest, AnswerWaitChecksTheMessageId)
{
    start_side(1);
    port->auto_peer = 0;
    auto answer = [](int value, int id) {
        std::vector<uint8_t> d = tagged_word(0, value);
        d[2] = 0;
        std::vector<uint8_t> w = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8), 0, 0};
        d.insert(d.end(), w.begin(), w.end());
        return d;
    };
    std::vector<uint8_t> other = make_packet(MESSAGE_BOX_CHOICE_PACKET, answer(7, 211), 1, 4);
    std::vector<uint8_t> mine = make_packet(MESSAGE_BOX_CHOICE_PACKET, answer(6, 210), 2, 4);
    script_feed(port, other, 100);
    script_feed(port, other, 3000);
    script_feed(port, mine, 6000);
    script_feed(port, mine, 9000);
    EXPECT_EQ(get_modem_message_box_choice(210, -1, 0), 6);
    ASSERT_EQ(num_message_replies_waiting, 1);
    EXPECT_EQ(MessageReplies[0].message_id, 211);
    EXPECT_EQ(get_modem_message_box_choice(211, -1, 0), 7);
    EXPECT_EQ(modem_game, 1);
}

namespace {

ScriptedPort *g_page_port = nullptr;
uint32_t g_page_start = 0;
uint32_t g_page_linger = 0;
std::vector<std::vector<uint8_t>> g_page_arrivals;

// The player reads the page for a while; the peer's packets come meanwhile.
void linger_on_page()
{
    gVirtualNow += 500;
    if (!g_page_arrivals.empty() && gVirtualNow - g_page_start > 1000) {
        for (const std::vector<uint8_t> &p : g_page_arrivals)
            script_feed(g_page_port, p, 0);
        g_page_arrivals.clear();
    }
    if (gVirtualNow - g_page_start > g_page_linger)
        gModemDescDone = 1;
}

} // namespace

// The slave's player stays on the description page longer than the
// master's reply is sent for: the page answers it and keeps it, with the
// options that follow, for the game loaded after the page.
TEST_F(ActionTest, SlaveLingeringOnTheDescriptionPageKeepsTheStart)
{
    start_side(1);
    port->auto_peer = 0;
    gModemMaster = 0;
    gModemSlave = 1;
    GameType = 4;
    GameOptions.play_level = 0;
    g_page_port = port;
    g_page_start = gVirtualNow;
    g_page_linger = 60000;
    g_page_arrivals = {make_packet(REPLY_PACKET, {REPLY_PACKET}, 1),
                       make_packet(FLAGS_PACKET_1, {2, 1, 0, 0x39, 0x30, 0, 0}, 2)};
    gModemIdleHook = linger_on_page;
    int phase = CurrentPhase;
    EXPECT_EQ(run_modem_description_page(), 1);
    gModemIdleHook = nullptr;
    EXPECT_EQ(count_written(port, REPLY_GOOD), 8);
    EXPECT_EQ(GameOptions.play_level, 0);  // not yet: the game is loaded after the page
    CurrentPhase = phase;
    uint32_t before = gVirtualNow;
    EXPECT_EQ(handle_modem_syncing_after_file_transfer(), 1);
    EXPECT_LT(gVirtualNow - before, 5000u);  // the reply came already
    EXPECT_EQ(LocalSide, 1);
    EXPECT_EQ(AutoPlay, 1);
    EXPECT_EQ(GameOptions.play_level, 2);
    EXPECT_EQ(modem_game, 1);
}

// The master's player stays on the page: its sign of life keeps the
// slave's wait for the reply going past its time limit.
TEST_F(ActionTest, MasterLingeringOnTheDescriptionPageKeepsTheSlaveWaiting)
{
    start_side(0);
    g_page_port = port;
    g_page_start = gVirtualNow;
    g_page_linger = 200000;
    g_page_arrivals.clear();
    gModemIdleHook = linger_on_page;
    EXPECT_EQ(run_modem_description_page(), 1);
    gModemIdleHook = nullptr;
    int signs = 0;
    for (const std::vector<uint8_t> &p : packets_written(port))
        signs += p[4] == WAIT_FOR_NEXT_PACKET;
    EXPECT_GE(signs, 3);

    // The slave's side of it: each sign restarts its wait.
    start_side(1);
    port->auto_peer = 0;
    gModemMaster = 0;
    gModemSlave = 1;
    for (int k = 0; k < 3; k++)
        script_feed(port, make_packet(WAIT_FOR_NEXT_PACKET, {WAIT_FOR_NEXT_PACKET}, k + 1), 60000 * (k + 1));
    script_feed(port, make_packet(REPLY_PACKET, {REPLY_PACKET}, 4), 60000 * 3 + 30000);
    EXPECT_EQ(wait_for_reply_packet(), 0);
    EXPECT_EQ(modem_game, 1);
}

// The end of a single battle tells the peer.
TEST_F(ActionTest, SingleBattleResultSendsTheDisconnect)
{
    start_side(0);
    CampaignGame = 0;
    gResultStatisticsShown = 1;
    battle_result_window_proc(nullptr, WM_LBUTTONDOWN, 0, 0);
    std::vector<std::vector<uint8_t>> sent = packets_written(port);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][4], DISCONNECT_PACKET);
    EXPECT_EQ(modem_game, 0);
    EXPECT_EQ(GameType, -1);
}

// The peer ends its half-turn while this side has nothing on the board yet:
// this side passes, and the move is the peer's again. Its next end of a
// half-turn is taken, and so is the one after.
TEST_F(ActionTest, APassingSideGivesTheMoveBackToThePeer)
{
    start_side(1);
    for (int u = 0; u < NumOfUnitsOnBoard; u++) {
        BoardUnitRecord &r = s_unit_data[u];
        if (r.player != 1 || !is_board_unit_on_board(u))
            continue;
        int slot = find_unit_in_hex_board(u, r.arrx, r.arry);
        if (slot != -1)
            remove_unit_from_hex_board(u, slot, r.arrx, r.arry, 0);
        r.arrival_turn = 9;
        r.arrival_area = ReinfAreas[5].area_id;
    }
    for (int k = 1; k <= 2; k++) {
        SCOPED_TRACE(k);
        script_feed(port, make_packet(END_MOVEMENT_PACKET, tagged_word(END_MOVEMENT_PACKET, 1044), k));
        modem_idle_poll();
        EXPECT_EQ(CurrentPlayer, 0);
        EXPECT_EQ(CurrentTurn, k + 1);
        EXPECT_EQ(AutoPlay, 1);
        EXPECT_EQ(modem_game, 1);
    }
    EXPECT_TRUE(packets_written(port).empty());
    EXPECT_EQ(boxes_with("Unknown modem error"), 0);
}
