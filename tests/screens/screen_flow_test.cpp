// The screens between the title and the battle and after it: the scenario
// description, the battle result and the casualty report, the slides, the
// credits, and the dispatcher that serves them.
#include "screen_fixture.h"

#include "data/campaign_catalogue.h"
#include "screens/battle_selection.h"

#include "data/battle_stats.h"
#include "data/campaign_files.h"
#include "data/save_sets.h"
#include "data/scenario_info.h"
#include "data/scenario_loading.h"
#include "data/turn_time.h"
#include "data/unit_tables.h"
#include "rules/end_of_phase.h"
#include "screens/battle_result.h"
#include "screens/battle_selection.h"
#include "screens/intro_window.h"
#include "screens/scenario_description.h"
#include "screens/slides.h"
#include "screens/title_screen.h"
#include "screens/screen_windows.h"
#include "shell/mouse_cursor_mode.h"
#include "shell/random.h"
#include "shell/sound.h"

// Shared ground for these tests: it starts each with an empty scenario list and closes the window
// the test opened. A test fills the list first and then opens its screen.
class ScreenFlow : public ScreenTest {
protected:
    // Null until a test stores its window here. press sends to it, so the screen has to be open
    // first, and TearDown destroys it.
    HWND screen = nullptr;
    void SetUp() override
    {
        ScreenTest::SetUp();
        load_message_texts_from_source();
        // Each test starts without scenarios, whatever ran before it.
        // DescriptionNeedsTheScenarioList depends on this, as it opens the screen without filling
        // the list.
        free_scenario_list();
    }
    void TearDown() override
    {
        // A test may have closed its window already, so the handle is checked first. The window
        // goes before the list, because the screen shows text that comes from it.
        if (screen && IsWindow(screen))
            DestroyWindow(screen);
        free_scenario_list();
        ScreenTest::TearDown();
    }
    // Builds a list of exactly one battle at index 0, the current one. It overwrites ScenarioList
    // without freeing it, so call it once per test, before the screen opens. With a null text the
    // entry has only its description.
    void one_battle(const char *description, const char *text)
    {
        // The zeroed block leaves text_buffer null unless a text is given, and that is what makes
        // the screen fall back to the description.
        ScenarioList = static_cast<BattleInfo *>(calloc(1, sizeof(BattleInfo)));
        gScenarioListRoom = 1;
        gScenarioListCurrent = 0;
        snprintf(ScenarioList[0].filename, sizeof ScenarioList[0].filename, "ashford.scf");
        snprintf(ScenarioList[0].full_filename, sizeof ScenarioList[0].full_filename, "The Crossing");
        snprintf(ScenarioList[0].description, sizeof ScenarioList[0].description, "%s", description);
        snprintf(ScenarioList[0].r_leader_name, sizeof ScenarioList[0].r_leader_name, "Harlow");
        snprintf(ScenarioList[0].u_leader_name, sizeof ScenarioList[0].u_leader_name, "Pryce");
        if (text)
            ScenarioList[0].text_buffer = strdup(text);
    }
    // SendMessageA returns only after the window has handled the command, so a test can check the
    // result on the next line. The argument is the command held in aux2, not the control's id,
    // though the two agree for these three buttons.
    void press(int command) { SendMessageA(screen, UM_CONTROL_PRESSED, command, 0); }
    UiControl *desc_control(int id) { return find_ui_control(gDescControls, id); }
};

// ---- Scenario description --------------------------------------------------

