// Control-list builders and the start-up sprite tables of the screens.
#include "screens/screen_controls.h"

#include <cstdlib>

#include "shell/errors.h"
#include "shell/fonts.h"
#include "shell/mouse.h"
#include "shell/sprites.h"
#include "shell/surfaces.h"

// Turns constant tables of 32-bit words into linked control records and sprite tables. The control
// builders share one pattern: allocate a zeroed record, let init_ui_control fill the common fields
// and link it ahead of the current head, then set the aux fields that the control type needs. The
// returned head must replace the caller's list, and the last row of a table ends up first. The
// sprite loaders define cells first and then relocate them into a sheet; the start-up ones need
// gCursorSheet to be loaded beforehand.
SpriteDesc gButtonSprites[MAX_BUTTON_SPRITES];
SpriteDesc gPanelSprites[MAX_PANEL_SPRITES];
SpriteDesc gInGameButtonSprites[MAX_IN_GAME_BUTTONS];
int gNumButtonSprites;
int gNumPanelSprites;
int gNumInGameButtons;

// The row count doubles as the capacity given to define_sprite, so the table must have room for
// count entries. Relocation comes last because it covers the cells counted so far, and it is
// skipped when there are none.
int define_sprites_from_rects(SpriteDesc *table, const int32_t *rows, uint8_t *sheet, int count)
{
    int counter = 0;
    for (int i = 0; i < count; i++) {
        const int32_t *r = rows + i * SPRITE_RECT_WORDS;
        define_sprite(table, &counter, r[0], r[1], r[2], r[3], r[4], count);
    }
    if (counter > 0)
        relocate_sprites(counter, table, sheet);
    return counter;
}

// Wipes the whole record before filling it, so type-specific fields such as max, value and the aux
// words must be set after this call, or they are lost.
void init_ui_control(UiControl *record, UiControl *next, int type, int id, int x, int y, int w,
                     int h, uint8_t *background)
{
    *record = UiControl{};
    record->next = next;
    record->type = type;
    record->id = id;
    record->x = x;
    record->y = y;
    record->w = w;
    record->h = h;
    record->enabled = 1;
    record->background = background;
}

// The null return matters only if fatal_error comes back; the builders then stop and return the
// list built so far, which is still well linked.
static UiControl *new_control()
{
    UiControl *c = static_cast<UiControl *>(calloc(1, sizeof(UiControl)));
    if (!c)
        fatal_error(-2, "Unable to allocate a screen control", __FILE_NAME__, __LINE__);
    return c;
}

static UiControl *add_buttons(UiControl *list, const int32_t *rows, uint8_t *background,
                              SpriteDesc *sprites, int count, int type, int words)
{
    for (int i = 0; i < count; i++) {
        const int32_t *r = rows + i * words;
        UiControl *c = new_control();
        if (!c)
            return list;
        init_ui_control(c, list, type, r[0], r[1], r[2], r[3], r[4], background);
        c->max = 3;
        c->aux1 = r[5];
        // The picture word is an index into sprites, stored as the address of that entry, so the
        // sprite table must outlive the control. Without a table the field stays 0.
        c->aux3 = sprites ? reinterpret_cast<intptr_t>(sprites + r[6]) : 0;
        c->aux2 = r[7];
        // Picture-button rows have only 8 words; reading r[8] there would run into the next row,
        // or past the table on the last one.
        if (words == PUSH_BUTTON_WORDS) {
            c->aux4 = r[8];
            c->aux5 = r[9];
        }
        list = c;
    }
    return list;
}

UiControl *add_push_buttons(UiControl *list, const int32_t *rows, uint8_t *background,
                            SpriteDesc *sprites, int count)
{
    return add_buttons(list, rows, background, sprites, count, UI_PUSH_BUTTON, PUSH_BUTTON_WORDS);
}

UiControl *add_picture_buttons(UiControl *list, const int32_t *rows, uint8_t *background,
                               SpriteDesc *sprites, int count)
{
    return add_buttons(list, rows, background, sprites, count, UI_SHAPED_BUTTON,
                       PICTURE_BUTTON_WORDS);
}

