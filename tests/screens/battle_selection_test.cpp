// The battle and campaign selection: controls, sorted lists, the 'G' orders
// its clicks post, and what those orders do on any machine.
#include "screen_fixture.h"

#include <algorithm>

#include "data/battle_info.h"
#include "data/campaign_database.h"
#include "data/save_sets.h"
#include "data/scenario_info.h"
#include "rules/order_executors.h"
#include "screens/battle_selection.h"
#include "screens/scenario_description.h"
#include "shell/program_state.h"

// Runs the battle and campaign selection screen against a small set of scenario and campaign files
// written fresh for each test. SetUp fills the folders and drops the scenario list, so the next
// build or screen opening reads these files; the test then opens the screen itself if it needs
// one. Clicks are checked in two halves: press() shows which order a control posts, while other
// tests execute orders or call the selection functions directly and look at the resulting globals.
// The expected rows and counts depend on the five scenarios and two campaigns made here.
class BattleSelection : public ScreenTest {
protected:
    // Stays null in tests that only build lists; TearDown destroys the window when one was opened.
    HWND screen = nullptr;
    void SetUp() override
    {
        ScreenTest::SetUp();
        load_message_texts_from_source();
        CreateDirectoryA((here + "scen").c_str(), nullptr);
        CreateDirectoryA((here + "camp").c_str(), nullptr);
        // Both paths are built from the test folder and end in a backslash. They do not depend on
        // the current folder, which the last test moves elsewhere.
        snprintf(ScenarioPath, sizeof ScenarioPath, "%sscen\\", here.c_str());
        snprintf(CampaignPath, sizeof CampaignPath, "%scamp\\", here.c_str());
        // Three historical and two other scenarios. b2 and b3 differ only in letter case, so they
        // tie in a sort that ignores case.
        scf("b1", "beta Ridge", 1);
        scf("b2", "Alpha Hill", 1);
        scf("b3", "ALPHA hill", 1);
        scf("b4", "Zed Creek", 0);
        scf("b5", "Mill Run", 0);
        // Names zulu.btl, which is deliberately not written, so starting this campaign has to
        // fail.
        write_file("camp\\c1.cmp", "campaign=c1.cmp\nfullname=Zulu Campaign\ndescription=The long road.\n"
                                   "database=zulu.btl\n");
        // The description is split over two lines, the second beginning with a space, to check
        // that the reader joins them with that space kept.
        write_file("camp\\c2.cmp", "campaign=c2.cmp\nfullname=alpha campaign\ndescription=First part\n"
                                   "description= and second part.\ndatabase=alpha.btl\nportrait=alpha.mrt\n");
        // b2 comes first under the first heading, which is why a started campaign is expected to
        // have "Alpha Hill" as entry 0.
        write_file("camp\\alpha.btl", "#Battle\nb2\tb4\n#Battle1\nb2\tb4\tb5\n");
        // A list left in memory could describe other files; freeing it makes the next build read
        // the ones just written.
        free_scenario_list();
    }
    void TearDown() override
    {
        // The window goes before the list it shows is freed and before the base fixture is torn
        // down. IsWindow covers a test whose screen has already closed.
        if (screen && IsWindow(screen))
            DestroyWindow(screen);
        free_scenario_list();
        ScreenTest::TearDown();
    }
    void write_file(const std::string &name, const std::string &text)
    {
        FILE *f = fopen((here + name).c_str(), "wt");
        fputs(text.c_str(), f);
        fclose(f);
    }
    // Makes one scenario file. A historical value of 1 puts it in the first list of the screen, 0
    // in the second.
    void scf(const char *base, const char *full, int historical)
    {
        write_file(std::string("scen\\") + base + ".scf",
                   std::string("filename=") + base + ".scf\nfull_filename=" + full + "\ndescription=About " + full +
                       "\nf_historical=" + std::to_string(historical) + "\n");
    }
    // The lists hold indexes into ScenarioList, not names, so each entry is looked up there. n
    // must not exceed the list's count.
    std::vector<std::string> names(const int *list, int n)
    {
        std::vector<std::string> out;
        for (int i = 0; i < n; i++)
            out.push_back(ScenarioList[list[i]].full_filename);
        return out;
    }
    // SendMessageA returns only after the window has handled the press, so the orders can be
    // collected at once. They are collected, not executed.
    std::vector<OrderRecord> press(int command)
    {
        SendMessageA(screen, UM_CONTROL_PRESSED, command, 0);
        return take_orders();
    }
    UiControl *control(int id) { return find_ui_control(gSelectControls, id); }
    // Finds a control by the command it sends, which is not its id: command 10 belongs to id 1.
    // Type 3 controls are passed over, so their aux2 is never taken for a command.
    UiControl *control_with_command(int command)
    {
        for (UiControl *c = gSelectControls; c; c = c->next)
            if (c->type != 3 && c->aux2 == command)
                return c;
        return nullptr;
    }
};