TEST_F(ScreenFlow, DescriptionControlsAndAShortTextWithoutScrolling)
{
    one_battle("A short battle of one day.", nullptr);
    screen = open_screen(PHASE_BRIEFING, &hwndScenarioDesc);
    struct {
        int id, x, y, w, h, command;
    } expected[] = {{1, 30, 29, 27, 35, 1}, {2, 30, 373, 27, 35, 2}, {3, 560, 392, 42, 19, 3}};
    for (auto &e : expected) {
        UiControl *c = desc_control(e.id);
        ASSERT_NE(nullptr, c);
        EXPECT_EQ(e.x, c->x);
        EXPECT_EQ(e.y, c->y);
        EXPECT_EQ(e.w, c->w);
        EXPECT_EQ(e.h, c->h);
        EXPECT_EQ(e.command, c->aux2);
    }
    EXPECT_STREQ("A short battle of one day.", scenario_desc_text());   // no text file: the description
    // Only whole lines count. The text area is 365 pixels high, so a font 16 pixels high would
    // give 22 lines and leave the remainder empty.
    EXPECT_EQ((400 - 35) / get_font_height(gDescriptionFont), gDescLinesShown);
    EXPECT_EQ(0, desc_control(1)->enabled);
    EXPECT_EQ(0, desc_control(2)->enabled);
    // The message reaches the screen directly although the button is disabled, so the handler
    // itself has to keep the first line at 0.
    press(2);
    EXPECT_EQ(0, gDescFirstLine);
    paint(screen);
    save_screen_png("scenario_description");
}

TEST_F(ScreenFlow, DescriptionScrollsALongTextLineByLine)
{
    std::string text;
    for (int i = 0; i < 60; i++)
        text += "Line " + std::to_string(i) + "\n";
    one_battle("unused", text.c_str());
    screen = open_screen(PHASE_BRIEFING, &hwndScenarioDesc);
    EXPECT_EQ(text, scenario_desc_text());
    // The rest of the test means something only if the text overflows the window, so it stops here
    // when all lines fit.
    ASSERT_GT(gDescTotalLines, gDescLinesShown);
    EXPECT_EQ(0, desc_control(1)->enabled);
    EXPECT_EQ(1, desc_control(2)->enabled);
    press(1);
    EXPECT_EQ(0, gDescFirstLine);
    press(2);
    EXPECT_EQ(1, gDescFirstLine);
    EXPECT_EQ(1, desc_control(1)->enabled);
    // Far more presses than there are lines, to run into the lower limit. With 60 lines and 22
    // shown, for example, the first line would stop at 38, which leaves the last page full.
    for (int i = 0; i < 200; i++)
        press(2);
    EXPECT_EQ(gDescTotalLines - gDescLinesShown, gDescFirstLine);
    EXPECT_EQ(0, desc_control(2)->enabled);
}

TEST_F(ScreenFlow, StartButtonPostsTheStartOrderAndTheOrderLoadsTheBattle)
{
    one_battle("d", nullptr);
    screen = open_screen(PHASE_BRIEFING, &hwndScenarioDesc);
    // The hook's lambda captures nothing and can reach this list only because it is static. A
    // static list outlives the test, hence the clear before use.
    static std::vector<std::pair<int, int>> sounds;
    sounds.clear();
    gSoundEffectHook = [](int sound, int loops) { sounds.push_back({sound, loops}); };
    press(3);
    // Taken out before the checks, so that a failed assertion cannot leave the hook recording the
    // sounds of later tests.
    gSoundEffectHook = nullptr;
    // The button's click, played once.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{3, 1}}), sounds);
    std::vector<OrderRecord> orders = take_orders();
    ASSERT_EQ(1u, orders.size());
    EXPECT_EQ('G', orders[0].letter);
    // The letter gives the kind of order and the first payload value says which setup step it is.
    // Pressing the button only queues this; the battle is loaded when the order is carried out.
    EXPECT_EQ(SETUP_START_SCENARIO, orders[0].payload[0]);
    EXPECT_EQ(PHASE_BRIEFING, CurrentPhase);   // nothing else until the order runs
}

TEST_F(ScreenFlow, LoadingTheChosenScenarioTakesTheLoaderOfTheCampaignStep)
{
    one_battle("d", nullptr);
    snprintf(ScenarioPath, sizeof ScenarioPath, "%s", here.c_str());
    GameType = 0;
    CampaignGame = 0;
    // The phase, the game type and the mode flags are set even though the load fails, so the
    // checks below work without a real scenario file. The failure itself shows up as a single box.
    load_selected_scenario(nullptr, 0);   // no "ashford.nsc" here: the loader refuses
    EXPECT_EQ(PHASE_BATTLE_FIRST_HALF, CurrentPhase);
    EXPECT_EQ(6, GameType);
    EXPECT_EQ(1, HexWorldMode);
    EXPECT_EQ(1, game_in_progress);
    EXPECT_EQ(1, boxes_with("File Not Found"));
    // Type 0 was turned into 6 by the call above, while 3 has to come through unchanged.
    GameType = 3;
    load_selected_scenario(nullptr, 0);
    EXPECT_EQ(3, GameType);   // the editor's two-player type stays
    // An index outside the list loads nothing.
    gShownBoxes.clear();
    // The list holds one battle, so 5 is past its end. The boxes were cleared just before, and any
    // box reported below therefore comes from this call.
    load_selected_scenario(nullptr, 5);
    for (const ShownBox &b : gShownBoxes)
        ADD_FAILURE() << b.caption << ": " << b.text;
}

