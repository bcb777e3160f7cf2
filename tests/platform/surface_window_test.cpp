// Surfaces copied to a real window: a surface pixel at (x, y) shows at
// (x, y) of the window in its palette colour, and colour changes show.
#include <cstring>

#include <gtest/gtest.h>

#include "platform/wing/wing.h"
#include "shell/blits.h"
#include "shell/palette.h"
#include "shell/surfaces.h"

namespace {

// Draws into the game's off-screen surfaces and reads the result back from a real window or from
// the surface memory. A global test environment makes one window and one set of surfaces for the
// whole run, and the tests share them along with the palette. Tests that draw therefore clear the
// screen buffer, and those that check window colours set the palette first. They then blit and
// flush GDI before reading pixels.
HWND g_window;

LRESULT CALLBACK test_proc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    return DefWindowProcA(w, m, wp, lp);
}

void pump()
{
    MSG msg;
    // PeekMessage returns at once when the queue is empty, so this drains what is waiting without
    // blocking.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

class SurfaceWindow : public ::testing::Environment {
public:
    void SetUp() override
    {
        WNDCLASSA wc = {};
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = test_proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "PixelSurfaceTest";
        RegisterClassA(&wc);
        // A popup without a border has a client area of the full 640 by 480, so window and surface
        // coordinates match.
        g_window = CreateWindowExA(0, "PixelSurfaceTest", "surface test", WS_POPUP | WS_VISIBLE,
                                   0, 0, 640, 480, nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(nullptr, g_window);
        pump();
        ASSERT_EQ(0, create_game_surfaces(g_window));
        set_game_palette(gBlackPalette);
    }
    void TearDown() override
    {
        // The surfaces go first, while the window they are released with still exists.
        release_game_surfaces(g_window);
        DestroyWindow(g_window);
    }
};

// Registered during static initialisation, before the tests run. GoogleTest takes ownership of the
// object and deletes it.
const auto *g_env = ::testing::AddGlobalTestEnvironment(new SurfaceWindow);

// The 8-bit colour of a 6-bit palette entry.
COLORREF rgb_of(const uint8_t *rgb6, int i)
{
    // Scaling by 4 makes the brightest part 63 * 4 = 252, not 255, which is why the tests expect
    // 252.
    return RGB(rgb6[i * 3] * 4, rgb6[i * 3 + 1] * 4, rgb6[i * 3 + 2] * 4);
}

TEST(SurfaceWindowTest, NewSurfacesHoldTheirFirstColours)
{
    ASSERT_NE(nullptr, gScreenBuffer);
    ASSERT_NE(nullptr, gPopupBuffer);
    ASSERT_NE(nullptr, gOverviewBuffer);
    for (int i = 0; i < SCREEN_BYTES; i++) {
        ASSERT_EQ(0, gScreenBuffer[i]);
        ASSERT_EQ(10, gPopupBuffer[i]);
    }
    EXPECT_NE(gScreenBuffer, gPopupBuffer);
    EXPECT_EQ(640, row_offset(1));
}

TEST(SurfaceWindowTest, APixelShowsInTheWindowAtItsPlaceInItsColour)
{
    uint8_t rgb6[768] = {};
    // Only entries 10 to 245 belong to the game, 236 in all; Windows keeps the ten at each end as
    // static colours. Colour 100 gets parts 36, 27 and 52, which show as 144, 108 and 208.
    for (int i = 10; i < 246; i++) {
        rgb6[i * 3] = static_cast<uint8_t>(i % 64);
        rgb6[i * 3 + 1] = static_cast<uint8_t>((63 - i) & 63);
        rgb6[i * 3 + 2] = static_cast<uint8_t>((i * 5) % 64);
    }
    set_palette_range(rgb6, 10, 236);
    std::memset(gScreenBuffer, 0, SCREEN_BYTES);
    const struct {
        // The four corners and one inner point catch a flipped, shifted or cropped copy. Each
        // colour lies within the range set above.
        int x, y, colour;
    } points[] = {{0, 0, 100}, {639, 0, 120}, {0, 479, 200}, {639, 479, 33}, {317, 211, 245}};
    for (const auto &p : points)
        gScreenBuffer[p.y * 640 + p.x] = static_cast<uint8_t>(p.colour);
    gScreenBuffer[5 * 640 + 6] = 251;   // a static colour: yellow
    blit_screen();
    // GDI may batch drawing calls, so they are flushed before the pixels are read.
    GdiFlush();
    for (const auto &p : points)
        EXPECT_EQ(rgb_of(rgb6, p.colour), GetPixel(TopLevelDC, p.x, p.y))
            << p.x << "," << p.y;
    EXPECT_EQ(RGB(255, 255, 0), GetPixel(TopLevelDC, 6, 5));
    EXPECT_EQ(RGB(0, 0, 0), GetPixel(TopLevelDC, 1, 0));
}

TEST(SurfaceWindowTest, ColourChangesShowWithoutARedrawByTheCaller)
{
    uint8_t rgb6[768] = {};
    rgb6[72 * 3] = 63;        // 72 red
    rgb6[73 * 3 + 1] = 63;    // 73 green
    rgb6[150 * 3 + 2] = 63;   // 150 blue
    set_palette_range(rgb6, 10, 236);
    std::memset(gScreenBuffer, 0, SCREEN_BYTES);
    gScreenBuffer[10 * 640 + 10] = 72;
    gScreenBuffer[10 * 640 + 11] = 150;
    blit_screen();
    EXPECT_EQ(RGB(252, 0, 0), GetPixel(TopLevelDC, 10, 10));

    cycle_palette();   // 72 takes the colour of 73
    GdiFlush();
    EXPECT_EQ(RGB(0, 252, 0), GetPixel(TopLevelDC, 10, 10));
    for (int i = 0; i < 3; i++)
        cycle_palette();

    // No blit follows: the pixel of colour 150 must turn black through the palette change alone.
    set_palette_range(gBlackPalette, 10, 236);
    GdiFlush();
    EXPECT_EQ(RGB(0, 0, 0), GetPixel(TopLevelDC, 11, 10));
}

TEST(SurfaceWindowTest, VideoRectanglesStopAboveRow440)
{
    // Static, to keep 307200 bytes off the stack.
    static uint8_t picture[SCREEN_BYTES];
    std::memset(picture, 77, sizeof picture);
    std::memset(gScreenBuffer, 0, SCREEN_BYTES);
    // The right edge 700 is cut to 640 and the bottom to 440, and the call still returns 0.
    EXPECT_EQ(0, copy_rect_to_screen(picture, 100, 400, 700, 479));
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) {
            int want = (x >= 100 && y >= 400 && y < 440) ? 77 : 0;
            ASSERT_EQ(want, gScreenBuffer[y * 640 + x]) << x << "," << y;
        }
    // A rectangle wholly below the limit draws nothing, yet counts as success; a null picture
    // returns 1.
    EXPECT_EQ(0, copy_rect_to_screen(picture, 0, 440, 10, 470));
    EXPECT_EQ(0, gScreenBuffer[450 * 640]);
    EXPECT_EQ(1, copy_rect_to_screen(nullptr, 0, 0, 1, 1));

    uint8_t block[4 * 3] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // Rows 438 and 439 are written, and the block's third row would fall on 440 and is dropped.
    // The 8 is block[1 * 4 + 3], at x 23.
    EXPECT_EQ(0, restore_block_to_screen(block, 4, 3, 20, 438));
    EXPECT_EQ(1, gScreenBuffer[438 * 640 + 20]);
    EXPECT_EQ(8, gScreenBuffer[439 * 640 + 23]);
    EXPECT_EQ(0, gScreenBuffer[440 * 640 + 20]);
    uint8_t back[12] = {};
    // Reading has no such limit: the 9 put in row 440 comes back as back[2 * 4].
    gScreenBuffer[440 * 640 + 20] = 9;
    grab_rect(20, back, gScreenBuffer, 438, 4, 3);
    EXPECT_EQ(1, back[0]);
    EXPECT_EQ(9, back[8]);
    uint8_t *copy = grab_rect_alloc(gScreenBuffer, 20, 438, 4, 2);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(0, std::memcmp(copy, block, 8));
    // The caller owns the grabbed copy and releases it with free.
    free(copy);
}

TEST(SurfaceWindowTest, OverviewSurfaceCanBeMadeAfresh)
{
    delete_wing_surface(gOverviewDC, gOverviewPrevBitmap);
    gOverviewDC = create_overview_surface(640, 480);
    ASSERT_NE(nullptr, gOverviewDC);
    // The pixel pointer belongs to one surface, so it has to be fetched again after the surface is
    // replaced.
    gOverviewBuffer = wing_surface_pixels(gOverviewDC, gOverviewPrevBitmap);
    ASSERT_NE(nullptr, gOverviewBuffer);
    // Writes the last byte, index 307199.
    gOverviewBuffer[640 * 479 + 639] = 5;   // the whole 640 by 480 is ours
}

} // namespace