TEST_F(BattleSelection, ListsAreSplitByKindAndSortedWithoutRegardToCase)
{
    build_scenario_lists();
    ASSERT_EQ(3, gNumHistorical);
    ASSERT_EQ(2, gNumAlternate);
    std::vector<std::string> h = names(gHistoricalList, 3);
    EXPECT_EQ("beta Ridge", h[2]);
    // The two spellings of Alpha Hill are equal to the list's own sort, so either may come first.
    // Sorting just those two by character code gives a fixed order to compare: 'L' comes before
    // 'l', so "ALPHA hill" leads.
    std::sort(h.begin(), h.begin() + 2);
    EXPECT_EQ((std::vector<std::string>{"ALPHA hill", "Alpha Hill", "beta Ridge"}), h);
    EXPECT_EQ((std::vector<std::string>{"Mill Run", "Zed Creek"}), names(gAlternateList, 2));
    for (int i = 0; i < 3; i++)
        EXPECT_NE(0, ScenarioList[gHistoricalList[i]].f_historical);
}

TEST_F(BattleSelection, DuringABattleTheListPointsAtTheBattleInPlay)
{
    // These globals outlive the test, so their values are kept here and put back at the end.
    BattleInfo saved = gBattleInfo;
    int saved_mode = HexWorldMode;
    struct {
        int in_progress;
        const char *playing;
        const char *shown;   // nullptr: the index kept as it was
    } cases[] = {
        {1, "b4.scf", "b4.scf"},   // a campaign's battle or a loaded game
        {1, "B5.SCF", "b5.scf"},   // letter case aside
        {1, "gone.scf", nullptr},  // not in the folder
        {0, "b4.scf", nullptr},    // no battle: the selection's own choice
    };
    HexWorldMode = 1;
    for (auto &c : cases) {
        // Each case starts with no list and index 0, so an index pointing elsewhere can only come
        // from this build.
        free_scenario_list();
        game_in_progress = c.in_progress;
        snprintf(gBattleInfo.filename, sizeof gBattleInfo.filename, "%s", c.playing);
        gScenarioListCurrent = 0;
        build_scenario_lists();
        ASSERT_EQ(5, gScenarioListCount);
        if (c.shown)
            EXPECT_STREQ(c.shown, ScenarioList[gScenarioListCurrent].filename) << c.playing;
        else
            EXPECT_EQ(0, gScenarioListCurrent) << c.playing;
    }
    // A board battle keeps the index that its selection chose.
    game_in_progress = 1;
    HexWorldMode = 0;
    snprintf(gBattleInfo.filename, sizeof gBattleInfo.filename, "b4.scf");
    gScenarioListCurrent = 0;
    free_scenario_list();
    build_scenario_lists();
    EXPECT_EQ(0, gScenarioListCurrent);
    HexWorldMode = saved_mode;
    game_in_progress = 0;
    gBattleInfo = saved;
}