UiControl *add_repeat_buttons(UiControl *list, const int32_t *rows, uint8_t *background,
                              SpriteDesc *sprites, int count)
{
    return add_buttons(list, rows, background, sprites, count, UI_REPEAT_BUTTON,
                       PUSH_BUTTON_WORDS);
}

UiControl *add_scroll_bars(UiControl *list, const int32_t *rows, uint8_t *background,
                           SpriteDesc *sprites, int count)
{
    for (int i = 0; i < count; i++) {
        const int32_t *r = rows + i * SCROLL_BAR_WORDS;
        UiControl *c = new_control();
        if (!c)
            return list;
        init_ui_control(c, list, UI_SCROLL_BAR, r[0], r[1], r[2], r[3], r[4], background);
        c->aux1 = reinterpret_cast<intptr_t>(sprites);
        list = c;
    }
    return list;
}

UiControl *add_list_boxes(UiControl *list, const int32_t *rows, uint8_t *background,
                          SpriteDesc *bar_sprites, int count, const ListItemDrawer *drawers)
{
    // Two pixels are added to the font height for each row. A height of zero or less would give a
    // sum below 3, so 11 is used instead, which also keeps the division for the page size valid.
    int row_h = get_font_height(button_font) + 2;
    if (row_h < 3)
        row_h = 11;
    for (int i = 0; i < count; i++) {
        const int32_t *r = rows + i * LIST_BOX_WORDS;
        UiControl *box = new_control();
        if (!box)
            return list;
        init_ui_control(box, list, UI_LIST_BOX, r[0], r[1], r[2], r[3], r[4], background);
        // Starts with no selection: item numbers from 0 up cannot match -1 in draw_list_row_text.
        box->value = -1;
        box->aux2 = r[5];
        box->aux1 = drawers ? reinterpret_cast<intptr_t>(drawers[r[7]]) : static_cast<intptr_t>(r[7]);
        box->aux3 = row_h;
        // The bar takes its x from the list's row and shares the list's top and height; it is 11
        // wide and has id 0, so it cannot be told from other bars by id.
        int32_t bar_row[SCROLL_BAR_WORDS] = {0, r[6], r[2], 11, r[4]};
        UiControl *bar = add_scroll_bars(box, bar_row, background, bar_sprites, 1);
        // An unchanged head means that no bar was made; the box is then returned without one, its
        // aux4 still 0.
        if (bar == box)
            return box;
        // A page is one row less than the full rows that fit, and at least 1. With row height 11,
        // a box 100 high gives 100 / 11 - 1 = 8, and one 15 high gives 0, raised to 1.
        int page = r[4] / row_h - 1;
        bar->aux2 = page < 1 ? 1 : page;
        // Box and bar point at each other, so neither record may be freed while the other is still
        // in use.
        bar->aux4 = reinterpret_cast<intptr_t>(box);
        box->aux4 = reinterpret_cast<intptr_t>(bar);
        list = bar;
    }
    return list;
}

UiControl *add_hot_spots(UiControl *list, const int32_t *rows, uint8_t *colour_map, int count,
                         int hover_shape, int rest_shape)
{
    for (int i = 0; i < count; i++) {
        const int32_t *r = rows + i * HOT_SPOT_WORDS;
        UiControl *c = new_control();
        if (!c)
            return list;
        // A hot spot has no rectangle of its own; it carries the colour map in the background
        // field and its colour in aux3.
        init_ui_control(c, list, UI_HOT_SPOT, r[0], 0, 0, 0, 0, colour_map);
        c->aux3 = r[1];
        c->aux2 = r[2];
        c->aux5 = r[3];
        c->hover_shape = hover_shape;
        c->normal_shape = rest_shape;
        list = c;
    }
    return list;
}

void draw_list_row_text(const UiControl *list, const ClipRect *row, const FontRecord *font, int item,
                        const char *text)
{
    if (!gScreenBuffer || !text)
        return;
    constexpr int SELECTED_TEXT_COLOUR = 255;   // the fixed white
    // A null list draws every row in the plain style, as no row can then count as selected.
    if (list && item == list->value)
        draw_text_colored(SELECTED_TEXT_COLOUR, text, font, gScreenBuffer, row->left + 2, row->top + 2, row, 0);
    else
        draw_text(text, font, gScreenBuffer, row->left + 2, row->top + 2, row, 0);
}

