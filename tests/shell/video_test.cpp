// The clip table, the choice of a combat clip, the queue, darken_screen,
// and clips played in the clip window under Wine.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "TOLV/program.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "platform/video/smacker.h"
#include "rules/order_bus.h"
#include "shell/box_script.h"
#include "shell/config.h"
#include "shell/game_state.h"
#include "shell/message_texts.h"
#include "shell/palette.h"
#include "shell/random.h"
#include "shell/surfaces.h"
#include "shell/video.h"
#include "shell/video_tables.h"

namespace {

// Binary mode keeps the mix of \r\n and \n just as the tests spell it. A failed assertion leaves
// only this helper; the calling test runs on.
void write_file(const char *path, const std::string &text)
{
    FILE *f = fopen(path, "wb");
    ASSERT_NE(f, nullptr);
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

}  // namespace

TEST(VideoTable, RowsNamesAndRefusals)
{
    install_box_script();
    // The columns are name count, side, class group, action, terrain group and then the names. The
    // two heading lines and the row starting with 0 are passed over, and the last row counts
    // although it has no line break, which makes three.
    write_file("video.txt",
               "Video clips\r\nCount\tSide\tGroup\tAction\tTerrain\tNames\r\n"
               "2\t0\t4\t0\t1\ta.smk\tb.smk\r\n"
               "1\t1\t9\t\t3\t0\tc.smk\n"      // a run of tabs is one separator
               "0\t1\t9\t3\t0\tnever.smk\n"    // leading number 0: not a row
               "1\t1\t9\t2\t2\tlast.smk");
    ASSERT_EQ(read_video_table("video.txt"), 3);
    EXPECT_EQ(gNumVideoRows, 3);
    const VideoClipDesc &r = gVideoClipTable[0];
    EXPECT_EQ(r.name_count, 2);
    EXPECT_EQ(r.class_group, 4);
    EXPECT_EQ(r.terrain_group, 1);
    EXPECT_STREQ(r.names[1], "b.smk") << "the line break is not part of the name";
    EXPECT_EQ(gVideoClipTable[1].action, 3);
    EXPECT_STREQ(gVideoClipTable[2].names[0], "last.smk");
    const char *broken[] = {
        "3\t0\t9\t0\t0\ta.smk\tb.smk\n",        // a name count above the names
        "9\t0\t9\t0\t0\ta\tb\tc\td\te\tf\tg\th\ti\n",   // more than 8
        "1\t0\t9\t0\t0\tthisnameistoolong.smk\n",
        "1\t0\t9\t0\n",
    };
    // A single bad row refuses the whole file with one box and -1, and the rows read earlier stay
    // in use.
    for (const char *text : broken) {
        gShownBoxes.clear();
        write_file("bad_video.txt", text);
        EXPECT_EQ(read_video_table("bad_video.txt"), -1) << text;
        EXPECT_EQ(gShownBoxes.size(), 1u) << text;
        EXPECT_EQ(gNumVideoRows, 3) << "the table stays as it was";
    }
    // One row more than the table holds. The surplus is dropped without a box, unlike a malformed
    // row.
    std::string many;
    for (int i = 0; i < 351; i++)
        many += "1\t0\t9\t0\t0\tx.smk\n";
    // Beyond 350 rows the table keeps the first 350.
    gShownBoxes.clear();
    write_file("many.txt", many);
    EXPECT_EQ(read_video_table("many.txt"), 350);
    EXPECT_EQ(gNumVideoRows, 350);
    EXPECT_TRUE(gShownBoxes.empty());
    // Taking one row off the text gives exactly 350, the largest file that fits whole.
    write_file("many.txt", many.substr(0, many.size() - strlen("1\t0\t9\t0\t0\tx.smk\n")));
    EXPECT_EQ(read_video_table("many.txt"), 350);
    ASSERT_GE(read_video_table(VORTREL_GAME_DIR "/tables/video.txt"), 2 * 9 * 3);
}

TEST(VideoTable, ClassAndTerrainGroups)
{
    // Pairs of unit class and expected group. The order is not the same on both sides (3 gives 2,
    // 4 gives 1), and classes outside 1 to 12 give -1.
    const int groups[][2] = {{1, 0}, {2, 0}, {3, 2}, {4, 1}, {5, 3}, {6, 3}, {7, 4},
                             {8, 5}, {9, 4}, {10, 6}, {11, 7}, {12, 7}, {0, -1}, {13, -1}};
    for (const auto &g : groups)
        EXPECT_EQ(video_class_group(g[0]), g[1]) << g[0];
    EXPECT_EQ(video_terrain_group(1), 0);
    // With both bits set the answer is 1, although 16 alone gives 2, so the bits must be tested in
    // this order.
    EXPECT_EQ(video_terrain_group(32768 | 16), 1) << "woods first";
    EXPECT_EQ(video_terrain_group(16), 2);
    EXPECT_EQ(video_terrain_group(131072), 2);
}

TEST(VideoTable, RowChoiceAndQueue)
{
    install_box_script();
    write_file("video.txt",
               "1\t0\t4\t0\t0\tguns.smk\n"         // 0: side 0 artillery firing in the open
               "1\t0\t9\t0\t0\tany.smk\n"          // 1: every other unit of side 0
               "1\t0\t9\t0\t1\twoods.smk\n"        // 2
               "2\t1\t9\t0\t0\tu1.smk\tu2.smk\n"); // 3
    ASSERT_EQ(read_video_table("video.txt"), 4);
    // The arguments are side, class group, action and terrain group. Rows 0 and 1 both fit here,
    // because group 9 in a row stands for any group, and the earlier row is taken.
    EXPECT_EQ(find_video_row(0, 4, 0, 0), 0);
    EXPECT_EQ(find_video_row(0, 0, 0, 0), 1);
    EXPECT_EQ(find_video_row(0, -1, 0, 0), 1) << "no group: only rows of group 9 fit";
    EXPECT_EQ(find_video_row(0, 4, 0, 1), 2);
    EXPECT_EQ(find_video_row(0, 4, 1, 0), -1) << "another action";
    EXPECT_EQ(find_video_row(0, 0, 0, 2), -1);
    // This takes row 0 out of the choice without moving the others, so the same question now falls
    // through to row 1.
    gVideoClipTable[0].name_count = 0;
    EXPECT_EQ(find_video_row(0, 4, 0, 0), 1) << "a row without names never fits";

    // The queue: a unit of side 1 firing into woods-free open ground.
    UnitTypeRecord types[1] = {};
    types[0].unit_class = 7;
    UnitDataRecord units[1] = {};
    units[0].side = 1;
    units[0].unittype_addr = 0;
    // types and units are local arrays, so the global pointers have to be put back before the test
    // returns.
    UnitTypeRecord *old_types = gUnitTypeTable;
    int old_type_count = gNumUnitTypes;
    UnitDataRecord *old_units = gUnitDataTable;
    int old_units_count = gNumUnits;
    gUnitTypeTable = types;
    gNumUnitTypes = 1;
    gUnitDataTable = units;
    gNumUnits = 1;
    // Location 1207 is gWorld[12][7], as 12 * 100 + 7. Feature 1 gives terrain group 0, and with
    // side 1 and action 0 only row 3 fits.
    gWorld[12][7].features = 1;
    NumVideoClips = 0;
    attack_executing = 0;
    queue_combat_video(0, 1207, 0);
    EXPECT_EQ(NumVideoClips, 0) << "only while an attack executes";
    attack_executing = 1;
    // Seeding twice with the same number lets the test foresee the pick. This holds as long as
    // queue_combat_video draws one random number for it and takes it modulo the name count, here
    // 2.
    rt_srand(99);
    int expected = rt_rand() % 2;
    rt_srand(99);
    queue_combat_video(0, 1207, 0);
    ASSERT_EQ(NumVideoClips, 1);
    EXPECT_STREQ(gVideoClipQueue[0], expected ? "u2.smk" : "u1.smk");
    queue_combat_video(0, 1207, 5);
    EXPECT_EQ(NumVideoClips, 1) << "no row fits";
    // Starts at 1 because one clip is already queued, so the loop fills the queue to the brim
    // without a box.
    for (int i = 1; i < MAX_VIDEO_CLIPS; i++)
        queue_combat_video(0, 1207, 0);
    EXPECT_EQ(NumVideoClips, MAX_VIDEO_CLIPS);
    EXPECT_EQ(fatal_boxes_shown(), 0);
    queue_combat_video(0, 1207, 0);
    EXPECT_EQ(NumVideoClips, MAX_VIDEO_CLIPS) << "the 26th name stays out";
    ASSERT_EQ(fatal_boxes_shown(), 1);
    EXPECT_NE(gShownBoxes.back().text.find("NumVideoClips <= MAX_VIDEO_CLIPS"), std::string::npos);

    // Videos off: the queue is emptied without a window.
    GameOptions.video_clips = 0;
    play_video_queue();
    EXPECT_EQ(NumVideoClips, 0);
    EXPECT_EQ(gVideoWindow, nullptr);
    // Clips are switched on again so that NoVideos alone is what stops the queue the second time.
    GameOptions.video_clips = 1;
    NoVideos = 1;
    NumVideoClips = 2;
    play_video_queue();
    EXPECT_EQ(NumVideoClips, 0);
    NoVideos = 0;
    attack_executing = 0;
    gUnitTypeTable = old_types;
    gNumUnitTypes = old_type_count;
    gUnitDataTable = old_units;
    gNumUnits = old_units_count;
}

TEST(VideoDarken, ColoursMapIntoTheRamp)
{
    std::vector<uint8_t> screen(SCREEN_BYTES);
    uint8_t *old = gScreenBuffer;
    gScreenBuffer = screen.data();
    uint8_t saved[PALETTE_BYTES];
    memcpy(saved, gPaletteRgb6, sizeof saved);
    // The wanted values agree with 245 - (r + g + b) / 6 in whole numbers. Pure red 63 gives 245 -
    // 10 = 235, a sum of 5 still gives 245, a sum of 6 gives 244, and white with 189 / 6 = 31 ends
    // at 214.
    struct Case {
        uint8_t r, g, b, want;
    } cases[] = {{0, 0, 0, 245}, {63, 63, 63, 214}, {63, 0, 0, 235}, {5, 0, 0, 245},
                 {6, 0, 0, 244}, {20, 30, 40, 230}};
    // Each case gets its own palette entry from 20 to 25 and one screen pixel that uses it, so one
    // call of darken_screen tests all six.
    for (int i = 0; i < 6; i++) {
        gPaletteRgb6[(20 + i) * 3] = cases[i].r;
        gPaletteRgb6[(20 + i) * 3 + 1] = cases[i].g;
        gPaletteRgb6[(20 + i) * 3 + 2] = cases[i].b;
        screen[i * 1000] = (uint8_t)(20 + i);
    }
    darken_screen();
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(screen[i * 1000], cases[i].want) << i;
    // Covers the pixels left at colour 0 as well: nothing may fall outside the ramp.
    for (int i = 0; i < SCREEN_BYTES; i++)
        ASSERT_TRUE(screen[i] >= 214 && screen[i] <= 245) << i;
    memcpy(gPaletteRgb6, saved, sizeof saved);
    gScreenBuffer = old;
}

namespace {

unsigned fake_now;
unsigned fake_clock()
{
    // Time moves on by 40 with each question, so clips run through without real waiting.
    return fake_now += 40;
}

// The clip window class, the game folder and a known screen and palette.
class VideoPlayer : public ::testing::Test {
protected:
    std::vector<uint8_t> screen = std::vector<uint8_t>(SCREEN_BYTES);
    uint8_t *old_screen = nullptr;
    uint8_t palette[PALETTE_BYTES];