TEST_F(ScreenFlow, ACampaignBattleStaysInItsCampaign)
{
    // The catalogue's board battle shares the listed battle's base name.
    one_battle("d", nullptr);
    snprintf(ScenarioPath, sizeof ScenarioPath, "%s", here.c_str());
    // A writable local array, since data_file is not a pointer to const. The catalogue keeps
    // pointing at it, so the entry must be set back to null before the test returns.
    char board_file[] = "ashford.scn";
    gCatalogueBattles[0].data_file = board_file;
    NumOfBattles = 1;
    // Makes sure the trap is set: the listed battle really does match a board battle. Without a
    // match, the checks below would pass even if the loader preferred board battles.
    ASSERT_EQ(0, board_battle_of_listed(0));
    CampaignGame = 1;
    CampaignBattleNum = 1;
    GameType = 0;
    load_selected_scenario(nullptr, 0);
    EXPECT_EQ(1, CampaignGame);
    EXPECT_EQ(1, HexWorldMode);
    EXPECT_EQ(PHASE_BATTLE_FIRST_HALF, CurrentPhase);
    EXPECT_EQ(6, GameType);   // the hex-world start, not a board side
    gCatalogueBattles[0].data_file = nullptr;
    NumOfBattles = 0;
    CampaignGame = 0;
}

TEST_F(ScreenFlow, ObjectivesButtonReturnsWhereTheReportCameFrom)
{
    one_battle("d", nullptr);
    screen = open_screen(PHASE_OBJECTIVES, &hwndScenarioDesc);
    // The flag outranks the other ways back. It is used up by the press, so the next report does
    // not return to the tent by mistake.
    gReportFromCommandTent = 1;
    press(3);
    EXPECT_EQ(PHASE_COMMAND_TENT, CurrentPhase);
    EXPECT_EQ(0, gReportFromCommandTent);
    EXPECT_TRUE(take_orders().empty());

    // The same window serves again with the phase put back by hand, because the button decides by
    // the state at the moment of the press. CurrentPart 0 leads to the first half of the battle.
    CurrentPhase = PHASE_OBJECTIVES;
    game_in_progress = 1;
    CurrentPart = 0;
    press(3);
    EXPECT_EQ(PHASE_BATTLE_FIRST_HALF, CurrentPhase);

    CurrentPhase = PHASE_OBJECTIVES;
    game_in_progress = 0;
    // With a start waiting, the button only raises the done flag for whoever waits on it and does
    // not choose a phase itself.
    gModemDescWait = 1;
    gModemDescDone = 0;
    press(3);
    EXPECT_EQ(1, gModemDescDone);
    // Between campaign battles the last one still counts as in progress:
    // the waiting start is released all the same, the battle not resumed.
    game_in_progress = 1;
    gModemDescDone = 0;
    press(3);
    EXPECT_EQ(1, gModemDescDone);
    EXPECT_EQ(PHASE_OBJECTIVES, CurrentPhase);
    // These are globals, and a wait left set would change what the button does in a later test.
    gModemDescWait = 0;
    gModemDescDone = 0;
}

TEST_F(ScreenFlow, DescriptionNeedsTheScenarioList)
{
    // No list was made, so the screen has to report it once, show an empty text and still survive
    // being painted.
    screen = open_screen(PHASE_BRIEFING, &hwndScenarioDesc);
    EXPECT_EQ(1, boxes_with("ScenarioList"));
    EXPECT_STREQ("", scenario_desc_text());
    paint(screen);
}

// ---- Battle result ------------------------------------------------------------