// ---- Start-up tables ----------------------------------------------------

static const int32_t kInGameButtonRects[NUM_IN_GAME_BUTTONS][SPRITE_RECT_WORDS] = {
    {302, 1, 27, 35, 1},   {329, 1, 27, 35, 1},   {356, 1, 27, 35, 1},   {383, 1, 27, 35, 1},
    {302, 37, 35, 18, 1},  {337, 37, 35, 18, 1},
    {97, 61, 36, 19, 1},   {133, 61, 36, 19, 1},  {169, 61, 36, 19, 1},  {205, 61, 36, 19, 1},
    {241, 61, 36, 19, 1},  {277, 61, 36, 19, 1},  {97, 82, 36, 19, 1},   {133, 82, 36, 19, 1},
    {169, 82, 36, 19, 1},  {205, 82, 36, 19, 1},  {241, 82, 36, 19, 1},  {277, 82, 36, 19, 1},
    {370, 137, 35, 18, 1}, {405, 137, 35, 18, 1},
    {81, 352, 35, 22, 1},  {116, 352, 35, 22, 1}, {151, 352, 35, 22, 1}, {186, 352, 35, 22, 1},
    {491, 30, 35, 18, 1},  {491, 8, 35, 18, 1},
    {296, 352, 23, 36, 1}, {319, 352, 23, 36, 1}, {342, 352, 23, 36, 1}, {365, 352, 23, 36, 1},
    {389, 352, 36, 23, 1}, {425, 352, 36, 23, 1}, {461, 352, 36, 23, 1}, {497, 352, 36, 23, 1},
    {200, 236, 34, 19, 1}, {235, 236, 34, 19, 1}, {235, 257, 34, 19, 1}, {271, 236, 34, 19, 1},
    {271, 257, 34, 19, 1}, {273, 283, 34, 19, 1}, {237, 283, 34, 19, 1}, {201, 283, 34, 19, 1},
    {17, 205, 34, 19, 1},  {53, 205, 34, 19, 1},  {89, 205, 34, 19, 1},
};

// n equal cells of w by h at (step * i, y), i = 0 .. n - 1.
static int cut_row_of_cells(SpriteDesc *table, int capacity, int n, int step, int y, int w, int h)
{
    // Without the sheet the result is 0, so the callers store a count of zero rather than cells
    // with no picture behind them.
    uint8_t *sheet = gCursorSheet;
    if (!sheet)
        return 0;
    int counter = 0;
    for (int i = 0; i < n; i++)
        define_sprite(table, &counter, step * i, y, w, h, 0, capacity);
    relocate_sprites(counter, table, sheet);
    return counter;
}

void load_button_sprites()
{
    // Nine cells 20 wide, side by side: x runs from 0 to 160 at y 168.
    gNumButtonSprites = cut_row_of_cells(gButtonSprites, MAX_BUTTON_SPRITES, 9, 20, 168, 20, 22);
}

void load_panel_sprites()
{
    gNumPanelSprites = cut_row_of_cells(gPanelSprites, MAX_PANEL_SPRITES, 9, 32, 136, 32, 32);
}

void load_in_game_button_sprites()
{
    // Unlike the two loaders above, a missing sheet leaves the table and its count as they were.
    uint8_t *sheet = gCursorSheet;
    if (!sheet)
        return;
    // Counting from 0 makes a repeated load overwrite the table instead of adding to it. Cells go
    // in row order, so moving a row of kInGameButtonRects changes the index of its sprite.
    int counter = 0;
    for (const auto &r : kInGameButtonRects)
        define_sprite(gInGameButtonSprites, &counter, r[0], r[1], r[2], r[3], r[4], MAX_IN_GAME_BUTTONS);
    relocate_sprites(counter, gInGameButtonSprites, sheet);
    gNumInGameButtons = counter;
}