TEST_F(BattleSelection, ControlsOfTheBattleSelection)
{
    screen = open_screen(PHASE_BATTLE_SELECTION, &hwndBattleSelect);
    // Command, type, then position and size of each control, found by command because the order of
    // the linked list does not matter.
    struct Expect {
        int command, type, x, y, w, h;
    } expected[] = {{1, 0, 10, 371, 86, 27},   {2, 0, 10, 403, 86, 27},  {4, 0, 544, 403, 86, 27},
                    {10, 2, 21, 129, 184, 110}, {11, 2, 412, 129, 184, 110}, {5, 1, 70, 22, 82, 64},
                    {6, 1, 473, 20, 84, 72}};
    for (const Expect &e : expected) {
        UiControl *c = control_with_command(e.command);
        ASSERT_NE(nullptr, c) << e.command;
        EXPECT_EQ(e.type, c->type) << e.command;
        EXPECT_EQ(e.x, c->x) << e.command;
        EXPECT_EQ(e.y, c->y) << e.command;
        EXPECT_EQ(e.w, c->w) << e.command;
        EXPECT_EQ(e.h, c->h) << e.command;
    }
    EXPECT_EQ(nullptr, control_with_command(3));   // no Load in a single battle
    EXPECT_EQ(1, control_with_command(10)->id);
    EXPECT_EQ(2, control_with_command(11)->id);
    EXPECT_EQ(3, control_with_command(5)->id);
    EXPECT_EQ(4, control_with_command(6)->id);
    // A list box keeps its scroll bar in aux4. Each bar starts 11 pixels right of its list: 21 +
    // 184 + 11 = 216 and 412 + 184 + 11 = 607.
    auto *bar1 = reinterpret_cast<UiControl *>(control(1)->aux4);
    auto *bar2 = reinterpret_cast<UiControl *>(control(2)->aux4);
    EXPECT_EQ(216, bar1->x);
    EXPECT_EQ(607, bar2->x);
    // max is the number of entries, matching the three historical and two other scenarios.
    EXPECT_EQ(3, control(1)->max);
    EXPECT_EQ(2, control(2)->max);
    // -1 means that no side has been chosen yet.
    EXPECT_EQ(-1, BattleSelectSide);
    paint(screen);
    save_screen_png("battle_selection");
    // The buttons' labels, centred on their faces in the controls' font.
    static uint8_t expected_text[SCREEN_BYTES];
    for (auto [command, label] : {std::pair{1, 408}, std::pair{2, 409}, std::pair{4, 411}}) {
        UiControl *c = control_with_command(command);
        // The buffer is shared by all three labels, so the last one must be wiped before the next
        // is drawn.
        memset(expected_text, 0, sizeof expected_text);
        // The label area is inset from the button: for command 1 at 10, 371 sized 86 by 27 it runs
        // from 15, 377 to 90, 392.
        ClipRect r = {c->x + 5, c->y + 6, c->x + c->w - 6, c->y + c->h - 6};
        draw_text_in_rect(-1, message_text(label), gControlFontA, expected_text, &r, 1);
        int set = 0, wrong = 0;
        // Only pixels the label sets are compared, since the button face shows through everywhere
        // else.
        for (int i = 0; i < SCREEN_BYTES; i++)
            if (expected_text[i]) {
                set++;
                wrong += gTestScreen[i] != expected_text[i];
            }
        // Without this a label that drew nothing would pass, having no pixels to be wrong.
        EXPECT_GT(set, 0) << label;
        EXPECT_EQ(0, wrong) << label;
    }
}

TEST_F(BattleSelection, LoadButtonOnlyForTwoPlayerAndCampaignTypes)
{
    // Set before the screen opens, because the controls are made at that point.
    GameType = 3;
    screen = open_screen(PHASE_BATTLE_SELECTION, &hwndBattleSelect);
    UiControl *load = control_with_command(3);
    ASSERT_NE(nullptr, load);
    EXPECT_EQ(544, load->x);
    // The button sits directly above Start, which has the same x and a y of 403.
    EXPECT_EQ(371, load->y);
}

TEST_F(BattleSelection, ClicksPostTheirGOrders)
{
    screen = open_screen(PHASE_BATTLE_SELECTION, &hwndBattleSelect);
    struct Case {
        int command;
        // The order kind, then 0 for an order made on this machine, then the side where there is
        // one: command 5 is side 0 and command 6 is side 1.
        int payload[3];
    } cases[] = {{2, {SETUP_BACK, 0, 0}}, {4, {SETUP_START, 0, 0}}, {5, {SETUP_SIDE, 0, 0}},
                 {6, {SETUP_SIDE, 0, 1}}};
    for (const Case &c : cases) {
        std::vector<OrderRecord> orders = press(c.command);
        ASSERT_EQ(1u, orders.size()) << c.command;
        EXPECT_EQ('G', orders[0].letter);
        for (int k = 0; k < 3; k++)
            EXPECT_EQ(c.payload[k], orders[0].payload[k]) << c.command;
    }
    // press() sends only the command, so the row that a real click would have stored in the list
    // box is set by hand. The order then carries the list's command and that row.
    control(2)->value = 1;   // the list box has taken the press
    std::vector<OrderRecord> orders = press(11);
    ASSERT_EQ(1u, orders.size());
    EXPECT_EQ(SETUP_LIST, orders[0].payload[0]);
    EXPECT_EQ(11, orders[0].payload[1]);
    EXPECT_EQ(1, orders[0].payload[2]);
}

