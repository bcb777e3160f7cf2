// The control-list builders and the start-up sprite tables.
#include "screen_fixture.h"

#include "screens/screen_controls.h"
#include "shell/sprites.h"

// Builds control lists from tables of 32-bit words and checks which word ends up in which field of
// UiControl, then checks sprite tables cut from the game's real cursor sheet. A builder takes the
// list so far and returns its new head, so the returned pointer must be kept and the last row is
// met first. Links to sprites, drawers and partner controls are kept as addresses in the aux
// fields, hence the casts to intptr_t.
class ScreenControls : public ScreenTest {};

TEST_F(ScreenControls, BuildersPutLaterRowsFirstAndFillTheirWords)
{
    static SpriteDesc sprites[16];
    static uint8_t sheet[SCREEN_BYTES];
    static const int32_t rects[2][SPRITE_RECT_WORDS] = {{0, 0, 10, 10, 0}, {10, 0, 10, 10, 1}};
    EXPECT_EQ(2, define_sprites_from_rects(sprites, &rects[0][0], sheet, 2));
    // A sprite does not copy its pixels but points into the sheet at y * 640 + x, here 0 * 640 +
    // 10, so the sheet must outlive it.
    EXPECT_EQ(sheet + 10, sprites[1].pixels);
    EXPECT_EQ(2, sprites[0].count);

    static const int32_t push[2][PUSH_BUTTON_WORDS] = {{7, 1, 2, 30, 20, 1, 0, 44, 408, 1},
                                                       {8, 5, 6, 31, 21, 0, 1, 45, 409, 2}};
    UiControl *list = add_push_buttons(nullptr, &push[0][0], sheet, sprites, 2);
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(8, list->id);            // the later row is in front
    EXPECT_EQ(7, list->next->id);
    UiControl *first = list->next;
    EXPECT_EQ(UI_PUSH_BUTTON, first->type);
    EXPECT_EQ(1, first->x);
    EXPECT_EQ(2, first->y);
    EXPECT_EQ(30, first->w);
    EXPECT_EQ(20, first->h);
    EXPECT_EQ(1, first->enabled);
    EXPECT_EQ(3, first->max);
    EXPECT_EQ(1, first->aux1);          // toggle
    EXPECT_EQ(44, first->aux2);         // command
    EXPECT_EQ(reinterpret_cast<intptr_t>(sprites), first->aux3);
    EXPECT_EQ(408, first->aux4);
    EXPECT_EQ(1, first->aux5);
    // Word 6 of a row is an index into the sprites: 0 gave control 7 the address of the first
    // sprite, 1 gives control 8 that of the second.
    EXPECT_EQ(reinterpret_cast<intptr_t>(sprites + 1), list->aux3);
    EXPECT_EQ(sheet, list->background);

    // A table of count 0 leaves the list as it is.
    EXPECT_EQ(list, add_push_buttons(list, &push[0][0], sheet, sprites, 0));
    // With a count of 0 no row is read, so the table pointer may even be null.
    EXPECT_EQ(list, add_hot_spots(list, nullptr, sheet, 0, 1, 2));

    static const int32_t shaped[1][PICTURE_BUTTON_WORDS] = {{9, 70, 22, 82, 64, 0, 1, 5}};
    list = add_picture_buttons(list, &shaped[0][0], sheet, sprites, 1);
    EXPECT_EQ(UI_SHAPED_BUTTON, list->type);
    EXPECT_EQ(5, list->aux2);
    // Repeat buttons take the same row layout as push buttons, so the push table serves again; the
    // count of 1 takes just its first row.
    list = add_repeat_buttons(list, &push[0][0], sheet, sprites, 1);
    EXPECT_EQ(UI_REPEAT_BUTTON, list->type);

    static const int32_t hot[1][HOT_SPOT_WORDS] = {{11, 77, 3, 441}};
    list = add_hot_spots(list, &hot[0][0], sheet, 1, 6, 5);
    EXPECT_EQ(UI_HOT_SPOT, list->type);
    // A hot spot row has no rectangle: its four words are the id, then 77 for aux3, the command 3
    // and 441 for aux5. The two cursor shapes come from the arguments, for all rows of the call
    // alike.
    EXPECT_EQ(0, list->w);
    EXPECT_EQ(77, list->aux3);
    EXPECT_EQ(3, list->aux2);
    EXPECT_EQ(441, list->aux5);
    EXPECT_EQ(6, list->hover_shape);
    EXPECT_EQ(5, list->normal_shape);

    // Searching finds the control built later.
    static const int32_t again[1][PUSH_BUTTON_WORDS] = {{7, 100, 100, 10, 10, 0, 0, 99, 0, 0}};
    // Two controls now have the id 7. The search starts at the head, where new controls are put,
    // so it meets command 99 before 44.
    list = add_push_buttons(list, &again[0][0], sheet, sprites, 1);
    EXPECT_EQ(99, find_ui_control(list, 7)->aux2);
    // The free function returns null, so a caller can clear its list head with the result.
    EXPECT_EQ(nullptr, free_ui_controls(list));
}

