// The screens' control lists and sprite tables, built from constant
// descriptor tables of 32-bit words (one row a control or sprite). Each
// builder puts its new records in front of the list and returns the head.
#pragma once
#include <cstdint>

#include "shell/ui_controls.h"

struct SpriteDesc;

// Words per descriptor row.
constexpr int SPRITE_RECT_WORDS = 5;      // x, y, w, h, transparent
constexpr int PUSH_BUTTON_WORDS = 10;     // id, x, y, w, h, toggle, picture, command, caption, mode
constexpr int PICTURE_BUTTON_WORDS = 8;   // id, x, y, w, h, toggle, picture, command
constexpr int LIST_BOX_WORDS = 8;         // id, x, y, w, h, command, scroll bar x, item drawer
constexpr int SCROLL_BAR_WORDS = 5;       // id, x, y, w, h
constexpr int HOT_SPOT_WORDS = 4;         // id, colour, command, hint

// Appends count cells to the table (count is also its capacity) and points
// every cell into the sheet. Returns the number of cells defined.
int define_sprites_from_rects(SpriteDesc *table, const int32_t *rows, uint8_t *sheet, int count);

// The common part: links record in front of next and sets type, id, the
// rectangle, enabled 1 and the background.
void init_ui_control(UiControl *record, UiControl *next, int type, int id, int x, int y, int w,
                     int h, uint8_t *background);

UiControl *add_push_buttons(UiControl *list, const int32_t *rows, uint8_t *background,
                            SpriteDesc *sprites, int count);
UiControl *add_picture_buttons(UiControl *list, const int32_t *rows, uint8_t *background,
                               SpriteDesc *sprites, int count);
UiControl *add_repeat_buttons(UiControl *list, const int32_t *rows, uint8_t *background,
                              SpriteDesc *sprites, int count);
// Each list box gets its scroll bar just ahead of it. The row's last word
// is the item drawer's address, or, when drawers is given, an index into it.
UiControl *add_list_boxes(UiControl *list, const int32_t *rows, uint8_t *background,
                          SpriteDesc *bar_sprites, int count, const ListItemDrawer *drawers = nullptr);
// The word of a drawer for a row.
inline int32_t list_drawer_word(ListItemDrawer drawer)
{
    static_assert(sizeof(ListItemDrawer) == sizeof(int32_t), "a drawer fits a table word");
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(drawer));
}
// A list row's text two pixels in from its corner, in the font the list
// gives; the selected row (filled black by the list) in white, since the
// list font's own glyphs are black.
void draw_list_row_text(const UiControl *list, const ClipRect *row, const FontRecord *font, int item,
                        const char *text);
// The inclusive rectangle of the back buffer to the window.
inline void blit_screen_area(int left, int top, int right, int bottom)
{
    RECT r = {left, top, right, bottom};
    blit_rect_to_window(&r);
}
UiControl *add_scroll_bars(UiControl *list, const int32_t *rows, uint8_t *background,
                           SpriteDesc *sprites, int count);
UiControl *add_hot_spots(UiControl *list, const int32_t *rows, uint8_t *colour_map, int count,
                         int hover_shape, int rest_shape);

// Start-up sprite tables cut from the cursor sheet "mouse01.lbm".
constexpr int MAX_BUTTON_SPRITES = 10;
constexpr int MAX_PANEL_SPRITES = 10;
constexpr int MAX_IN_GAME_BUTTONS = 51;
constexpr int NUM_IN_GAME_BUTTONS = 45;
extern SpriteDesc gButtonSprites[MAX_BUTTON_SPRITES];
extern SpriteDesc gPanelSprites[MAX_PANEL_SPRITES];
extern SpriteDesc gInGameButtonSprites[MAX_IN_GAME_BUTTONS];
extern int gNumButtonSprites;
extern int gNumPanelSprites;
extern int gNumInGameButtons;
void load_button_sprites();
void load_panel_sprites();
void load_in_game_button_sprites();