TEST_F(BattleSelection, SideOrdersSetOneFlagAndMirrorOnThePeer)
{
    screen = open_screen(PHASE_BATTLE_SELECTION, &hwndBattleSelect);
    int side0[3] = {SETUP_SIDE, 0, 0};
    execute_setup_screen_order(side0);
    EXPECT_EQ(0, BattleSelectSide);
    // A flag's control holds 2 when chosen and 0 when not.
    EXPECT_EQ(2, control(3)->value);
    EXPECT_EQ(0, control(4)->value);
    execute_setup_screen_order(side0);   // the chosen flag again: nothing changes
    EXPECT_EQ(2, control(3)->value);
    // A 1 in the middle marks an order from the other machine. Its side is turned round here: the
    // peer takes 0, so this player gets 1.
    int from_peer[3] = {SETUP_SIDE, 1, 0};   // the peer took side 0
    execute_setup_screen_order(from_peer);
    EXPECT_EQ(1, BattleSelectSide);
    EXPECT_EQ(0, control(3)->value);
    EXPECT_EQ(2, control(4)->value);
    // Values that are no side change nothing.
    int bad[][3] = {{SETUP_SIDE, 0, 5}, {SETUP_SIDE, 0, -1}, {SETUP_SIDE, 1, 9}};
    for (auto &b : bad)
        execute_setup_screen_order(b);
    EXPECT_EQ(1, BattleSelectSide);
    EXPECT_EQ(2, control(4)->value);
}

TEST_F(BattleSelection, ListOrdersSelectInOneListAndClearTheOther)
{
    screen = open_screen(PHASE_BATTLE_SELECTION, &hwndBattleSelect);
    battle_select_list_click(SELECT_LIST_1, 2);
    EXPECT_EQ(2, control(1)->value);
    // The selection is an index into ScenarioList, not the row clicked, so it is compared through
    // the list's own table.
    EXPECT_EQ(gHistoricalList[2], battle_select_selection());
    battle_select_list_click(SELECT_LIST_2, 0);
    // -1 in a list's value means no row is selected; at most one of the two lists has a selection
    // at a time.
    EXPECT_EQ(-1, control(1)->value);
    EXPECT_EQ(0, control(2)->value);
    EXPECT_EQ(gAlternateList[0], battle_select_selection());
    battle_select_list_click(SELECT_LIST_1, 0);
    EXPECT_EQ(-1, control(2)->value);
    EXPECT_EQ(gHistoricalList[0], battle_select_selection());
    // Lists and entries the screen does not have change nothing.
    int bad[][3] = {{SETUP_LIST, 12, 0}, {SETUP_LIST, 10, 3}, {SETUP_LIST, 11, 2},
                    {SETUP_LIST, 10, -1}, {SETUP_LIST, 11, -100000}, {SETUP_LIST, 10, 1 << 30}};
    for (auto &b : bad)
        execute_setup_screen_order(b);
    EXPECT_EQ(0, control(1)->value);
    EXPECT_EQ(-1, control(2)->value);
    EXPECT_EQ(0, fatal_boxes_shown());
}

TEST_F(BattleSelection, StartNeedsAFlagAndABattle)
{
    screen = open_screen(PHASE_BATTLE_SELECTION, &hwndBattleSelect);
    // Tried first with nothing chosen, then with only a flag. The count of boxes adds up, so the
    // second refusal brings it to 2.
    battle_select_start();
    EXPECT_EQ(PHASE_BATTLE_SELECTION, CurrentPhase);
    EXPECT_EQ(1, boxes_with("Please select a Flag and a Scenario"));
    battle_select_set_side(1);
    battle_select_start();
    EXPECT_EQ(2, boxes_with("Please select a Flag and a Scenario"));
    EXPECT_EQ(PHASE_BATTLE_SELECTION, CurrentPhase);

    battle_select_list_click(SELECT_LIST_2, 1);
    // Row 1 of the second list is "Zed Creek", after "Mill Run". Its index is noted before the
    // start so it can be compared with the one the start leaves.
    int chosen = gAlternateList[1];
    int start[3] = {SETUP_START, 0, 0};
    execute_setup_screen_order(start);
    EXPECT_EQ(PHASE_CLOSING, CurrentPhase);
    EXPECT_EQ(1, HumanSide);
    EXPECT_EQ(0, CampaignGame);
    // A single battle has no place in a campaign, shown by -1; the first battle of a campaign is
    // 0.
    EXPECT_EQ(-1, CampaignBattleNum);
    EXPECT_EQ(chosen, gScenarioListCurrent);
    EXPECT_STREQ("Zed Creek", ScenarioList[gScenarioListCurrent].full_filename);
    EXPECT_EQ(1, gSlideSequence);
    EXPECT_EQ(0, gSlideIndex);
}