class BattleResult : public ScreenFlow {
protected:
    // One unit for each side, so both count as still present. gUnitDataTable points into the
    // fixture itself, which is why TearDown sets it to null before the fixture goes away.
    UnitDataRecord units[2] = {};
    void SetUp() override
    {
        ScreenFlow::SetUp();
        memset(&gBattleStats, 0, sizeof gBattleStats);
        memset(CampaignKilled, 0, sizeof CampaignKilled);
        memset(CampaignWounded, 0, sizeof CampaignWounded);
        memset(CampaignVPs, 0, sizeof CampaignVPs);
        gNumTurnSlots = 20;
        // The two dates differ only in the last field, 0 against 9. Turns count from 1, so the
        // last turn is 9 - 0 + 1 = 10. CurrentTurn starts there too, which keeps the early end
        // rule out of tests that do not ask for it.
        gBattleInfo.first_date = {5, 11, 2, 0};
        gBattleInfo.last_date = {5, 11, 2, 9};   // turn 10
        gBattleInfo.supply[0] = gBattleInfo.supply[1] = 0;
        CurrentTurn = 10;
        units[0].side = 0;
        units[1].side = 1;
        gUnitDataTable = units;
        gNumUnits = 2;
    }
    void TearDown() override
    {
        gUnitDataTable = nullptr;
        gNumUnits = 0;
        ScreenFlow::TearDown();
    }
    // More than a lookup: each call also changes weapons_captured and, in a campaign, adds to the
    // campaign totals. Set those figures again before a second call if their values matter.
    int level_for(int a, int b)
    {
        gBattleStats.victory_pts[0] = a;
        gBattleStats.victory_pts[1] = b;
        return compute_battle_victory_level();
    }
};

TEST_F(BattleResult, LevelFromTheVictoryPointRatio)
{
    ASSERT_EQ(10, battle_last_turn());
    // The rows sit on both sides of each limit. Above 4 to 1 is level 1, but exactly 4 is level 2;
    // above 2 is level 2, but exactly 2 is a draw. Downward, 0.5 is still a draw, 0.49 and 0.25
    // give 4, and 0.24 gives 5. Negative points do not count as a lost ratio: -3 against 1 is a
    // draw.
    struct {
        int a, b, level;
    } cases[] = {{0, 0, 3},  {0, 5, 5},   {41, 10, 1}, {40, 10, 2}, {21, 10, 2}, {20, 10, 3},
                 {5, 10, 3}, {49, 100, 4}, {25, 100, 4}, {24, 100, 5}, {-3, 1, 3}};
    for (auto &c : cases)
        EXPECT_EQ(c.level, level_for(c.a, c.b)) << c.a << ":" << c.b;
}

TEST_F(BattleResult, AnEarlyEndShiftsTowardTheSideThatStillHasUnits)
{
    gBattleInfo.supply[0] = 7;
    gBattleInfo.supply[1] = 3;
    // One turn short of the end changes neither the level nor the captured weapons beyond the
    // supply: 100 + 7 and 100 + 3.
    CurrentTurn = 9;   // T - 1: no shift
    gBattleStats.weapons_captured[0] = 100;
    gBattleStats.weapons_captured[1] = 100;
    EXPECT_EQ(3, level_for(10, 10));
    EXPECT_EQ(107, gBattleStats.weapons_captured[0]);   // the supply left is added
    EXPECT_EQ(103, gBattleStats.weapons_captured[1]);

    // Two turns before the last one is early enough for the shift, so an even score moves by one
    // level.
    CurrentTurn = 8;
    gBattleInfo.supply[0] = gBattleInfo.supply[1] = 0;
    // With 10, a gain and a loss of a quarter both end on a half. Cutting off would give 12 and 7,
    // and rounding to even would give 12 and 8, so 13 and 8 settle the rounding rule.
    gBattleStats.weapons_captured[0] = 10;
    gBattleStats.weapons_captured[1] = 10;
    EXPECT_EQ(2, level_for(10, 10));   // side 0 is tested first
    EXPECT_EQ(13, gBattleStats.weapons_captured[0]);   // 12.5 rounds away from zero
    EXPECT_EQ(8, gBattleStats.weapons_captured[1]);    // 7.5 too
    EXPECT_EQ(1, level_for(100, 1));   // not below 1

    units[0].side = 1;   // only side 1 is left
    // The previous calls have scaled these figures already, so they go back to 10 for the mirrored
    // case.
    gBattleStats.weapons_captured[0] = 10;
    gBattleStats.weapons_captured[1] = 10;
    EXPECT_EQ(4, level_for(10, 10));
    EXPECT_EQ(13, gBattleStats.weapons_captured[1]);
    EXPECT_EQ(8, gBattleStats.weapons_captured[0]);
    EXPECT_EQ(5, level_for(1, 100));

    // The records are still in the array; the count alone decides that neither side has units.
    gNumUnits = 0;   // nobody left: no shift
    EXPECT_EQ(3, level_for(10, 10));
}