    void SetUp() override
    {
        install_box_script();
        // The string table is loaded only once for the whole run, by the first test that finds it
        // missing.
        if (!MessageText[78])
            load_string_table();
        hInstance = GetModuleHandleA(nullptr);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = video_wnd_proc;
        wc.hInstance = hInstance;
        wc.lpszClassName = "SmackerWinClass";
        // From the second test on the class is already registered and the call fails, which does
        // no harm, so the result is not looked at.
        RegisterClassA(&wc);
        strcpy(GamePath, "D:\\game\\");
        strcpy(CdRootPath, "D:\\game\\cd\\TARNWICK\\");
        strcpy(LanguageDir, "english\\");
        NoVideos = 0;
        GameOptions.video_clips = 1;
        gSmkClockHook = fake_clock;
        old_screen = gScreenBuffer;
        gScreenBuffer = screen.data();
        // The pattern uses the values 10 to 209, all below the ramp of 214 to 245, so a pixel left
        // dark can't pass for a restored one.
        for (int i = 0; i < SCREEN_BYTES; i++)
            screen[i] = (uint8_t)(10 + i % 200);
        for (int i = 0; i < PALETTE_BYTES; i++)
            gPaletteRgb6[i] = (uint8_t)(i * 7 % 64);
        memcpy(palette, gPaletteRgb6, sizeof palette);
        MSG msg;
        // Throws away what earlier tests left in the thread's message queue, without dispatching
        // it.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ;
    }
    void TearDown() override
    {
        gSmkClockHook = nullptr;
        gScreenBuffer = old_screen;
    }
    void expect_restored()
    {
        EXPECT_EQ(gVideoWindow, nullptr);
        EXPECT_EQ(VideoInProgress, 0);
        // Three bytes make one entry, so byte 30 is entry 10 and 236 entries reach to 245. The
        // entries outside that range are not compared.
        EXPECT_TRUE(memcmp(gPaletteRgb6 + 30, palette + 30, 236 * 3) == 0) << "entries 10..245 put back";
        bool same = true;
        for (int i = 0; i < SCREEN_BYTES && same; i++)
            same = screen[i] == (uint8_t)(10 + i % 200);
        EXPECT_TRUE(same) << "the game screen is restored";
    }
};

}  // namespace

TEST_F(VideoPlayer, ThreeFrameClipPlaysAndTheScreenIsRestored)
{
    int shown = gVideoFramesShown;
    // A UM_VIDEO_DONE left over from an earlier clip must not end this one.
    PostMessageA(nullptr, UM_VIDEO_DONE, 0, 0);
    // The last argument 1 asks for the screen to be darkened before the clip and restored after
    // it.
    ASSERT_EQ(play_video_file("three.smk", 0, 1), 1);
    EXPECT_EQ(gVideoFramesShown - shown, 3);
    // The text after << is evaluated only when the check fails, and then gShownBoxes has a first
    // entry to read.
    EXPECT_TRUE(gShownBoxes.empty()) << gShownBoxes[0].text;
    expect_restored();

    // A queue: both clips play, then the queue is empty.
    strcpy(gVideoClipQueue[0], "three.smk");
    strcpy(gVideoClipQueue[1], "c000.smk");
    NumVideoClips = 2;
    shown = gVideoFramesShown;
    play_video_queue();
    // three.smk has 3 frames and c000.smk has 6, so the sum shows that both were played to the
    // end.
    EXPECT_EQ(gVideoFramesShown - shown, 3 + 6);
    EXPECT_EQ(NumVideoClips, 0);
    expect_restored();
}

TEST_F(VideoPlayer, QuitDuringAClipReachesTheMainLoop)
{
    // The quit request is pending before the clip starts, so the player's own message loop meets
    // it. It must pass it on with its exit code 3, or the program would never learn that it should
    // end.
    PostQuitMessage(3);
    ASSERT_EQ(play_video_file("three.smk", 0, 1), 1);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "WM_QUIT is posted again";
    EXPECT_EQ(msg.wParam, 3u);
    expect_restored();
}

TEST_F(VideoPlayer, MissingClipIsToldAndTheScreenRestored)
{
    EXPECT_EQ(play_video_file("nosuch.smk", 0, 1), 0);
    ASSERT_FALSE(gShownBoxes.empty());
    EXPECT_NE(gShownBoxes.back().text.find("nosuch.smk"), std::string::npos);
    // The screen and palette must come back even when the clip could not be opened.
    expect_restored();
    gShownBoxes.clear();
    // With videos off the result is 0 as well, but no box appears; only the boxes tell this case
    // from a missing file.
    NoVideos = 1;
    EXPECT_EQ(play_video_file("three.smk", 0, 1), 0);
    EXPECT_TRUE(gShownBoxes.empty());
}

TEST_F(VideoPlayer, WithoutRestoreTheScreenIsNeitherDarkenedNorRestored)
{
    ASSERT_EQ(play_video_file("three.smk", 0, 0), 1);
    bool same = true;
    for (int i = 0; i < SCREEN_BYTES && same; i++)
        same = screen[i] == (uint8_t)(10 + i % 200);
    EXPECT_TRUE(same);
}

namespace {

int commands_seen;
LRESULT CALLBACK counting_top_proc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    // Menu choices and translated accelerator keys both arrive as WM_COMMAND, so one counter
    // serves for the two.
    if (m == WM_COMMAND)
        commands_seen++;
    return DefWindowProcA(w, m, wp, lp);
}

// The player asks this clock for the time while a clip runs, which gives the test a place to act
// in the middle of playback. The key is posted, not sent, so that it travels through the player's
// message loop.
unsigned key_clock()
{
    // A key press reaches the clip window once the first frame is shown.
    static bool pressed;
    if (gVideoFramesShown > 0 && !pressed && gVideoWindow) {
        PostMessageA(gVideoWindow, WM_KEYDOWN, VK_SPACE, 0);
        pressed = true;
    }
    return fake_now += 40;
}

}  // namespace

