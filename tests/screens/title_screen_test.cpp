// The title screen: its buttons, their click areas and what each does.
#include "screen_fixture.h"

#include "screens/title_screen.h"
#include "shell/phases.h"
#include "shell/sprites.h"

// Opens the title window, sends it mouse presses and checks what each button leaves behind in the
// phase, game and slide globals. SetUp registers the click areas from the same kTitleButtons table
// the tests read, then opens the window. Clicks are sent, not posted, so the window has handled
// each one by the time the call returns and the checks can follow at once. A test may leave the
// title and lose its window, so TearDown destroys it only if it still exists.
class TitleScreen : public ScreenTest {
protected:
    HWND title = nullptr;
    void SetUp() override
    {
        ScreenTest::SetUp();
        load_message_texts_from_source();
        // The title's click areas as the phase table adds them: no window.
        for (const TitleButton &b : kTitleButtons)
            add_mouse_click_area(b.id, b.left, b.top, b.right, b.bottom, 1, 0, nullptr);
        title = open_screen(PHASE_TITLE, &hwndTitle);
        ASSERT_NE(nullptr, title);
    }
    void TearDown() override
    {
        if (hwndTitle && IsWindow(hwndTitle))
            DestroyWindow(hwndTitle);
        hwndTitle = nullptr;
        ScreenTest::TearDown();
    }
    void click(int x, int y) { SendMessageA(title, WM_LBUTTONDOWN, MK_LBUTTON, at(x, y)); }
};

TEST_F(TitleScreen, ButtonsAsListed)
{
    // The areas include their right and bottom edges, so the eight pixels from 250 to 257 between
    // the first two buttons belong to neither. The loop runs to NUM_TITLE_BUTTONS, so a button
    // added to the table needs a row here too.
    struct {
        int id, l, t, r, b, image, hint;
    } expected[] = {{885, 121, 342, 249, 371, 0, 143}, {886, 258, 342, 386, 371, 1, 144},
                    {887, 395, 342, 523, 371, 2, 145}, {888, 121, 387, 249, 416, 3, 146},
                    {894, 258, 387, 386, 416, 4, 487}, {850, 395, 387, 523, 416, 5, 488}};
    for (int i = 0; i < NUM_TITLE_BUTTONS; i++) {
        EXPECT_EQ(expected[i].id, kTitleButtons[i].id);
        EXPECT_EQ(expected[i].l, kTitleButtons[i].left);
        EXPECT_EQ(expected[i].t, kTitleButtons[i].top);
        EXPECT_EQ(expected[i].r, kTitleButtons[i].right);
        EXPECT_EQ(expected[i].b, kTitleButtons[i].bottom);
        EXPECT_EQ(expected[i].image, kTitleButtons[i].image);
        EXPECT_EQ(expected[i].hint, kTitleButtons[i].hint);
    }
}

TEST_F(TitleScreen, PaintDrawsEachButtonImageAtItsArea)
{
    paint(title);
    // Each image of the sheet is filled with 101 + its number.
    for (const TitleButton &b : kTitleButtons) {
        EXPECT_EQ(101 + b.image, gTestScreen[b.top * 640 + b.left]) << b.id;
        // The second sample lies near the opposite corner, so an image drawn too small or out of
        // place fails. Image 5, for example, must give 106 at both points.
        EXPECT_EQ(101 + b.image, gTestScreen[(b.top + 28) * 640 + b.left + 127]) << b.id;
    }
    EXPECT_EQ(30, gTestScreen[10 * 640 + 10]);   // the backdrop
    save_screen_png("title");
}

TEST_F(TitleScreen, BattleButtonOpensTheBattleSelection)
{
    GameType = 0;
    click(395, 342);   // the top-left corner belongs to the area
    EXPECT_EQ(PHASE_BATTLE_SELECTION, CurrentPhase);
    EXPECT_EQ(6, GameType);
    EXPECT_EQ(nullptr, hwndTitle);
    EXPECT_FALSE(IsWindow(title));
}

TEST_F(TitleScreen, CampaignButtonOpensTheCampaignSelection)
{
    click(300, 360);
    EXPECT_EQ(PHASE_CAMPAIGN_SELECTION, CurrentPhase);
    EXPECT_EQ(nullptr, hwndTitle);
}

TEST_F(TitleScreen, QuitButtonGoesToTheClosingSlidesWithoutAsking)
{
    // Nonzero values first, so that the zeros below prove the click resets both.
    gSlideSequence = 1;
    gSlideIndex = 3;
    // The bottom-right corner of area 850: the last column and row still count as the button.
    click(523, 416);
    EXPECT_EQ(PHASE_CLOSING, CurrentPhase);
    EXPECT_EQ(0, gSlideSequence);
    EXPECT_EQ(0, gSlideIndex);
    EXPECT_TRUE(gShownBoxes.empty());
}

TEST_F(TitleScreen, ClicksOutsideTheButtonsDoNothing)
{
    // 120, 250 and 524 are one pixel past an edge at 121, 249 and 523; y 380 falls in the gap
    // between the rows, which runs from 372 to 386.
    for (auto p : {std::pair{120, 342}, {250, 360}, {300, 380}, {524, 400}, {10, 10}})
        click(p.first, p.second);
    EXPECT_EQ(PHASE_TITLE, CurrentPhase);
    EXPECT_TRUE(IsWindow(title));
}

TEST_F(TitleScreen, EditorButtonStartsANewMap)
{
    click(300, 400);
    EXPECT_EQ(PHASE_BATTLE_FIRST_HALF, CurrentPhase);
    EXPECT_EQ(3, GameType);
    EXPECT_EQ(1, HexWorldMode);
    EXPECT_EQ(50, gMapDesc.xsize);
    EXPECT_EQ(50, gMapDesc.ysize);
    EXPECT_STREQ("New Scenario", gBattleInfo.full_filename);
    EXPECT_EQ(nullptr, hwndTitle);
}

TEST_F(TitleScreen, ResumeWithoutAGameIsAProgramFault)
{
    game_in_progress = 0;
    resume_game_in_progress();
    // The failed check is recorded as a box and the call returns, so the same test can go on to
    // the valid case, where CurrentPart 1 leads to the second half.
    EXPECT_EQ(1, boxes_with("game_in_progress == yes"));
    game_in_progress = 1;
    CurrentPart = 1;
    resume_game_in_progress();
    EXPECT_EQ(PHASE_BATTLE_SECOND_HALF, CurrentPhase);
}
