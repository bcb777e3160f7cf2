// The board model's resupply and the rows of its rest choice window, and
// the stack offset and night rule of the board map drawing.
#include "../board/board_fixture.h"
#include "board/combat_helpers.h"
#include "board/unit_placement.h"
#include "screens/button_bars.h"
#include "screens/map_hex_services.h"
#include "screens/board_map_drawing.h"
#include "screens/rest_choice_board.h"
#include "screens/screen_windows.h"
#include "shell/board_terrain.h"
#include "shell/mouse.h"
#include "shell/phases.h"
#include "shell/sprites.h"
#include "shell/surfaces.h"

class BoardRestChoiceTest : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        gSupplyPointsBoard[0] = gSupplyPointsBoard[1] = 0;
    }
    void TearDown() override
    {
        gSupplyPointsBoard[0] = gSupplyPointsBoard[1] = 0;
        BoardTest::TearDown();
    }
    static int unit_with_supply(int side, int col, int row, int supply)
    {
        int u = add_unit(side, UNIT_TYPE_INFANTRY, col, row);
        s_unit_data[u].supply = supply;
        s_unit_data[u].full_supply = 10;
        return u;
    }
};

TEST_F(BoardRestChoiceTest, CostsFollowTheMissingSupplyOfEachCode)
{
    int u = unit_with_supply(0, 2, 2, 4);
    const double men = get_effective_men_board(u);
    // Weapon 0: full supply 10, cost factor 2.
    struct Case { int code, points; } cases[] = {{1040, 8}, {1041, 6}, {1042, 1}, {1043, 0}, {1044, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(board_resupply_cost(u, c.code), int(2 * men * c.points / 10)) << c.code;
    gSupplyPointsBoard[0] = 100000;
    int cost = apply_board_resupply(u, 1041);
    EXPECT_EQ(cost, int(2 * men * 6 / 10));
    EXPECT_EQ(gSupplyPointsBoard[0], 100000 - cost);
    EXPECT_EQ(s_unit_data[u].supply, 10);
    // Half and quarter supply never take supply away.
    apply_board_resupply(u, 1042);
    EXPECT_EQ(s_unit_data[u].supply, 10);
}

TEST_F(BoardRestChoiceTest, AWeaponWithoutAFullSupplyCostsNothing)
{
    weapon_db_info[0].full_supply = 0;
    int u = unit_with_supply(0, 2, 2, 0);
    s_unit_data[u].full_supply = 0;
    gSupplyPointsBoard[0] = 500;
    for (int code = 1040; code <= 1044; code++)
        EXPECT_EQ(board_resupply_cost(u, code), 0) << code;
    EXPECT_EQ(apply_board_resupply(u, 1040), 0);
    EXPECT_EQ(gSupplyPointsBoard[0], 500);
    EXPECT_EQ(s_unit_data[u].supply, 0);
}

TEST_F(BoardRestChoiceTest, AllUnitsMeansTheUnmovedUnitsOfTheSideToMove)
{
    int still = unit_with_supply(0, 2, 2, 4);
    int moved = unit_with_supply(0, 4, 4, 4);
    int other = unit_with_supply(1, 6, 6, 4);
    int fleeing = unit_with_supply(0, 8, 8, 4);
    s_unit_data[moved].move_left = 2;
    s_unit_data[fleeing].status |= US_FLEEING;
    gSupplyPointsBoard[0] = 100000;
    EXPECT_EQ(board_resupply_cost(-1, 1041), board_resupply_cost(still, 1041));
    apply_board_resupply(-1, 1041);
    EXPECT_EQ(s_unit_data[still].supply, 10);
    EXPECT_EQ(s_unit_data[moved].supply, 4);
    EXPECT_EQ(s_unit_data[other].supply, 4);
    EXPECT_EQ(s_unit_data[fleeing].supply, 4);
}

TEST_F(BoardRestChoiceTest, RowsDefaultToFullSupplyWhenItIsAffordable)
{
    int u = unit_with_supply(0, 2, 2, 4);
    RestChoiceRows rows;
    // Nothing in the pool: nothing can be picked but "No Supply".
    compute_rest_choice_rows_board(u, &rows);
    EXPECT_EQ(rows.chosen, 1044);
    EXPECT_EQ(rows.top, 1044);
    EXPECT_EQ(run_rest_choice_window_board(u, 128, -1), 1044);
    gSupplyPointsBoard[0] = 100000;
    compute_rest_choice_rows_board(u, &rows);
    EXPECT_EQ(rows.chosen, 1041);
    EXPECT_EQ(rows.top, 1040);
    EXPECT_TRUE(rows.enabled[0] && rows.enabled[1] && rows.enabled[2]);
    // Quarter supply costs nothing here: it shows 0 and cannot be picked.
    EXPECT_FALSE(rows.enabled[3]);
    // Only what over supply costs less than: full supply, the top row then.
    gSupplyPointsBoard[0] = board_resupply_cost(u, 1041);
    compute_rest_choice_rows_board(u, &rows);
    EXPECT_FALSE(rows.enabled[0]);
    EXPECT_EQ(rows.chosen, 1041);
    EXPECT_EQ(rows.top, 1041);
    // A given choice is applied at once.
    EXPECT_EQ(run_rest_choice_window_board(u, 128, 1041), 1041);
    EXPECT_EQ(s_unit_data[u].supply, 10);
    EXPECT_EQ(gSupplyPointsBoard[0], 0);
}

// The window's keys and its Done through the one rest choice window with the
// board's rows: the keys pass over no disabled row, and Done applies the
// choice to the unit and the pool; without a window the default is applied.
TEST_F(BoardRestChoiceTest, TheWindowPicksOnlyEnabledRowsAndDoneAppliesTheChoice)
{
    int u = unit_with_supply(0, 2, 2, 4);
    const int full = board_resupply_cost(u, 1041), half = board_resupply_cost(u, 1042);
    ASSERT_GT(half, 0);
    // Over supply beyond the pool, quarter supply costs nothing: 1041 and
    // 1042 enabled, 1041 the default.
    gSupplyPointsBoard[0] = full;
    // The battle windows' table of phase 990 wants the overview's hex size.
    const int saved_w = mini_hex_size_w, saved_h = mini_hex_size_h;
    mini_hex_size_w = mini_hex_size_h = 4;
    HWND saved_generic = hwndGeneric;
    hwndGeneric = nullptr;
    EXPECT_EQ(run_rest_choice_window_board(u, 128, -1), 1041);
    EXPECT_EQ(s_unit_data[u].supply, 10);
    EXPECT_EQ(gSupplyPointsBoard[0], 0);

    // The window as the generic window shows it in phase 990.
    s_unit_data[u].supply = 4;
    gSupplyPointsBoard[0] = full;
    static bool registered;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = rest_choice_proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "BoardRestChoiceTestWindow";
        registered = RegisterClassA(&wc) != 0;
    }
    ASSERT_TRUE(registered);
    RestChoiceRows rows;
    compute_rest_choice_rows_board(u, &rows);
    ASSERT_TRUE(rows.enabled[1] && rows.enabled[2] && !rows.enabled[0] && !rows.enabled[3]);
    hwndGeneric = nullptr;
    EXPECT_EQ(run_rest_choice_window_board(u, 128, -1), 1041);   // sets the window up
    s_unit_data[u].supply = 4;
    gSupplyPointsBoard[0] = full;
    HWND w = CreateWindowExA(0, "BoardRestChoiceTestWindow", "", WS_POPUP, 0, 0, 260, 163, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, w);
    // No screen buffer: the window draws nothing (this board has no pictures).
    uint8_t *saved_screen = gScreenBuffer;
    gScreenBuffer = nullptr;
    auto key = [&](WPARAM k) { SendMessageA(w, WM_KEYDOWN, k, 0); };
    key(VK_UP);     // over supply is disabled
    key(VK_DOWN);   // half supply
    key(VK_DOWN);   // quarter supply is disabled
    EXPECT_EQ(s_unit_data[u].supply, 4) << "nothing applied before Done";
    key(VK_RETURN);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(s_unit_data[u].supply, 5) << "half supply of 10";
    EXPECT_EQ(gSupplyPointsBoard[0], full - half);
    gScreenBuffer = saved_screen;
    hwndGeneric = saved_generic;
    mini_hex_size_w = saved_w;
    mini_hex_size_h = saved_h;
}

TEST_F(BoardRestChoiceTest, AStackedGunIsDrawnInTheLowerHalfOfItsHex)
{
    int gun = add_unit(0, UNIT_TYPE_ARTILLERY, 3, 3);
    int x = 10, y = 20;
    unit_stack_draw_offset_board(gun, &x, &y);
    EXPECT_EQ(y, 20);
    int foot = add_unit(0, UNIT_TYPE_INFANTRY, 3, 3);
    unit_stack_draw_offset_board(gun, &x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 50);
    y = 20;
    unit_stack_draw_offset_board(foot, &x, &y);
    EXPECT_EQ(y, 20);
}

// The night rule of the unit drawing, with a cursor sheet whose side 1
// silhouette cell is filled with one colour.
TEST_F(BoardRestChoiceTest, AtNightALoneEnemyShowsOnlyAsItsSilhouette)
{
    static uint8_t sheet[640 * 480], screen[640 * 480];
    uint8_t *saved_sheet = gCursorSheet, *saved_screen = gScreenBuffer;
    const ClipRect saved_clip = gMapClipRect;
    for (int y = 49; y < 101; y++)
        for (int x = 577; x < 640; x++)
            sheet[y * 640 + x] = 77;
    gCursorSheet = sheet;
    gScreenBuffer = screen;
    gMapClipRect = {0, 0, 639, 479};
    gScrollPixelX = gScrollPixelY = 0;
    cut_board_map_sprites();
    gTimeOfDayTable[TimeOfDaySlot].kind = TIME_KIND_NIGHT;
    GameOptions.FOW = 0;
    int own = add_unit(0, UNIT_TYPE_INFANTRY, 1, 1);
    int enemy = add_unit(1, UNIT_TYPE_INFANTRY, 4, 4);
    CurrentUnit = own;
    int x, y, hx, hy;
    hex_to_screen_pos(4, 4, &hx, &hy);
    auto drawn = [&] {
        std::memset(screen, 0, sizeof screen);
        draw_unit_in_hex_board(enemy, screen, &x, &y, 4, 4, 1);
        return screen[(hy + 20) * 640 + hx + 20] == 77;
    };
    EXPECT_TRUE(drawn());
    // Picked as the target it shows its own picture.
    EnemyUnit = enemy;
    EXPECT_FALSE(drawn());
    EnemyUnit = -1;
    // With a second unit in its hex it shows its picture too.
    add_unit(1, UNIT_TYPE_ARTILLERY, 4, 4);
    EXPECT_FALSE(drawn());
    gTimeOfDayTable[TimeOfDaySlot].kind = TIME_KIND_DAY;
    gCursorSheet = saved_sheet;
    gScreenBuffer = saved_screen;
    gMapClipRect = saved_clip;
    cut_board_map_sprites();
}