TEST_F(BattleResult, CampaignTotalsGrowOnlyInACampaign)
{
    gBattleStats.men_killed[0] = 5;
    gBattleStats.men_wounded[1] = 7;
    level_for(10, 10);
    EXPECT_EQ(0, CampaignKilled[0]);
    CampaignGame = 1;
    // The totals must show 5 and 7, so the first call added nothing and this one added the figures
    // once. The points come from the arguments of this call.
    level_for(10, 20);
    EXPECT_EQ(5, CampaignKilled[0]);
    EXPECT_EQ(7, CampaignWounded[1]);
    EXPECT_EQ(10, CampaignVPs[0]);
    EXPECT_EQ(20, CampaignVPs[1]);
    EXPECT_EQ(3, gVictoryLevel);   // 10 against 20 is a draw
}

TEST_F(BattleResult, LevelNamesFromTheHumanSide)
{
    // Levels are numbered as side 0 sees them, 1 its best result and 5 its worst. For side 1 the
    // names are mirrored, so level 1 reads as a major defeat. A draw, and a level of 0, have no
    // name.
    HumanSide = 0;
    EXPECT_STREQ("Major Victory", victory_level_name(1));
    EXPECT_STREQ("Minor Victory", victory_level_name(2));
    EXPECT_STREQ("", victory_level_name(3));
    EXPECT_STREQ("Minor Defeat", victory_level_name(4));
    EXPECT_STREQ("Major Defeat", victory_level_name(5));
    EXPECT_STREQ("", victory_level_name(0));
    HumanSide = 1;
    EXPECT_STREQ("Major Defeat", victory_level_name(1));
    EXPECT_STREQ("Minor Defeat", victory_level_name(2));
    EXPECT_STREQ("Minor Victory", victory_level_name(4));
    EXPECT_STREQ("Major Victory", victory_level_name(5));
}

TEST_F(BattleResult, FirstClickShowsTheStatisticsAndTheSecondEndsASingleBattle)
{
    HumanSide = 0;
    // 50 against 10 is a ratio of 5, above the limit of 4, so opening the screen must arrive at
    // level 1.
    gBattleStats.victory_pts[0] = 50;
    gBattleStats.victory_pts[1] = 10;
    screen = open_screen(PHASE_BATTLE_RESULT, &hwndGeneric);
    EXPECT_EQ(1, gResultLevel);
    EXPECT_EQ(25, gScreenCursorShape);
    EXPECT_EQ(0, gResultStatisticsShown);
    // The first click only switches to the statistics and leaves the phase alone. The second one,
    // below, leaves the screen and sets the slides back to the start of sequence 0.
    SendMessageA(screen, WM_LBUTTONDOWN, MK_LBUTTON, at(10, 10));
    EXPECT_EQ(1, gResultStatisticsShown);
    EXPECT_EQ(PHASE_BATTLE_RESULT, CurrentPhase);
    paint(screen);
    EXPECT_EQ(1, gVictoryLevel);
    EXPECT_GT(pixels_not(30, 200, 130, 480, 320), 200);   // the rows of figures
    EXPECT_GT(pixels_not(30, 200, 350, 480, 365), 20);    // the result line
    save_screen_png("battle_result");
    SendMessageA(screen, WM_LBUTTONDOWN, MK_LBUTTON, at(10, 10));
    EXPECT_EQ(PHASE_CLOSING, CurrentPhase);
    EXPECT_EQ(-1, GameType);
    EXPECT_EQ(0, gSlideSequence);
    EXPECT_EQ(0, gSlideIndex);
}

