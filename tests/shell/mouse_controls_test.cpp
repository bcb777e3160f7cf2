// Mouse areas, cursor shapes, the software cursor's save-under, the map
// hint, and the state machines of the UI controls under a fake clock.
#include <cstdlib>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "TOLV/program.h"
#include "board/board_tables.h"
#include "box_script.h"
#include "screens/view_origin.h"
#include "screens/map_hex_services.h"
#include "shell/config.h"
#include "shell/game_state.h"
#include "shell/mouse.h"
#include "shell/mouse_cursor_mode.h"
#include "shell/sprites.h"
#include "shell/surfaces.h"
#include "shell/phases.h"
#include "shell/tile_geometry.h"
#include "shell/ui_controls.h"
#include "shell/window_helpers.h"

namespace {

// Drives the mouse and control code by direct calls and compares the globals, pixel buffers,
// posted messages and recorded boxes it leaves behind. Much of that state is global, so fixtures
// and tests reset it first and put back pointers to local buffers before these go away. Control
// tests feed mouse messages to a linked list of controls, move a fake clock by hand and then
// collect the posted commands. The last tests use real windows for coordinate conversion and a
// small hand-built map for hex lookup.
HWND const kWinA = reinterpret_cast<HWND>(0x100);
// Made-up handle values serve here because the area tables are only asked whether two handles
// match.
HWND const kWinB = reinterpret_cast<HWND>(0x200);

class MouseAreas : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starts the record of shown boxes afresh, which the exact box counts in these tests
        // depend on.
        install_box_script();
        NumOfMouseClickAreas = 0;
        clear_mouse_click_areas();
        clear_mouse_cursor_areas();
        clear_mouse_msgbar_areas();
    }
};