TEST_F(BattleSelection, BackReturnsToTheTitle)
{
    screen = open_screen(PHASE_BATTLE_SELECTION, &hwndBattleSelect);
    int back[3] = {SETUP_BACK, 0, 0};
    execute_setup_screen_order(back);
    EXPECT_EQ(PHASE_TITLE, CurrentPhase);
}

TEST_F(BattleSelection, CampaignSelectionListsCampaignsAndStartsTheFirstBattle)
{
    screen = open_screen(PHASE_CAMPAIGN_SELECTION, &hwndBattleSelect);
    ASSERT_EQ(2, gNumCampaigns);
    // gCampaignOrder gives the sorted rows as indexes into gCampaignList, so the campaigns
    // themselves need not be in name order.
    EXPECT_STREQ("alpha campaign", gCampaignList[gCampaignOrder[0]].fullname);
    EXPECT_STREQ("Zulu Campaign", gCampaignList[gCampaignOrder[1]].fullname);
    EXPECT_STREQ("First part and second part.", gCampaignList[gCampaignOrder[0]].description);
    EXPECT_EQ(nullptr, control(2));                 // one list only
    EXPECT_EQ(nullptr, control_with_command(3));    // not a two-player or campaign type yet
    EXPECT_EQ(2, control(1)->max);
    battle_select_list_click(SELECT_LIST_2, 0);     // no second list here
    EXPECT_EQ(-1, control(1)->value);

    // The start reads files from the campaign folder; the current folder must be the same
    // afterwards.
    char before[MAX_PATH];
    GetCurrentDirectoryA(sizeof before, before);
    // What an earlier campaign of the session left is not this one's.
    gNumBattleResults = 2;
    CampaignKilled[0] = CampaignWounded[1] = CampaignVPs[0] = 7;
    battle_select_set_side(0);
    battle_select_list_click(SELECT_LIST_1, 0);
    battle_select_start();
    EXPECT_EQ(0, gNumBattleResults);
    EXPECT_EQ(0, CampaignKilled[0]);
    EXPECT_EQ(0, CampaignWounded[1]);
    EXPECT_EQ(0, CampaignVPs[0]);
    char after[MAX_PATH];
    GetCurrentDirectoryA(sizeof after, after);
    EXPECT_STREQ(before, after);
    EXPECT_EQ(PHASE_CLOSING, CurrentPhase);
    EXPECT_EQ(1, CampaignGame);
    EXPECT_EQ(0, CampaignBattleNum);
    EXPECT_EQ(0, HumanSide);
    EXPECT_STREQ("alpha.btl", gCampaign.database);
    ASSERT_NE(nullptr, ScenarioList);
    EXPECT_EQ(0, gScenarioListCurrent);
    EXPECT_STREQ("Alpha Hill", ScenarioList[0].full_filename);
}

TEST_F(BattleSelection, AMissingCampaignFileStartsNoCampaignAndALongFolderIsKept)
{
    // The current folder deeper than 200 characters.
    std::string deep = here;
    // Each step adds 22 characters, so the path ends between 230 and 251 long, still within
    // MAX_PATH. A start of 60 needs eight steps and ends at 236.
    while (deep.size() < 230) {
        deep += "folder_of_some_length\\";
        CreateDirectoryA(deep.c_str(), nullptr);
    }
    ASSERT_TRUE(SetCurrentDirectoryA(deep.c_str()));
    char before[MAX_PATH];
    GetCurrentDirectoryA(sizeof before, before);
    screen = open_screen(PHASE_CAMPAIGN_SELECTION, &hwndBattleSelect);
    battle_select_set_side(1);
    battle_select_list_click(SELECT_LIST_1, 1);   // "Zulu Campaign": its battle file is missing
    // Cleared first, so that 0 afterwards shows the failed start did not mark a campaign as
    // running.
    CampaignGame = 0;
    battle_select_start();
    char after[MAX_PATH];
    GetCurrentDirectoryA(sizeof after, after);
    // Leaves the deep folder before teardown, as Windows will not remove a folder that is a
    // process's current one. The folder to be compared has already been read into after.
    SetCurrentDirectoryA(here.c_str());
    EXPECT_STREQ(before, after);
    EXPECT_GE(boxes_with("File not found"), 1);   // the reader's and the screen's
    EXPECT_EQ(0, CampaignGame);
    // A failed start leaves the player on the selection screen, where another campaign can be
    // picked.
    EXPECT_EQ(PHASE_CAMPAIGN_SELECTION, CurrentPhase);
}