TEST_F(BattleResult, SaveAfterACampaignBattleGoesOnToTheResultOnce)
{
    // A single battle goes straight to the result; the flag stays clear.
    CampaignGame = 0;
    CurrentPhase = PHASE_BATTLE_FIRST_HALF;
    gSaveContinuesToResult = 0;
    game_over();
    EXPECT_EQ(PHASE_BATTLE_RESULT, CurrentPhase);
    EXPECT_EQ(0, gSaveContinuesToResult);
    // A campaign battle whose player saves first: the Save command goes on
    // to the result, which clears the flag again.
    CampaignGame = 1;
    CurrentPhase = PHASE_BATTLE_FIRST_HALF;
    // The answer has to be queued before game_over, which asks its question during the call.
    gBoxAnswers = {IDYES};
    game_over();
    EXPECT_EQ(1, boxes_with("Do you wish to save the game"));
    EXPECT_EQ(1, gSaveContinuesToResult);
    // After a yes the phase stays in the battle so that the save can happen first. The flag
    // carries the promise to go on, and opening the result screen uses it up.
    EXPECT_EQ(PHASE_BATTLE_FIRST_HALF, CurrentPhase);
    screen = open_screen(PHASE_BATTLE_RESULT, &hwndGeneric);
    EXPECT_EQ(0, gSaveContinuesToResult);
    CampaignGame = 0;
}

// The sample campaign's flow file, read where the game folder keeps it.
class CampaignResult : public BattleResult {
protected:
    void SetUp() override
    {
        BattleResult::SetUp();
        snprintf(CampaignPath, sizeof CampaignPath, "%s/campaign/", VORTREL_GAME_DIR);
        WorkingFolder wf;
        // The flow file is opened by its bare name, so its folder has to be entered first and left
        // again afterwards.
        enter_data_folder(&wf, CampaignPath);
        ASSERT_EQ(0, read_campaign_file(&gCampaign, "valley.cmp"));
        leave_data_folder(&wf);
        CampaignGame = 1;
        CampaignBattleNum = 0;
        // Stepping the campaign finds the battle in the flow file by this name, so it must agree
        // with CampaignBattleNum.
        snprintf(gBattleInfo.filename, sizeof gBattleInfo.filename, "ashford.scf");
        snprintf(gBattleInfo.full_filename, sizeof gBattleInfo.full_filename, "The Crossing");
    }
};

TEST_F(CampaignResult, SecondClickStepsToTheHospitalReportWithTheNarrative)
{
    HumanSide = 1;
    screen = open_screen(PHASE_BATTLE_RESULT, &hwndGeneric);
    EXPECT_EQ(29, gScreenCursorShape);
    EXPECT_EQ(3, gVictoryLevel);   // no points on either side
    // Two clicks are needed: the first shows the statistics, the second steps the campaign on and
    // brings up the narrative.
    SendMessageA(screen, WM_LBUTTONDOWN, MK_LBUTTON, at(10, 10));
    SendMessageA(screen, WM_LBUTTONDOWN, MK_LBUTTON, at(10, 10));
    EXPECT_EQ(1, CampaignBattleNum);
    EXPECT_EQ(1, gCampaign.curr_battle);
    // The flow file knows the battle by its file name.
    EXPECT_STREQ("ashford.scf", gCampaign.curr_battle_name);
    EXPECT_STREQ("harrow", gNextBattleName);
    EXPECT_EQ(PHASE_HOSPITAL_REPORT, CurrentPhase);
    EXPECT_EQ(0, fatal_boxes_shown());
    // The Union narrative of a draw (the second number of "3,4").
    ASSERT_EQ(1u, gShownBoxes.size());
    EXPECT_STREQ(read_campaign_text(gCampaign.database, 4), gShownBoxes[0].text.c_str());
}