// Stands in as a drawer whose address can be compared; these tests paint no list.
static void no_drawer(UiControl *, const ClipRect *, FontRecord *, int) {}

TEST_F(ScreenControls, ListBoxesComeWithALinkedScrollBar)
{
    static const ListItemDrawer drawers[1] = {no_drawer};
    int row = get_font_height(button_font) + 2;
    // A row gives id, x, y, width and height of the box, a value for aux2, the x of the scroll bar
    // and the index of the drawer in drawers.
    static const int32_t rows[2][LIST_BOX_WORDS] = {{1, 21, 129, 184, 110, 10, 216, 0},
                                                    {2, 30, 40, 100, 15, 11, 140, 0}};
    UiControl *list = add_list_boxes(nullptr, &rows[0][0], nullptr, nullptr, 2, drawers);
    // Order: bar 2, box 2, bar 1, box 1.
    UiControl *bar2 = list, *box2 = list->next, *bar1 = box2->next, *box1 = bar1->next;
    ASSERT_NE(nullptr, box1);
    EXPECT_EQ(nullptr, box1->next);
    EXPECT_EQ(UI_SCROLL_BAR, bar1->type);
    EXPECT_EQ(UI_LIST_BOX, box1->type);
    EXPECT_EQ(-1, box1->value);
    EXPECT_EQ(10, box1->aux2);
    EXPECT_EQ(row, box1->aux3);
    EXPECT_EQ(reinterpret_cast<intptr_t>(no_drawer), box1->aux1);
    // The bar has no id of its own, so a search by id finds the box; box and bar reach each other
    // through aux4.
    EXPECT_EQ(0, bar1->id);
    EXPECT_EQ(216, bar1->x);
    EXPECT_EQ(129, bar1->y);
    EXPECT_EQ(11, bar1->w);
    EXPECT_EQ(110, bar1->h);
    EXPECT_EQ(reinterpret_cast<intptr_t>(bar1), box1->aux4);
    EXPECT_EQ(reinterpret_cast<intptr_t>(box1), bar1->aux4);
    // A page is one row less than fits, so one row stays in view. With rows of 16 pixels, 110 / 16
    // = 6 gives 5; the second box, 15 high, would give -1 and is raised to 1.
    EXPECT_EQ(110 / row - 1, bar1->aux2);
    // A list less than two rows high still pages by one row.
    EXPECT_EQ(1, bar2->aux2);
    EXPECT_EQ(reinterpret_cast<intptr_t>(bar2), box2->aux4);
    free_ui_controls(list);

    // The drawer's address in the row itself.
    const int32_t direct[1][LIST_BOX_WORDS] = {{5, 0, 0, 50, 50, 12, 60, list_drawer_word(no_drawer)}};
    // Without a drawer table the last word carries the drawer itself, as encoded by
    // list_drawer_word(). The bar is in front, so the box is list->next.
    list = add_list_boxes(nullptr, &direct[0][0], nullptr, nullptr, 1);
    EXPECT_EQ(reinterpret_cast<intptr_t>(no_drawer), list->next->aux1);
    free_ui_controls(list);
}

TEST_F(ScreenControls, StartUpTablesAreCutFromTheCursorSheet)
{
    // The cursor sheet comes from load_mouse_cursors() in the fixture, which must have run before
    // the sprites are cut.
    load_button_sprites();
    load_panel_sprites();
    load_in_game_button_sprites();
    ASSERT_NE(nullptr, gCursorSheet);
    EXPECT_EQ(9, gNumButtonSprites);
    EXPECT_EQ(9, gNumPanelSprites);
    EXPECT_EQ(NUM_IN_GAME_BUTTONS, gNumInGameButtons);
    // Entry 8 is the last of nine, so a row missing or out of place in the table shows here.
    EXPECT_EQ(160, gButtonSprites[8].x);
    EXPECT_EQ(168, gButtonSprites[8].y);
    EXPECT_EQ(20, gButtonSprites[8].w);
    EXPECT_EQ(22, gButtonSprites[8].h);
    EXPECT_EQ(256, gPanelSprites[8].x);
    EXPECT_EQ(136, gPanelSprites[8].y);
    // The offset is 136 * 640 + 256 = 87296 bytes into the sheet.
    EXPECT_EQ(gCursorSheet + 136 * 640 + 256, gPanelSprites[8].pixels);
    EXPECT_EQ(89, gInGameButtonSprites[44].x);
    EXPECT_EQ(205, gInGameButtonSprites[44].y);
    EXPECT_EQ(34, gInGameButtonSprites[44].w);
    EXPECT_EQ(0, fatal_boxes_shown());
}
