/*
 * Places real pop-up windows with the window helpers and reads their positions back from Windows,
 * then checks the switch between two background buffers. The pop-ups have no frame, so the
 * expected corners follow from the sizes passed in. The buffer test works on shared globals and
 * expects a message box, so the box script is installed before the switching starts.
 */
#include <gtest/gtest.h>

#include <string>

#include <windows.h>

#include "shell/screen_buffers.h"
#include "shell/window_helpers.h"
#include "shell/box_script.h"

namespace {

HWND popup(int x, int y, int w, int h)
{
    return CreateWindowExA(0, "STATIC", "", WS_POPUP, x, y, w, h, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

POINT origin(HWND window)
{
    RECT r;
    GetWindowRect(window, &r);
    return {r.left, r.top};
}

}  // namespace

TEST(WindowHelpers, CenterWindow) {
    int sw = GetSystemMetrics(SM_CXSCREEN);
    int sh = GetSystemMetrics(SM_CYSCREEN);
    HWND w = popup(5, 5, 200, 100);
    // Without a reference the screen's edges serve, the right one at width minus 1: on 1920 pixels
    // x is (1919 - 200) / 2 = 859.
    center_window(w, nullptr);
    EXPECT_EQ(origin(w).x, (sw - 1 - 200) / 2);
    EXPECT_EQ(origin(w).y, (sh - 1 - 100) / 2);

    // Centred on a small reference at the screen's corner: kept on screen.
    HWND ref = popup(0, 0, 100, 50);
    // Plain centring would give x = (100 - 200) / 2 = -50, off the screen.
    center_window(w, ref);
    EXPECT_EQ(origin(w).x, 0);
    EXPECT_EQ(origin(w).y, 0);
    DestroyWindow(ref);
    DestroyWindow(w);
}

TEST(WindowHelpers, PlaceWindowCorners) {
    HWND ref = popup(100, 80, 300, 200);   // right 400, bottom 280
    HWND w = popup(0, 0, 50, 40);
    // Right-hand x is 400 - 50 = 350 and lower y is 280 - 40 = 240; the centred x is 100 + (300 -
    // 50) / 2 = 225.
    struct Case {
        int corner, horizontal, vertical, value1, value2, x, y;
    } cases[] = {
        {1, 0, 0, 0, 0, 100, 80},
        {2, 0, 0, 0, 0, 350, 80},
        {3, 0, 0, 0, 0, 100, 240},
        {4, 0, 0, 0, 0, 350, 240},
        {5, -1, 0, 0, 0, 350, 80},
        {0, -1, -1, -1, -1, 350, 240},   // no centring asked: the choices
        {0, 0, -1, 0, -1, 225, 160},     // centred on the reference
    };
    for (const Case &c : cases) {
        place_window(w, ref, c.corner, c.horizontal, c.vertical, c.value1, c.value2);
        EXPECT_EQ(origin(w).x, c.x) << "corner " << c.corner;
        EXPECT_EQ(origin(w).y, c.y) << "corner " << c.corner;
    }
    DestroyWindow(w);
    DestroyWindow(ref);
}

TEST(WindowHelpers, ActiveScreenBuffer) {
    install_box_script();
    uint8_t one[4], two[4];
    gBackgroundBuffer1 = one;
    gBackgroundBuffer2 = two;
    set_active_screen_buffer(2);
    EXPECT_EQ(gBackgroundPicture, two);
    EXPECT_EQ(gSpareScreenBuffer, one);
    set_active_screen_buffer(1);
    EXPECT_EQ(gBackgroundPicture, one);
    EXPECT_EQ(gSpareScreenBuffer, two);
    set_active_screen_buffer(3);
    ASSERT_EQ(gShownBoxes.size(), 1u);
    EXPECT_NE(gShownBoxes[0].text.find("40 < 1"), std::string::npos);
    EXPECT_EQ(gBackgroundPicture, one);
    // The arrays are on this test's stack, so addresses left in the globals would dangle after it.
    gBackgroundBuffer1 = gBackgroundBuffer2 = gBackgroundPicture = gSpareScreenBuffer = nullptr;
}