TEST_F(VideoPlayer, MenuCommandsAndAcceleratorsWorkDuringAClipAndTheWindowStaysDisabled)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = counting_top_proc;
    wc.hInstance = hInstance;
    wc.lpszClassName = "VideoTestTop";
    RegisterClassA(&wc);
    HWND top = CreateWindowExA(0, "VideoTestTop", "top", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                               nullptr, hInstance, nullptr);
    ASSERT_NE(top, nullptr);
    HWND old_top = TopLevelWindow;
    TopLevelWindow = top;
    // The window is disabled beforehand, as in the computer's turn, and must be found disabled
    // again afterwards.
    EnableWindow(top, FALSE);
    ACCEL key = {FVIRTKEY, VK_F5, 40159};
    HACCEL old_table = AcceleratorTable;
    AcceleratorTable = CreateAcceleratorTableA(&key, 1);
    commands_seen = 0;
    // Both messages wait in the queue before the clip starts, so only the player's loop can serve
    // them. F5 becomes a command only if that loop translates it with AcceleratorTable.
    PostMessageA(top, WM_COMMAND, 40007, 0);
    PostMessageA(top, WM_KEYDOWN, VK_F5, 1);
    ASSERT_EQ(play_video_file("three.smk", 0, 1), 1);
    EXPECT_EQ(commands_seen, 2) << "the menu command and the accelerator are served during the clip";
    EXPECT_FALSE(IsWindowEnabled(top)) << "disabled again for the computer's turn";
    DestroyAcceleratorTable(AcceleratorTable);
    AcceleratorTable = old_table;
    TopLevelWindow = old_top;
    DestroyWindow(top);
    expect_restored();
}