TEST_F(CampaignResult, TheNextBattleOrTheEndByLevelAndSide)
{
    // The level alone does not decide: level 4 is a loss for side 0 and ends the campaign, but a
    // win for side 1, which goes on to the next battle.
    struct Case {
        int battle, human_side, level;
        const char *next;
        int phase;
    } cases[] = {
        {0, 0, 2, "harrow", PHASE_HOSPITAL_REPORT},
        {0, 0, 4, "EC", PHASE_END_OF_CAMPAIGN},   // lost: the first word
        {0, 1, 4, "harrow", PHASE_HOSPITAL_REPORT},   // won: past the end marker
        {1, 0, 1, "WC", PHASE_END_OF_CAMPAIGN},
        {1, 1, 5, "LC", PHASE_END_OF_CAMPAIGN},
    };
    for (const Case &c : cases) {
        // Packs the case into one number for the failure message: battle 1, side 1, level 5 reads
        // 115.
        SCOPED_TRACE(c.battle * 100 + c.human_side * 10 + c.level);
        CampaignBattleNum = c.battle;
        snprintf(gBattleInfo.filename, sizeof gBattleInfo.filename, c.battle ? "harrow.scf" : "ashford.scf");
        HumanSide = c.human_side;
        gVictoryLevel = c.level;
        // The case before has moved the phase on, so each one starts again from the result screen.
        // The level is set directly and no points are needed.
        CurrentPhase = PHASE_BATTLE_RESULT;
        step_campaign_after_result();
        // The battle number advances even when the campaign ends.
        EXPECT_EQ(c.battle + 1, CampaignBattleNum);
        EXPECT_STREQ(c.next, gNextBattleName);
        EXPECT_EQ(c.phase, CurrentPhase);
    }
    EXPECT_EQ(0, fatal_boxes_shown());
}

TEST_F(BattleResult, CasualtyReportReturnsToTheTentOrTheBattle)
{
    screen = open_screen(PHASE_CASUALTY_REPORT, &hwndGeneric);
    paint(screen);
    EXPECT_GT(pixels_not(30, 200, 130, 480, 320), 200);
    EXPECT_GT(pixels_not(30, 200, 350, 480, 395), 20);    // turn and ending time
    save_screen_png("casualty_report");
    SendMessageA(screen, WM_LBUTTONDOWN, MK_LBUTTON, at(10, 10));
    EXPECT_EQ(PHASE_CASUALTY_REPORT, CurrentPhase);   // no game: nothing
    gReportFromCommandTent = 1;
    SendMessageA(screen, WM_LBUTTONDOWN, MK_LBUTTON, at(10, 10));
    EXPECT_EQ(PHASE_COMMAND_TENT, CurrentPhase);
    EXPECT_EQ(0, gReportFromCommandTent);
    // The window is still open, so only the phase is put back. With the tent flag used up, the
    // running game decides, and CurrentPart 1 means the second half.
    CurrentPhase = PHASE_CASUALTY_REPORT;
    game_in_progress = 1;
    CurrentPart = 1;
    SendMessageA(screen, WM_LBUTTONDOWN, MK_LBUTTON, at(10, 10));
    EXPECT_EQ(PHASE_BATTLE_SECOND_HALF, CurrentPhase);
}

TEST_F(BattleResult, ControlledVictoryHexes)
{
    gMapDesc.xsize = 3;
    gMapDesc.ysize = 3;
    for (int x = 0; x < 3; x++)
        for (int y = 0; y < 3; y++) {
            gWorld[x][y].vp_value[0] = gWorld[x][y].vp_value[1] = 0;
            gWorld[x][y].supply_source[0] = gWorld[x][y].supply_source[1] = 0;
            // Owner 2 is neither side, so a hex counts for nobody until a case below gives it an
            // owner.
            gWorld[x][y].owner_side = 2;
        }
    gWorld[0][0] = gWorld[0][0];
    gWorld[0][0].vp_value[0] = 5;
    gWorld[0][0].owner_side = 0;
    // Worth something to both sides but held by side 1, so only the 4 counts. The 3 is lost to
    // side 0, whose total stays at 5.
    gWorld[1][1].vp_value[0] = 3;
    gWorld[1][1].vp_value[1] = 4;
    gWorld[1][1].owner_side = 1;
    gWorld[2][2].vp_value[0] = 9;
    gWorld[2][2].owner_side = 0;
    gWorld[2][2].supply_source[1] = 1;   // a supply source does not count
    gWorld[3][3].vp_value[0] = 50;       // outside the map
    gWorld[3][3].owner_side = 0;
    EXPECT_EQ(5, controlled_vp_value(0));
    EXPECT_EQ(4, controlled_vp_value(1));
    // The map is shared by all tests, so the value placed outside the small map is taken away
    // again.
    gWorld[3][3].vp_value[0] = 0;
}