TEST_F(MouseAreas, EdgesBelongFirstAddedWinsOtherWindowsIgnored)
{
    // Areas 10 and 11 overlap, so (160, 70) lies in both and tells which one wins. Area 12 covers
    // both but belongs to another window.
    add_mouse_click_area(10, 100, 50, 200, 80, 0, 0, kWinA);
    add_mouse_click_area(11, 150, 60, 300, 90, 0, 0, kWinA);
    add_mouse_click_area(12, 0, 0, 639, 479, 0, 0, kWinB);
    int index;
    struct Case {
        int x, y;
        HWND w;
        // A hit gives the id and table index, a miss gives id 0 and index -1. Right and bottom
        // edges count as inside: (200, 80) is still area 10, (201, 80) is area 11.
        int id, index;
    } cases[] = {
        {100, 50, kWinA, 10, 0}, {200, 80, kWinA, 10, 0}, {201, 80, kWinA, 11, 1},
        {99, 50, kWinA, 0, -1},  {160, 70, kWinA, 10, 0}, {300, 90, kWinA, 11, 1},
        {160, 70, kWinB, 12, 2}, {160, 70, nullptr, 0, -1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(find_mouse_click_area(c.x, c.y, c.w, &index), c.id) << c.x << "," << c.y;
        EXPECT_EQ(index, c.index);
    }
    EXPECT_EQ(find_click_area_index(11), 1);
    EXPECT_EQ(gShownBoxes.size(), 0u);
    // Looking up an unknown id is treated as an error and raises a box, unlike a point that hits
    // nothing.
    EXPECT_EQ(find_click_area_index(77), -1);
    EXPECT_EQ(fatal_boxes_shown(), 1);
}

TEST_F(MouseAreas, FullClickTableClearsAndRefusesOneMore)
{
    // Fills the table to its last slot with ids 1000 to 1149, which must not raise a box yet.
    for (int i = 0; i < MAX_NUM_OF_MOUSE_CLICK_AREAS; i++)
        add_mouse_click_area(1000 + i, i, 0, i, 10, 0, 0, kWinA);
    EXPECT_EQ(NumOfMouseClickAreas, 150);
    EXPECT_EQ(gShownBoxes.size(), 0u);
    add_mouse_click_area(999, 0, 0, 5, 5, 0, 0, kWinA);
    EXPECT_EQ(NumOfMouseClickAreas, 150);
    EXPECT_EQ(fatal_boxes_shown(), 1);
    clear_mouse_click_areas();
    EXPECT_EQ(NumOfMouseClickAreas, 0);
    EXPECT_EQ(fatal_boxes_shown(), 1) << "clearing a full table is no fault";
    // Looks at the last slot itself, since a zero count alone would not show that the clear
    // reached it.
    EXPECT_EQ(s_mouse_click_areas[149].id, 0);
}

TEST_F(MouseAreas, HintAreasAndTheirCount)
{
    // The small area lies inside the large one and is added first. In the opposite order the large
    // one would hide it at (20, 20).
    add_mouse_msgbar_area(kWinA, 2052, 10, 10, 20, 20);
    add_mouse_msgbar_area(kWinA, 2050, 0, 0, 30, 30);
    int index;
    EXPECT_EQ(find_mouse_msgbar_area(20, 20, kWinA, &index), 2052);
    EXPECT_EQ(find_mouse_msgbar_area(25, 25, kWinA, &index), 2050);
    // A miss gives -1 here, where the click area search gives 0.
    EXPECT_EQ(find_mouse_msgbar_area(25, 25, kWinB, &index), -1);
    EXPECT_EQ(clear_mouse_msgbar_areas(), 2);
    // Goes one past the limit, so the final add must raise the single box and leave the count at
    // the maximum.
    for (int i = 0; i < MAX_NUM_OF_MOUSE_CURSOR_AREAS + 1; i++)
        add_mouse_cursor_area(kWinA, 3, 0, 0, 1, 1);
    EXPECT_EQ(NumOfMouseCursorAreas, MAX_NUM_OF_MOUSE_CURSOR_AREAS);
    EXPECT_EQ(fatal_boxes_shown(), 1);
}

// A sheet with a 32 by 32 block of colour 200 for each of the 42 cursors.
struct CursorSheet {
    // Declared before the table and kept as a member, so the sheet's pixels live as long as the
    // sprites cut from it.
    std::vector<uint8_t> px = std::vector<uint8_t>(640 * 480, 0);
    SpriteDesc *table = nullptr;
    CursorSheet()
    {
        // A row of 640 pixels holds 20 cursors of 32, so 42 cursors need three rows, from y 104 to
        // 199.
        for (int y = 104; y < 104 + 3 * 32; y++)
            std::memset(px.data() + y * 640, 200, 640);
        table = cut_sprites_from_row(MAX_NUM_OF_MOUSE_SPRITES, px.data(), 104, 32, 32, 1);
    }
    // The table is released with free, so it must come from the malloc family.
    ~CursorSheet() { std::free(table); }
};

TEST(CursorShapes, TableMapsIdsFirstMatchWins)
{
    install_box_script();
    std::strcpy(GamePath, "D:\\game\\");
    ASSERT_EQ(load_mouse_cursors(), 41);
    struct Case {
        // Pairs of cursor id and expected sprite. The two numbers differ for many ids, and several
        // ids, such as 13, 15 and 16, share sprite 0.
        int id, sprite;
    } cases[] = {{0, 0},   {1, 0},   {12, 11}, {14, 12}, {13, 0},  {16, 0},
                 {15, 0},  {17, 14}, {18, 15}, {19, 18}, {38, 37}};
    for (const Case &c : cases) {
        // The result is an index into gMouseCursors, not a sprite number, so the sprite is read
        // through the entry.
        int i = find_cursor_shape(c.id);
        ASSERT_GE(i, 0) << c.id;
        EXPECT_EQ(gMouseCursors[i].sprite, c.sprite) << c.id;
    }
    EXPECT_EQ(find_cursor_shape(39), -1);
    ASSERT_NE(gMouseCursorSprites, nullptr);
    EXPECT_EQ(gMouseCursorSprites[0].y, 104);
    EXPECT_EQ(gMouseCursorSprites[20].x, 0);
    // Sprite 20 is the first of the second row: x returns to 0 and y is 104 + 32 = 136.
    EXPECT_EQ(gMouseCursorSprites[20].y, 136);
    EXPECT_EQ(gShownBoxes.size(), 0u);
    load_mouse_cursors();
    ASSERT_EQ(gShownBoxes.size(), 1u) << "a second load only says so";
    EXPECT_NE(gShownBoxes[0].text.find("Should not be calling load_mouse_cursors twice"),
              std::string::npos);

    // Modes and areas choose the shape.
    clear_mouse_cursor_areas();
    gMouseCursorMode = MOUSE_MODE_WAIT;
    EXPECT_EQ(gMouseCursors[choose_cursor_shape(kWinA)].id, 14);
    gMouseCursorMode = MOUSE_MODE_SCREEN;
    gScreenCursorShape = 22;
    EXPECT_EQ(gMouseCursors[choose_cursor_shape(kWinA)].id, 22);
    gMouseCursorMode = MOUSE_MODE_BY_AREA;
    // In this mode the shape comes from the area under the last mouse point. (50, 50) lies in the
    // area of kWinA, giving 5, while kWinB has no area and falls back to id 0.
    add_mouse_cursor_area(kWinA, 5, 0, 0, 99, 99);
    gLastMouseX = 50;
    gLastMouseY = 50;
    EXPECT_EQ(gMouseCursors[choose_cursor_shape(kWinA)].id, 5);
    EXPECT_EQ(gMouseCursors[choose_cursor_shape(kWinB)].id, 0);
    clear_mouse_cursor_areas();
}

TEST(SoftwareCursor, CornerCursorLeavesTheBufferByteIdentical)
{
    install_box_script();
    CursorSheet sheet;
    std::vector<uint8_t> buf(640 * 480);
    // Neighbouring bytes differ by 7 and neighbouring rows by 128 (640 * 7 modulo 256), so pixels
    // put back one column or one row off would show up in the comparison.
    for (size_t i = 0; i < buf.size(); i++)
        buf[i] = (uint8_t)(i * 7 + 3);
    std::vector<uint8_t> before = buf;
    uint8_t *saved = gScreenBuffer;
    // The global points into a local vector from here on and must be put back before the test
    // returns.
    gScreenBuffer = buf.data();
    ShuttingDown = 0;
    clear_mouse_cursor_areas();
    gMouseCursorMode = MOUSE_MODE_BY_AREA;
    SetupMouseShape(0, sheet.table);
    show_mouse_cursor();
    struct Case {
        int x, y;
    } cases[] = {{630, 470}, {0, 0}, {-10, -5}, {320, 460}, {639, 479}, {700, 100}};
    for (const Case &c : cases) {
        gMouseX = c.x;
        gMouseY = c.y;
        update_mouse_cursor(nullptr, buf.data());
        // The buffer has to match after each update, not just after the cursor is hidden.
        EXPECT_TRUE(buf == before) << c.x << "," << c.y;
        if (c.x == 630) {
            int x, y, w, h;
            last_cursor_rect(&x, &y, &w, &h);
            EXPECT_EQ(x, 630);
            EXPECT_EQ(y, 470);
            // A 32 by 32 cursor at (630, 470) is clipped to what is left of the screen: 640 - 630
            // and 480 - 470, so 10 by 10.
            EXPECT_EQ(w, 10);
            EXPECT_EQ(h, 10);
        }
    }
    hide_mouse_cursor();
    EXPECT_TRUE(buf == before);
    EXPECT_EQ(gShownBoxes.size(), 0u);
    gScreenBuffer = saved;
}

TEST(SoftwareCursor, BadShapeIsReportedAndNotDrawn)
{
    install_box_script();
    CursorSheet sheet;
    SetupMouseShape(0, sheet.table);
    SetupMouseShape(0, nullptr);
    // Valid shapes run from 0 to 41, so 42 is the first one past the end.
    SetupMouseShape(42, sheet.table);
    ShapeCursor(50);
    // Has to hold before the boxes are indexed below. They are recorded in the order of the three
    // bad calls.
    ASSERT_EQ(fatal_boxes_shown(), 3);
    EXPECT_NE(gShownBoxes[0].text.find("#18 error"), std::string::npos);
    EXPECT_NE(gShownBoxes[1].text.find("#19 error"), std::string::npos);
    EXPECT_NE(gShownBoxes[2].text.find("#20 error"), std::string::npos);
}

// ---- UI controls --------------------------------------------------------------

DWORD gFakeNow = 1000;
// Installed as gTickHook, so time stands still until a test changes gFakeNow.
DWORD fake_clock() { return gFakeNow; }

// Commands of the UM_CONTROL_PRESSED messages posted to the thread.
std::vector<int> take_presses()
{
    std::vector<int> out;
    MSG m;
    // The filter takes just this message and PM_REMOVE empties the queue, so each call reports the
    // presses since the previous one.
    while (PeekMessageA(&m, nullptr, UM_CONTROL_PRESSED, UM_CONTROL_PRESSED, PM_REMOVE))
        out.push_back((int)m.wParam);
    return out;
}

LPARAM pt(int x, int y) { return MAKELPARAM(x, y); }

// Owns a list of controls and the screen they draw on. Tests build the list with add, feed it
// messages with send and read the posted commands with take_presses.
class Controls : public ::testing::Test {
protected:
    std::vector<uint8_t> screen = std::vector<uint8_t>(640 * 480, 0);
    std::vector<uint8_t> back = std::vector<uint8_t>(640 * 480, 1);
    uint8_t *saved = nullptr;
    UiControl *list = nullptr;

    void SetUp() override
    {
        install_box_script();
        saved = gScreenBuffer;
        gScreenBuffer = screen.data();
        gTickHook = fake_clock;
        gFakeNow = 1000;
        // Left over from an earlier test, these could route a message to a control that has been
        // freed.
        gPressedControl = gHoveredControl = nullptr;
        // Throws away presses still queued from an earlier test, which would otherwise be counted
        // in this one.
        take_presses();
    }
    void TearDown() override
    {
        // Freed while the screen buffer and the clock of the test are still in place.
        list = free_ui_controls(list);
        gTickHook = nullptr;
        gScreenBuffer = saved;
    }
    UiControl *add(int type, int id, int x, int y, int w, int h, int command)
    {
        // Zeroed memory gives the unset fields a defined start, such as last_tick 0, min 0 and no
        // latch.
        UiControl *c = static_cast<UiControl *>(std::calloc(1, sizeof(UiControl)));
        c->type = type;
        c->id = id;
        c->x = x;
        c->y = y;
        c->w = w;
        c->h = h;
        // For buttons, hot spots and list boxes this is the command that is posted. A scroll bar
        // uses the same field for its page size.
        c->aux2 = command;
        c->enabled = 1;
        c->background = back.data();
        // Adds at the head, so the control added last is found first where two overlap.
        c->next = list;
        list = c;
        return c;
    }
    // Returns 1 when a control handled the message and 0 when none did.
    LRESULT send(UINT message, int x, int y) { return ui_controls_mouse(list, nullptr, message, 0, pt(x, y)); }
};

TEST_F(Controls, PushButtonPostsOnlyWhenReleasedInside)
{
    UiControl *b = add(UI_PUSH_BUTTON, 1, 100, 100, 40, 20, 77);
    EXPECT_EQ(send(WM_LBUTTONDOWN, 110, 110), 1);
    EXPECT_EQ(b->value, 1);
    send(WM_MOUSEMOVE, 300, 300);
    EXPECT_EQ(b->value, 0) << "dragged off it shows up";
    // The release still counts as handled because the button was held, but being outside it posts
    // nothing.
    EXPECT_EQ(send(WM_LBUTTONUP, 300, 300), 1);
    EXPECT_TRUE(take_presses().empty());

    // This is the lower right corner, 100 + 40 and 100 + 20, and it still belongs to the button.
    send(WM_LBUTTONDOWN, 140, 120);
    send(WM_LBUTTONUP, 140, 120);
    EXPECT_EQ(take_presses(), std::vector<int>{77});
    EXPECT_EQ(b->value, 0);
    b->aux1 = 1;   // latch
    send(WM_LBUTTONDOWN, 120, 110);
    send(WM_LBUTTONUP, 120, 110);
    EXPECT_EQ(take_presses(), std::vector<int>{77});
    EXPECT_EQ(b->value, 1) << "a latched button stays down";
    EXPECT_EQ(send(WM_LBUTTONDOWN, 10, 10), 0) << "no control there";
    EXPECT_EQ(gPressedControl, nullptr);
}

TEST_F(Controls, RepeatButtonPacesByItsOwnTickTime)
{
    UiControl *b = add(UI_REPEAT_BUTTON, 2, 100, 100, 20, 20, 5);
    gFakeNow = 5000;
    send(WM_LBUTTONDOWN, 105, 105);
    EXPECT_EQ(take_presses().size(), 1u) << "posts at the press";
    // The press posts without setting the tick time. It is still 0, so at 5000 the interval has
    // long passed and the first tick posts at once.
    send(UM_CONTROL_TICK, 105, 105);
    EXPECT_EQ(take_presses().size(), 1u) << "first tick: no step in the last 31 ms";
    gFakeNow += 31;
    send(UM_CONTROL_TICK, 105, 105);
    EXPECT_TRUE(take_presses().empty()) << "31 ms is not more than 31";
    gFakeNow += 1;
    // ui_controls_tick takes no point: it works from the last mouse position and the list in
    // gCaptureControls, so both are set by hand.
    gLastMouseX = 300;
    gLastMouseY = 300;
    gCaptureControls = list;
    ui_controls_tick();
    EXPECT_EQ(take_presses().size(), 1u) << "dragging off does not stop the posts";
    EXPECT_EQ(b->value, 0);
    send(WM_LBUTTONUP, 300, 300);
    EXPECT_TRUE(take_presses().empty());
    EXPECT_EQ(b->value, 0);
    gFakeNow += 100;
    ui_controls_tick();
    EXPECT_TRUE(take_presses().empty()) << "nothing held, nothing ticks";
}

TEST_F(Controls, HoverEnterLeaveAndNearerTheHeadWins)
{
    // Its width and height are 0, because a hot spot is found by the colour of its background map:
    // the pixel under the mouse must equal aux3.
    UiControl *a = add(UI_HOT_SPOT, 3, 0, 0, 0, 0, 31);
    std::vector<uint8_t> map(640 * 480, 0);
    // Paints a 10 by 10 square of colour 9, from (10, 10) to (19, 19), as the sensitive region.
    for (int y = 10; y < 20; y++)
        std::memset(map.data() + y * 640 + 10, 9, 10);
    a->background = map.data();
    a->aux3 = 9;
    a->hover_shape = 24;
    a->normal_shape = 3;
    UiControl *p1 = add(UI_PUSH_BUTTON, 4, 100, 100, 20, 20, 40);
    UiControl *p2 = add(UI_PUSH_BUTTON, 5, 110, 100, 20, 20, 41);   // head of the list

    // x 115 lies in both buttons, 100 to 120 and 110 to 130. The later one is at the head and
    // takes it.
    EXPECT_EQ(send(WM_MOUSEMOVE, 115, 105), 1);
    EXPECT_EQ(gHoveredControl, p2);
    send(WM_MOUSEMOVE, 15, 15);
    EXPECT_EQ(gHoveredControl, a);
    EXPECT_EQ(a->value, 1);
    EXPECT_EQ(gScreenCursorShape, 24);
    send(WM_MOUSEMOVE, 105, 105);
    EXPECT_EQ(gHoveredControl, p1);
    EXPECT_EQ(a->value, 0) << "left";
    // Leaving the hot spot puts its normal shape back, even though the mouse goes straight to
    // another control.
    EXPECT_EQ(gScreenCursorShape, 3);
    EXPECT_EQ(send(WM_MOUSEMOVE, 300, 300), 0);
    EXPECT_EQ(gHoveredControl, nullptr);

    send(WM_LBUTTONDOWN, 115, 105);
    EXPECT_EQ(gPressedControl, p2);
    send(WM_LBUTTONUP, 115, 105);
    EXPECT_EQ(take_presses(), std::vector<int>{41});

    // Shaped state machine through the hot spot: press, drag off, back, release.
    send(WM_MOUSEMOVE, 15, 15);
    send(WM_LBUTTONDOWN, 15, 15);
    EXPECT_EQ(a->value, 2);
    send(WM_MOUSEMOVE, 300, 300);
    EXPECT_EQ(a->value, 1) << "the state saved at the press";
    send(WM_MOUSEMOVE, 12, 12);
    send(WM_LBUTTONUP, 12, 12);
    // Unlike a plain button, the hot spot keeps its pressed state after a release inside.
    EXPECT_EQ(a->value, 2);
    EXPECT_EQ(take_presses(), std::vector<int>{31});
    send(WM_MOUSEMOVE, 300, 300);
    EXPECT_EQ(a->value, 2) << "leave does nothing in state 2";
}

TEST_F(Controls, FreedListLeavesNoRoutingPointer)
{
    add(UI_PUSH_BUTTON, 6, 0, 0, 50, 50, 9);
    send(WM_MOUSEMOVE, 10, 10);
    send(WM_LBUTTONDOWN, 10, 10);
    ASSERT_NE(gPressedControl, nullptr);
    // Set by hand so that all three routing pointers refer to the list when it is freed.
    gCaptureControls = list;
    list = free_ui_controls(list);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(gPressedControl, nullptr);
    EXPECT_EQ(gHoveredControl, nullptr);
    EXPECT_EQ(gCaptureControls, nullptr);
    // Late messages and ticks must pass harmlessly once the list is gone.
    EXPECT_EQ(send(WM_LBUTTONUP, 10, 10), 0);
    ui_controls_tick();
    EXPECT_EQ(find_ui_control(nullptr, 6), nullptr);
    EXPECT_EQ(free_ui_controls(nullptr), nullptr);
}

// A vertical bar of 100 pixels at (200, 50), 16 wide, range 0-10, page 3.
class ScrollBars : public Controls {
protected:
    UiControl *bar = nullptr;
    void SetUp() override
    {
        // The base fixture must run first, since it sets the screen, the clock and the routing
        // state.
        Controls::SetUp();
        bar = add(UI_SCROLL_BAR, 0, 200, 50, 16, 100, 0);
        // Replaces the command given to add with the page size.
        bar->aux2 = 3;
        bar->max = 10;
    }
};

TEST_F(ScrollBars, PartsAndThumbValues)
{
    // T = 16, L = 100, thumb start s = 11 + value * 67 / 10, extent 16.
    struct Case {
        // Parts are 1 and 2 for the up and down arrows, 3 and 4 for page up and page down, 5 for
        // the thumb and 0 for none. At value 0 the thumb would start at offset 11, but the arrow
        // keeps offsets up to 15, so the thumb answers from y 66 to 77.
        int value, py, part;
    } cases[] = {
        {0, 50, 1},  {0, 65, 1},  {0, 66, 5},  {0, 77, 5},  {0, 78, 4},  {0, 134, 4},
        {0, 135, 2}, {0, 150, 2}, {0, 151, 0}, {5, 66, 3},  {5, 93, 3},  {5, 94, 5},
        {5, 110, 5}, {5, 111, 4},
    };
    for (const Case &c : cases) {
        bar->value = c.value;
        EXPECT_EQ(scroll_bar_part_at(bar, 205, c.py), c.part) << c.value << " at " << c.py;
    }
    bar->value = 5;
    // 5 * 67 / 10 is cut down to 33, giving offset 44. The thumb then covers y 94 to 110.
    EXPECT_EQ(scroll_bar_thumb_start(bar), 11 + 33);
    EXPECT_EQ(scroll_bar_part_at(bar, 300, 60), 0);
    EXPECT_EQ(scroll_bar_thumb_value(bar, 205, 50 + 16), 0);
    EXPECT_EQ(scroll_bar_thumb_value(bar, 205, 50 + 16 + 67), 10);
    // The reverse direction: 34 pixels past the arrow are 34 * 10 / 67, a little over 5.
    EXPECT_EQ(scroll_bar_thumb_value(bar, 205, 50 + 16 + 34), 5);

    bar->max = 0;
    EXPECT_EQ(scroll_bar_part_at(bar, 205, 100), 0) << "no range: the stretch is part 0";
    EXPECT_EQ(scroll_bar_part_at(bar, 205, 52), 1);
}

TEST_F(ScrollBars, ArrowStepsAfterTheIntervalAndStopsOffThePressedPart)
{
    gFakeNow = 2000;
    // Makes the interval start now, so that no step is already due when the button goes down.
    bar->last_tick = 2000;
    send(WM_LBUTTONDOWN, 205, 145);   // down arrow
    EXPECT_EQ(bar->aux3, 2);
    EXPECT_EQ(bar->value, 0) << "no step at the press";
    gFakeNow += 31;
    send(UM_CONTROL_TICK, 205, 145);
    EXPECT_EQ(bar->value, 0);
    gFakeNow += 1;
    send(UM_CONTROL_TICK, 205, 145);
    EXPECT_EQ(bar->value, 1);
    gFakeNow += 32;
    // aux3 holds the part that is active at the moment and drops to 0 here, while the part pressed
    // first is remembered and resumes when the mouse returns.
    send(WM_MOUSEMOVE, 205, 120);   // onto page down: not the pressed part
    EXPECT_EQ(bar->value, 1);
    EXPECT_EQ(bar->aux3, 0);
    gFakeNow += 32;
    send(UM_CONTROL_TICK, 205, 145);
    EXPECT_EQ(bar->value, 2) << "back on the pressed part";
    send(WM_LBUTTONUP, 205, 145);
    EXPECT_EQ(bar->aux3, 0);
    EXPECT_EQ(gScrollPressedPart, 0);

    // Page down, then page up held to the minimum.
    bar->value = 2;
    send(WM_LBUTTONDOWN, 205, 120);
    ASSERT_EQ(bar->aux3, 4);
    gFakeNow += 32;
    send(UM_CONTROL_TICK, 205, 120);
    // One page of 3 from value 2.
    EXPECT_EQ(bar->value, 5);
    send(WM_LBUTTONUP, 205, 120);
    bar->value = 1;
    // At value 1 the thumb starts at offset 11 + 6 = 17, so offset 16 is the single pixel left for
    // page up.
    send(WM_LBUTTONDOWN, 205, 66);
    ASSERT_EQ(bar->aux3, 3);
    gFakeNow += 32;
    send(UM_CONTROL_TICK, 205, 66);
    // 1 - 3 would be below the range and is held at the minimum.
    EXPECT_EQ(bar->value, 0);
    send(WM_LBUTTONUP, 205, 66);
}

TEST_F(ScrollBars, ThumbDragKeepsThePartOffTheBar)
{
    bar->value = 0;
    gFakeNow = 3000;
    send(WM_LBUTTONDOWN, 205, 70);
    ASSERT_EQ(bar->aux3, 5);
    gFakeNow += 32;
    // x 400 is far off the bar, yet the drag goes on, and y alone sets the value: 34 pixels past
    // the arrow give 5.
    send(WM_MOUSEMOVE, 400, 50 + 16 + 34);
    EXPECT_EQ(bar->aux3, 5);
    EXPECT_EQ(bar->value, 5);
    gFakeNow += 32;
    // Beyond the lower end the value is held at the maximum.
    send(WM_MOUSEMOVE, 400, 400);
    EXPECT_EQ(bar->value, 10);
    send(WM_LBUTTONUP, 400, 400);
}

TEST_F(ScrollBars, ShortBarsDoNotDivideByZero)
{
    // The 67 pixels of thumb travel are 100 less two arrows of 16 and one more. Length 33
    // therefore leaves no travel, and the shorter bars would make it negative.
    for (int len : {33, 20, 1}) {
        bar->h = len;
        bar->value = 4;
        scroll_bar_thumb_start(bar);
        int v = scroll_bar_thumb_value(bar, 205, 50 + len);
        EXPECT_GE(v, bar->min);
        EXPECT_LE(v, bar->max);
        for (int y = 50; y <= 50 + len; y++)
            scroll_bar_part_at(bar, 205, y);
    }
    bar->aux5 = 1;   // slider of 200 ms
    bar->h = 10;
    scroll_bar_part_at(bar, 205, 55);
}

// Stands in for the list box's item drawer, so the test needs no font.
void no_drawer(UiControl *, const ClipRect *, FontRecord *, int) {}

TEST_F(ScrollBars, ListBoxSelectsScrollsAndClamps)
{
    // Rows of 10 pixels, 5 visible, 12 items; the bar holds the first row.
    UiControl *box = add(UI_LIST_BOX, 8, 10, 10, 150, 50, 66);
    box->aux3 = 10;
    // Box and bar point at each other through aux4: the box reads its first visible row from the
    // bar, and both links must be set before the count is.
    box->aux4 = reinterpret_cast<intptr_t>(bar);
    box->aux1 = reinterpret_cast<intptr_t>(no_drawer);
    box->value = -1;
    bar->aux4 = reinterpret_cast<intptr_t>(box);
    set_list_box_count(box, 12);
    EXPECT_EQ(box->max, 12);
    // 12 items less 5 visible rows leave 7 possible first rows beyond 0.
    EXPECT_EQ(bar->max, 7);
    set_list_box_count(box, 3);
    EXPECT_EQ(bar->max, 0) << "fewer items than rows";
    set_list_box_count(box, 12);

    // The row is (25 - 10) / 10 = 1 with the bar at 0.
    send(WM_LBUTTONDOWN, 20, 25);
    EXPECT_EQ(box->value, 1);
    EXPECT_EQ(take_presses(), std::vector<int>{66});
    send(WM_LBUTTONUP, 20, 25);
    send(WM_LBUTTONDOWN, 20, 25);
    send(WM_LBUTTONUP, 20, 25);
    EXPECT_TRUE(take_presses().empty()) << "a press on the selected item posts nothing";

    // Drag above the list while the bar shows rows from 3.
    bar->value = 3;
    gFakeNow = 9000;
    // Puts the last step 40 ms back, so one scroll step is already due when the drag begins.
    bar->last_tick = 9000 - 40;
    send(WM_LBUTTONDOWN, 20, 15);
    EXPECT_EQ(box->value, 3);
    take_presses();
    send(WM_MOUSEMOVE, 20, 5);   // row (5 - 10 + 30) / 10 = 2: above the first
    EXPECT_EQ(bar->value, 2) << "scrolled up by one row";
    EXPECT_EQ(box->value, 2);
    // With the bar now at 2 the row is (5 - 10 + 20) / 10 = 1. The selection follows at once, but
    // scrolling has to wait for the interval.
    send(WM_MOUSEMOVE, 20, 5);
    EXPECT_EQ(bar->value, 2) << "not again within 31 ms";
    EXPECT_EQ(box->value, 1) << "rows above the first visible one count on upwards";
    send(WM_LBUTTONUP, 20, 5);

    send(WM_LBUTTONDOWN, 20, 59);   // far below the last visible row
    // The bar still stands at 2, so (59 - 10 + 20) / 10 = 6, the fifth row shown.
    EXPECT_EQ(box->value, 6);
    send(WM_LBUTTONUP, 20, 59);
    box->max = 0;
    box->value = -1;
    send(WM_LBUTTONDOWN, 20, 15);
    EXPECT_EQ(box->value, -1) << "no items: clicks ignored";
    send(WM_LBUTTONUP, 20, 15);
}

}   // namespace

