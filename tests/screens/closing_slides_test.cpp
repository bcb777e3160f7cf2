// The closing slides end the program (a test of its own: the shutdown
// frees what the other screen tests draw with).
#include "screen_fixture.h"

#include "screens/slides.h"

class ClosingSlides : public ScreenTest {
protected:
    HWND screen = nullptr;
};

TEST_F(ClosingSlides, ClosingSlidesNeedTwoPressesAndEndTheProgram)
{
    EXPECT_EQ(2, slide_count(0));
    EXPECT_STREQ("end1.lbm", slide_picture(0, 0));
    EXPECT_STREQ("end2.lbm", slide_picture(0, 1));
    EXPECT_STREQ("introscr.lbm", slide_picture(1, 0));
    EXPECT_EQ(nullptr, slide_picture(1, 1));
    gSlideSequence = 0;
    gSlideIndex = 0;
    screen = open_screen(PHASE_CLOSING, &hwndClosingScreen);
    SendMessageA(screen, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_EQ(1, gSlideIndex);
    EXPECT_EQ(0, ShuttingDown);
    SendMessageA(screen, WM_RBUTTONDOWN, MK_RBUTTON, 0);
    EXPECT_EQ(1, ShuttingDown);
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