// ---- Slides, credits and the dispatcher ------------------------------------------

TEST_F(ScreenFlow, IntroductionSlideNeedsOnePressAndLeadsToTheDescription)
{
    one_battle("d", nullptr);
    gSlideSequence = 1;
    gSlideIndex = 0;
    screen = open_screen(PHASE_CLOSING, &hwndClosingScreen);
    EXPECT_EQ(7, gMouseCursorMode);
    EXPECT_EQ(37, gScreenCursorShape);
    // One key press arrives as two messages. The first already leads to the description, and the
    // second must not act on that screen as well.
    SendMessageA(screen, WM_KEYDOWN, 'A', 0);
    SendMessageA(screen, WM_CHAR, 'a', 0);   // the same key press
    EXPECT_EQ(PHASE_BRIEFING, CurrentPhase);
    EXPECT_EQ(0, gMouseCursorMode);
}

TEST_F(ScreenFlow, CreditsShowSixPicturesAndAKeyEndsThemOnce)
{
    HWND credits = CreateWindowExA(0, "GameIntroTest", "", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
    // Creation fails as long as the window class is unknown. It is then registered and the window
    // made again; a class stays registered for the whole process, so a repeated run succeeds at
    // the first try.
    if (!credits) {
        WNDCLASSA cls = {};
        cls.lpfnWndProc = game_intro_wnd_proc;
        cls.hInstance = GetModuleHandleA(nullptr);
        cls.lpszClassName = "GameIntroTest";
        RegisterClassA(&cls);
        credits = CreateWindowExA(0, "GameIntroTest", "", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    }
    ASSERT_NE(nullptr, credits);
    CurrentPhase = PHASE_INTRO;
    hwndGameIntro = credits;
    EXPECT_EQ(1, gCreditNext);
    // The ticks are sent by hand, so the test does not wait for a timer. 25 ticks at five a
    // picture move the counter from 1 to 6.
    for (int tick = 0; tick < 25; tick++)
        SendMessageA(credits, WM_TIMER, 1, 0);
    EXPECT_EQ(6, gCreditNext);   // credit1 .. credit5 shown, five ticks each
    EXPECT_EQ(PHASE_INTRO, CurrentPhase);
    SendMessageA(credits, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(PHASE_TITLE, CurrentPhase);
    EXPECT_FALSE(IsWindow(credits));
    EXPECT_EQ(nullptr, hwndGameIntro);
    EXPECT_EQ(1, gCreditLeaving);
    // A second key while the show is leaving does nothing more.
    CurrentPhase = PHASE_INTRO;
    // The window is gone and can no longer receive messages, so the procedure is called directly.
    // The phase was put back first so that a second exit would show.
    EXPECT_EQ(1, game_intro_wnd_proc(credits, WM_CHAR, ' ', 0));
    EXPECT_EQ(PHASE_INTRO, CurrentPhase);
}

TEST_F(ScreenFlow, StartingWithTheIntroOffGoesToTheTitle)
{
    SkipIntroVideo = 1;
    // A value that is no screen, so that reaching the title can only come from the call.
    CurrentPhase = -1;
    start_game_intro();
    EXPECT_EQ(PHASE_TITLE, CurrentPhase);
}

TEST_F(ScreenFlow, UnknownPhaseIsAProgramFault)
{
    // Creating and destroying a window also sends it messages. A known phase is therefore set
    // around both, and only the one message sent between them meets the unknown phase.
    CurrentPhase = PHASE_TITLE;
    HWND w = CreateWindowExA(0, "GenericWindowClass", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, w);
    CurrentPhase = 955;
    SendMessageA(w, WM_USER + 5, 0, 0);
    EXPECT_EQ(1, boxes_with("Phase (955) not handled in"));
    CurrentPhase = PHASE_TITLE;
    DestroyWindow(w);
}