namespace {

TEST(ButtonPress, DrawsBothPicturesOnTheClickAreaOfTheId)
{
    install_box_script();
    std::vector<uint8_t> sheet(640 * 480, 0);
    for (int y = 0; y < 10; y++) {
        std::memset(sheet.data() + y * 640, 51, 20);        // down picture
        std::memset(sheet.data() + y * 640 + 20, 52, 20);   // up picture
    }
    SpriteDesc *table = cut_sprites(2, sheet.data(), 0, 0, 20, 10, 0);
    std::vector<uint8_t> screen(640 * 480, 0);
    uint8_t *saved = gScreenBuffer;
    gScreenBuffer = screen.data();
    gTickHook = nullptr;
    clear_mouse_click_areas();
    // Both edges belong to the area, so it is 20 by 10, exactly the size of a picture.
    add_mouse_click_area(871, 590, 439, 609, 448, 0, 0, nullptr);
    animate_button_press(0, 1, table, -1, -1, 871, -1);
    EXPECT_EQ(screen[439 * 640 + 590], 52) << "the up picture last";
    EXPECT_EQ(screen[448 * 640 + 609], 52);
    // The row just below the area stays untouched.
    EXPECT_EQ(screen[449 * 640 + 590], 0);
    std::fill(screen.begin(), screen.end(), 0);
    // Without an up picture the down picture stays on the screen, which also shows that it was
    // drawn.
    animate_button_press(0, -1, table, -1, -1, 871, -1);
    EXPECT_EQ(screen[439 * 640 + 590], 51) << "an up sprite below 0 is not drawn";
    EXPECT_EQ(gShownBoxes.size(), 0u);
    animate_button_press(0, 1, table, -1, -1, 999, -1);
    EXPECT_EQ(fatal_boxes_shown(), 1) << "no area of that id";
    clear_mouse_click_areas();
    // Put back before the local screen goes out of scope.
    gScreenBuffer = saved;
    std::free(table);
}

}   // namespace