TEST_F(VideoPlayer, AKeyEndsTheClipAndTheQueueGoesOn)
{
    gSmkClockHook = key_clock;
    int shown = gVideoFramesShown;
    ASSERT_EQ(play_video_file("c000.smk", 0, 1), 1);
    // The whole clip has 6 frames, so fewer shows that the key cut it short, while the result is
    // still 1.
    EXPECT_LT(gVideoFramesShown - shown, 6) << "the clip ended before its last frame";
    expect_restored();
}

TEST_F(VideoPlayer, BoardClipEntriesWithoutNamesPlayNothing)
{
    // The board model counts its clip entries in the same NumVideoClips.
    memset(gVideoClipQueue, 0, sizeof gVideoClipQueue);
    // Three entries are counted but their names are empty. They must be passed over without a
    // frame or a box, and the count still goes back to 0.
    NumVideoClips = 3;
    int shown = gVideoFramesShown;
    play_video_queue();
    EXPECT_EQ(NumVideoClips, 0);
    EXPECT_EQ(gVideoFramesShown, shown);
    EXPECT_TRUE(gShownBoxes.empty());
    // A named clip among them still plays.
    NumVideoClips = 2;
    strcpy(gVideoClipQueue[1], "three.smk");
    play_video_queue();
    EXPECT_EQ(gVideoFramesShown - shown, 3);
    EXPECT_EQ(NumVideoClips, 0);
    // The name is wiped after playing. Otherwise an entry that is merely counted later would find
    // the old name in its place and play it again.
    EXPECT_EQ(gVideoClipQueue[1][0], 0);
    expect_restored();
}