namespace {

TEST(MouseHook, ChildPointMovesTheCursorInTopLevelCoordinates)
{
    install_box_script();
    HINSTANCE inst = GetModuleHandleA(nullptr);
    // Real windows are needed because the hook converts points between them. A popup without a
    // border has its client origin at its own corner, so the child's offset is exactly (100, 60).
    HWND top = CreateWindowA("STATIC", "top", WS_POPUP, 50, 40, 640, 480, nullptr, nullptr, inst, nullptr);
    ASSERT_NE(top, nullptr);
    HWND child = CreateWindowA("STATIC", "child", WS_CHILD | WS_VISIBLE, 100, 60, 200, 100, top,
                               nullptr, inst, nullptr);
    ASSERT_NE(child, nullptr);
    HWND saved_top = TopLevelWindow;
    TopLevelWindow = top;
    uint8_t *saved = gScreenBuffer;
    gScreenBuffer = nullptr;
    EXPECT_EQ(mouse_window_hook(child, WM_MOUSEMOVE, 0, MAKELPARAM(5, 7)), 0);
    EXPECT_EQ(gLastMouseX, 5);
    EXPECT_EQ(gLastMouseY, 7);
    // The last mouse point stays in the child's own coordinates, while the cursor position adds
    // the child's offset: 5 + 100 and 7 + 60.
    EXPECT_EQ(gMouseX, 105);
    EXPECT_EQ(gMouseY, 67);
    mouse_window_hook(top, WM_MOUSEMOVE, 0, MAKELPARAM(300, 200));
    EXPECT_EQ(gMouseX, 300);
    EXPECT_EQ(gLastMouseY, 200);
    EXPECT_EQ(mouse_window_hook(top, WM_KEYDOWN, 0, 0), 0);
    TopLevelWindow = saved_top;
    gScreenBuffer = saved;
    // The child goes first, since destroying the top window would destroy it too and leave its
    // handle stale.
    DestroyWindow(child);
    DestroyWindow(top);
}

// Board hexes 70 by 60, columns 53 apart, even columns half a hex lower.
class BoardPoints : public ::testing::Test {
protected:
    void SetUp() override
    {
        set_default_tile_geometry(1);
        HexWorldMode = 0;
        gScrollPixelX = gScrollPixelY = 0;
        gViewLeftCol = gViewTopRow = 0;
        gViewCols = 8;
        gViewRows = 6;
        for (int c = 0; c < 10; c++)
            for (int r = 0; r < 10; r++) {
                // Tiles overlap because columns are 53 apart but 70 wide. Hex (1, 0) starts at
                // (53, 0) and hex (2, 0) at (106, 30).
                world_map[c][r].scr_x = 53 * c;
                world_map[c][r].scr_y = (int16_t)(60 * r + (c % 2 == 0 ? 30 : 0));
            }
    }
    // The mode is global and would otherwise carry over into later tests.
    void TearDown() override { HexWorldMode = 1; }
};

TEST_F(BoardPoints, CornerPointGoesToTheNeighbourWithinThirtyPixels)
{
    int c = -1, r = -1;
    // The result is -1 for a hit and 0 for no hex. This point is in the boxes of both (1, 0) and
    // (2, 0), but the centre of (2, 0), at (141, 60), is 31 pixels away in x, so the point stays
    // with (1, 0).
    ASSERT_EQ(screen_to_map_hex(110, 40, &c, &r), -1);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(r, 0);
    ASSERT_EQ(screen_to_map_hex(120, 55, &c, &r), -1) << "inside the tile of (1, 0)";
    EXPECT_EQ(c, 2);
    EXPECT_EQ(r, 0) << "the centre of (2, 0) is 21 and 5 pixels away";
    EXPECT_EQ(screen_to_map_hex(-20, -20, &c, &r), 0);
    gScrollPixelX = 53;
    // 57 on the screen plus a scroll of 53 is again 110 on the map, so the answer is the same
    // column.
    ASSERT_EQ(screen_to_map_hex(110 - 53, 40, &c, &r), -1) << "map coordinates add the scroll";
    EXPECT_EQ(c, 1);
}

TEST_F(BoardPoints, HoverHintOfAMapPoint)
{
    int saved_units = NumOfUnitsOnBoard;
    // The test overwrites the first two records of the global unit table, so they are copied here
    // and put back at the end.
    BoardUnitRecord saved_records[2] = {s_unit_data[0], s_unit_data[1]};
    NumOfUnitsOnBoard = 2;
    s_unit_data[0].player = 0;
    s_unit_data[0].hexnum = 100;
    s_unit_data[1].player = 1;
    s_unit_data[1].hexnum = 300;
    // Empties the hexes around the tested points, so that a unit left there by another test cannot
    // change a hint.
    for (int c = 0; c < 5; c++) {
        world_map[c][0].num_units_stacked = 0;
        world_map[c][0].unit_num[0] = world_map[c][0].unit_num[1] = -1;
    }
    world_map[1][0].num_units_stacked = 1;
    world_map[1][0].unit_num[0] = 0;
    world_map[3][0].num_units_stacked = 1;
    world_map[3][0].unit_num[0] = 1;
    CurrentPlayer = 0;
    gEditMode = 0;
    CurrentUnit = -1;
    // The points are tile centres: (88, 30) is hex (1, 0) with the own unit, (194, 30) is (3, 0)
    // with the enemy and (141, 60) is the empty (2, 0).
    EXPECT_EQ(map_hover_hint(88, 30), 1010) << "own unit, none current";
    EXPECT_EQ(map_hover_hint(194, 30), 1016) << "a visible enemy";
    EXPECT_EQ(map_hover_hint(141, 60), 1013) << "empty";
    // A point off the map gives the same hint as an own unit when none is current.
    EXPECT_EQ(map_hover_hint(-30, -30), 1010) << "no hex";
    CurrentUnit = 0;
    EXPECT_EQ(map_hover_hint(88, 30), 1017) << "the current unit's hex";
    CurrentUnit = -1;
    NumOfUnitsOnBoard = saved_units;
    s_unit_data[0] = saved_records[0];
    s_unit_data[1] = saved_records[1];
    world_map[1][0].num_units_stacked = 0;
    world_map[3][0].num_units_stacked = 0;
}

}   // namespace
