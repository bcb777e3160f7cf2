// The board map: one hex (terrain, modifier, casualty marks, grey-out,
// grid), the units with their commander flags and status bars, the markers
// of the selection and the redraw of one hex. The unit bodies and casualty
// marks are the unit pictures of the map (full size), chosen by the board's
// icon number.
#include "screens/board_map_drawing.h"

#include "board/board_tables.h"
#include "board/moveable_units.h"
#include "modem/modem_game.h"
#include "screens/map_drawing.h"
#include "screens/map_hex_services.h"
#include "shell/blits.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/game_type.h"
#include "shell/mouse.h"
#include "shell/hex_terrain_graphics.h"
#include "shell/screen_buffers.h"
#include "shell/sprites.h"
#include "shell/surfaces.h"
#include "shell/unit_sprites.h"

// Small parts of mouse01.lbm: 0-1 night silhouettes, 2-3 small flags, 4-5
// large flags, 6-7 status bars.
static SpriteDesc gBoardMapParts[8];
// Stays 0 until cut_board_map_sprites has run, and goes back to 0 when relocation fails. put_part
// draws nothing for a part number at or above it, so the map can be drawn without these parts.
static int gNumBoardMapParts;
// Each value is the part of side 0, and adding the side (0 or 1) gives that side's part.
// BP_LARGE_FLAG + 1 is part 5, for example, the large flag of side 1.
enum { BP_NIGHT = 0, BP_SMALL_FLAG = 2, BP_LARGE_FLAG = 4, BP_STATUS_BAR = 6 };

// The order of the define_sprite calls sets the part numbers, so it must match the BP_ values,
// with side 0 before side 1 in each pair. Starting from a count of 0 lets the parts be cut again
// without running past the eight entries.
void cut_board_map_sprites()
{
    gNumBoardMapParts = 0;
    SpriteDesc *t = gBoardMapParts;
    int *n = &gNumBoardMapParts;
    define_sprite(t, n, 198, 0, 64, 52, 1, 8);
    // The side 1 silhouette starts 64 pixels before the sheet's edge less
    // one: its last column would lie outside the sheet.
    define_sprite(t, n, 577, 49, 63, 52, 1, 8);
    define_sprite(t, n, 76, 60, 10, 11, 1, 8);
    define_sprite(t, n, 86, 60, 10, 11, 1, 8);
    define_sprite(t, n, 76, 0, 59, 60, 1, 8);
    define_sprite(t, n, 135, 0, 59, 60, 1, 8);
    define_sprite(t, n, 314, 61, 19, 6, 1, 8);
    define_sprite(t, n, 314, 68, 19, 6, 1, 8);
    if (relocate_sprites(gNumBoardMapParts, gBoardMapParts, gCursorSheet) != 0)
        gNumBoardMapParts = 0;
}

// The count, the pixels and the buffer are tested here, so callers can ask for a part without
// knowing whether the sheet was cut.
static void put_part(int part, uint8_t *buffer, int x, int y)
{
    if (part < gNumBoardMapParts && gBoardMapParts[part].pixels && buffer)
        PutSprite(part, gBoardMapParts, buffer, x, y, &gMapClipRect, __FILE_NAME__, __LINE__);
}

// The sprite goes one pixel above the given position, so callers pass the plain hex position and
// must not correct it themselves. A negative gHexOutlineSprite means no outline is drawn.
static void outline(uint8_t *buffer, int x, int y, int colour)
{
    if (gHexOutlineSprite < 0 || !gMapOverlaySprites[gHexOutlineSprite].pixels || !buffer)
        return;
    PutSpriteColor(gHexOutlineSprite, gMapOverlaySprites, colour, buffer, x, y - 1, &gMapClipRect);
}

static void grey(uint8_t *buffer, int x, int y)
{
    if (gNumMapOverlaySprites > 0 && gMapOverlaySprites[0].pixels && buffer)
        PutSprite(0, gMapOverlaySprites, buffer, x, y, &gMapClipRect, __FILE_NAME__, __LINE__);
}

static int is_unit(int unit)
{
    return unit >= 0 && unit < NumOfUnitsOnBoard;
}

// Besides telling whether the unit stands on the map, this range-checks arrx and arry, so a caller
// may form a hex from them afterwards. It indexes s_unit_data without a check, so the number must
// have passed is_unit or come from a loop over the units.
static int on_board(int unit)
{
    const BoardUnitRecord &u = s_unit_data[unit];
    return u.arrival_turn == -1 && u.move_allowance >= 0 && u.arrx >= 0 && u.arrx < BOARD_COLS && u.arry >= 0 &&
           u.arry < BOARD_ROWS;
}

// Picture number of the map's unit pictures for a board unit type.
static int picture_of_type(int type)
{
    switch (type) {
    case UNIT_TYPE_CAVALRY: return 4;
    case UNIT_TYPE_ARTILLERY: return 5;
    case UNIT_TYPE_SPECIALIST: return 2;
    default: return 0;
    }
}

// ---- One hex --------------------------------------------------------------------

static void draw_terrain(const BoardHexCell &cell, uint8_t *buffer, int x, int y, int allow_minus_one)
{
    int t = cell.tile;
    // A cell with tile -1 is drawn as tile 0 by the full map draw, which passes 1.
    // redraw_hex_board passes 0, and such a cell then gets no base tile.
    if (t == -1 && allow_minus_one)
        t = 0;
    if (t >= 0) {
        int page = t / BOARD_HEX_SPRITES_PER_PAGE;
        if (page < NUM_BOARD_HEX_PAGES && gBoardHexSprites[page])
            PutSprite(t % BOARD_HEX_SPRITES_PER_PAGE, gBoardHexSprites[page], buffer, x, y, &gMapClipRect,
                      __FILE_NAME__, __LINE__);
    }
    // terrain_mod counts from 1, with 0 for no modifier, hence the m - 1 as sprite index. It is
    // drawn after the tile so that it lies on top.
    int m = cell.terrain_mod;
    if (m > 0 && m <= NUM_TERRAIN_MOD_SPRITES && gTerrainModSprites)
        PutSprite(m - 1, gTerrainModSprites, buffer, x, y, &gMapClipRect, __FILE_NAME__, __LINE__);
}

// The casualty mark of the lowest set bit: side 0 bits 16-19, side 1
// bits 20-23, one bit a unit type.
static void draw_casualty_marks(const BoardHexCell &cell, uint8_t *buffer, int x, int y)
{
    // A hex that holds units shows no mark.
    if (cell.num_units_stacked > 0)
        return;
    // Example: marks 0x220000 have bits 17 and 21 set. The loop stops at 17, which is side 0 and
    // type (17 - 16) % 4 = 1, and bit 21 is not drawn.
    for (int bit = 16; bit < 24; bit++) {
        if (!(cell.casualty_marks & (1u << bit)))
            continue;
        int side = bit < 20 ? 0 : 1;
        const BufferedSprite *s = unit_sprite_for(picture_of_type((bit - 16) % 4), side, 0, 0, 3, 0);
        if (s && s->pixels) {
            ClipRect clip = map_view_exclusive_clip();
            put_buffered_sprite(0, s, buffer, x, y, 640, &clip);
        }
        // The return stands outside the picture test, so a missing picture does not let the next
        // mark take its place.
        return;
    }
}

// Picks the mark as draw_casualty_marks does, but takes a hex number and leaves out the stack
// test, so the mark is drawn even where units stand.
void draw_board_hex_side_marks(int hex, uint8_t *dest, int x, int y)
{
    // A hex number is column * 100 + row, so 1207 is column 12, row 7. For -1 the division gives
    // column 0 and remainder -1, and the r < 0 test rejects it.
    int c = hex / 100, r = hex % 100;
    if (!dest || c < 0 || r < 0 || c >= BOARD_COLS || r >= BOARD_ROWS)
        return;
    const uint32_t marks = world_map[c][r].casualty_marks;
    for (int bit = 16; bit < 24; bit++) {
        if (!(marks & (1u << bit)))
            continue;
        const BufferedSprite *s = unit_sprite_for(picture_of_type((bit - 16) % 4), bit < 20 ? 0 : 1, 0, 0, 3, 0);
        if (s && s->pixels) {
            ClipRect clip = map_view_exclusive_clip();
            put_buffered_sprite(0, s, dest, x, y, 640, &clip);
        }
        return;
    }
}

static int current_unit_unseen()
{
    return is_unit(CurrentUnit) && !unit_is_visible_board(CurrentUnit);
}

void draw_hex_overlays_board(int, uint8_t *buffer, int, int, int x, int y)
{
    if (GameOptions.grid)
        outline(buffer, x, y, 118);
}

// The screen position is stored before the range test, so the caller gets it even for a hex off
// the map, where nothing is drawn. The result stays in the buffer, and copying it to the window is
// left to the caller.
void draw_map_hex_board(int column, int row, int *x, int *y, uint8_t *buffer)
{
    hex_to_screen_pos(column, row, x, y);
    if (column < 0 || column >= BOARD_COLS || row < 0 || row >= BOARD_ROWS || !buffer)
        return;
    const BoardHexCell &cell = world_map[column][row];
    draw_terrain(cell, buffer, *x, *y, 1);
    draw_casualty_marks(cell, buffer, *x, *y);
    // While the current unit is hidden from the viewer the cell marks are ignored: all hexes are
    // greyed alike, or none when the option is off. Otherwise mark 1 greys in any case and mark 2
    // just with the option.
    if (current_unit_unseen()) {
        if (GameOptions.range_grayout)
            grey(buffer, *x, *y);
    } else if (cell.mark == 1 || (cell.mark == 2 && GameOptions.range_grayout)) {
        grey(buffer, *x, *y);
    }
    draw_hex_overlays_board(cell.hex_id, buffer, column, row, *x, *y);
}

// ---- Units ----------------------------------------------------------------------

void unit_stack_draw_offset_board(int unit, int *, int *y)
{
    if (!is_unit(unit))
        return;
    const BoardUnitRecord &u = s_unit_data[unit];
    if (u.unit_type != UNIT_TYPE_ARTILLERY || u.arrx < 0 || u.arrx >= BOARD_COLS || u.arry < 0 ||
        u.arry >= BOARD_ROWS)
        return;
    // Artillery in a stack is drawn 30 pixels lower, so that it does not cover the unit it shares
    // the hex with. The stack is looked up at the unit's own arrx and arry, not at the hex being
    // drawn.
    if (world_map[u.arrx][u.arry].num_units_stacked > 1)
        *y += 30;
}

void draw_board_unit_icon(int unit, uint8_t *buffer, int x, int y)
{
    if (!is_unit(unit) || !buffer)
        return;
    const BoardUnitRecord &u = s_unit_data[unit];
    int icon = u.icon;
    if (icon < 0 || icon >= NUM_BOARD_UNIT_ICONS)
        return;
    // Takes the icon number apart again. Icon 34 is stack state 1 and body 7: type 7 / 6 = 1,
    // formation (7 % 6) / 3 = 0, size 7 % 3 = 1. Bodies 18 to 22 have their own meaning and must
    // be tested before that formula. Icon 46, stack state 1 and body 19, is type 0 in formation 2.
    int stack = icon / 27, body = icon % 27;
    int type, formation, size;
    if (body >= 19 && body <= 22) {
        type = body - 19;
        formation = 2;
        size = 0;
    } else if (body == 18) {
        type = UNIT_TYPE_SPECIALIST;
        formation = u.formation ? 1 : 0;
        size = 0;
    } else {
        type = body / 6;
        formation = (body % 6) / 3;
        size = body % 3;
    }
    const BufferedSprite *s =
        unit_sprite_for(picture_of_type(type), u.player ? 1 : 0, 0, stack ? 1 : 0, formation, size);
    if (!s || !s->pixels)
        return;
    ClipRect clip = map_view_exclusive_clip();
    put_buffered_sprite(0, s, buffer, x, y, 640, &clip);
}

// Whether the unit's commander flag shows to the viewer.
static int commander_flag_shown(const BoardUnitRecord &u, const BoardLeaderRecord &l)
{
    const int known = l.combat_flag != 0;
    // In a modem or computer game the local side sees the flags of its own commanders whoever has
    // the move.
    if ((modem_game || is_ai_game_type()) && u.player == LocalSide)
        return 1;
    // In a modem or computer game this point is reached just for the other side's units, so the
    // flag needs combat_flag. With both players at one machine, the side to move sees its own
    // flags and the opponent's need combat_flag.
    if (u.player == CurrentPlayer)
        return (modem_game || is_ai_game_type()) && LocalSide != CurrentPlayer ? known : 1;
    return known;
}

// Returns a pointer into leader_db_info, which the caller must not free, or null when the unit has
// no valid leader or the leader is no corps commander.
static const BoardLeaderRecord *commander_of(const BoardUnitRecord &u)
{
    if (u.leader < 0 || u.leader >= num_of_leaders_in_db)
        return nullptr;
    const BoardLeaderRecord &l = leader_db_info[u.leader];
    return l.corps_commander ? &l : nullptr;
}

// Outlines a unit that its player can still move: colour 255 for the current unit, 252 for the
// others. The unit must belong to the player on the move and be in the moveable list.
void draw_movable_unit_marker_board(int unit, uint8_t *buffer, int column, int row)
{
    if (CurrentPhase != 928 && CurrentPhase != 929 && CurrentPhase != 979)
        return;
    if (!is_unit(unit) || s_unit_data[unit].player != CurrentPlayer || find_moveable_list_entry(unit, 0) < 0)
        return;
    int x, y;
    hex_to_screen_pos(column, row, &x, &y);
    outline(buffer, x, y, unit == CurrentUnit ? 255 : 252);
}

// Layers the unit from the bottom up: silhouette or body, commander flag, status bar, then the
// outline. out_x and out_y may be null, and they are not written when the unit is refused or not
// visible.
void draw_unit_in_hex_board(int unit, uint8_t *buffer, int *out_x, int *out_y, int column, int row, int no_marker)
{
    if (!(unit < NumOfUnitsOnBoard)) {
        assert_failed(0, "unit_num < NumOfUnitsOnBoard", __FILE_NAME__, __LINE__);
        return;
    }
    if (unit < 0 || !unit_is_visible_board(unit) || !buffer)
        return;
    const BoardUnitRecord &u = s_unit_data[unit];
    int x, y;
    hex_to_screen_pos(column, row, &x, &y);
    // The shift comes before the position is reported, so out_y and the flags and bars follow a
    // lowered artillery unit. The outline further down computes its own position and stays on the
    // hex.
    unit_stack_draw_offset_board(unit, &x, &y);
    if (out_x)
        *out_x = x;
    if (out_y)
        *out_y = y;
    const int side = u.player ? 1 : 0;
    const BoardLeaderRecord *commander = commander_of(u);
    const int alone = column >= 0 && column < BOARD_COLS && row >= 0 && row < BOARD_ROWS &&
                      world_map[column][row].num_units_stacked <= 1;
    // In time class 3 a unit alone in its hex is a mere silhouette, unless it is the current or
    // the enemy unit; stacked units keep their bodies. In phase 979 the body of the moving
    // player's commander gives way to the large flag.
    if (board_time_class() == 3 && alone && unit != CurrentUnit && unit != EnemyUnit)
        put_part(BP_NIGHT + side, buffer, x, y);
    else if (!(CurrentPhase == 979 && u.player == CurrentPlayer && commander))
        draw_board_unit_icon(unit, buffer, x, y);
    if (commander && commander_flag_shown(u, *commander)) {
        if (CurrentPhase == 979 && u.player == CurrentPlayer)
            put_part(BP_LARGE_FLAG + side, buffer, x + 6, y);
        else
            put_part(BP_SMALL_FLAG + side, buffer, x + 15, y + 10);
    }
    if (u.status & US_DUG_IN)
        put_part(BP_STATUS_BAR + side, buffer, x + 37, y + 3);
    if (!no_marker)
        draw_movable_unit_marker_board(unit, buffer, column, row);
}

// Draws straight into gScreenBuffer, whatever buffer the units went to.
void draw_selection_markers_board()
{
    if (!gScreenBuffer)
        return;
    int x, y;
    if (is_unit(CurrentUnit)) {
        const BoardUnitRecord &u = s_unit_data[CurrentUnit];
        // The unit's own hex comes first; CurrentUnitHex serves when the record holds no valid hex
        // number.
        int hex = is_board_hexnum(u.hexnum) ? u.hexnum : CurrentUnitHex;
        if (is_board_hexnum(hex) && unit_is_visible_board(CurrentUnit) && hex_in_view(hex)) {
            hex_to_screen_pos(hex / 100, hex % 100, &x, &y);
            outline(gScreenBuffer, x, y, 255);
        }
    }
    // Drawn after the current unit's outline, so colour 249 wins when both are in the same hex.
    if (is_board_hexnum(EnemyUnitHex) && hex_in_view(EnemyUnitHex)) {
        hex_to_screen_pos(EnemyUnitHex / 100, EnemyUnitHex % 100, &x, &y);
        outline(gScreenBuffer, x, y, 249);
    }
}

void draw_map_units_board(uint8_t *buffer)
{
    // Units are drawn in ascending number, so in a shared hex the higher number lies on top. The
    // selection outlines follow after the loop, or later units would cover them.
    for (int n = 0; n < NumOfUnitsOnBoard; n++) {
        const BoardUnitRecord &u = s_unit_data[n];
        if (!on_board(n) || !hex_in_view(u.arrx * 100 + u.arry) || !unit_is_visible_board(n))
            continue;
        int x, y;
        draw_unit_in_hex_board(n, buffer, &x, &y, u.arrx, u.arry, 0);
    }
    draw_selection_markers_board();
}

// Paints the hex again in the layer order of the full map, then copies just its surroundings to
// the window, which saves a full map draw.
int redraw_hex_board(int hexnum, int *out_x, int *out_y, uint8_t *buffer)
{
    if (!buffer || !is_board_hexnum(hexnum) || !hex_in_view(hexnum))
        return 0;
    const int column = hexnum / 100, row = hexnum % 100;
    const BoardHexCell &cell = world_map[column][row];
    int x, y;
    hex_to_screen_pos(column, row, &x, &y);
    draw_terrain(cell, buffer, x, y, 0);
    draw_casualty_marks(cell, buffer, x, y);
    if (current_unit_unseen() && GameOptions.range_grayout)
        grey(buffer, x, y);
    draw_hex_overlays_board(hexnum, buffer, column, row, x, y);
    // The count is capped at MAX_STACKED so that a larger value cannot read past unit_num. Entries
    // that name no unit, or one that is off the board, are skipped.
    for (int k = 0; k < cell.num_units_stacked && k < MAX_STACKED; k++) {
        int u = cell.unit_num[k];
        if (is_unit(u) && on_board(u)) {
            int ux, uy;
            draw_unit_in_hex_board(u, buffer, &ux, &uy, column, row, 0);
        }
    }
    draw_selection_markers_board();
    if (out_x)
        *out_x = x;
    if (out_y)
        *out_y = y;
    // The margins take in what reaches outside the hex position, such as the outline one pixel
    // higher. A hex at (100, 80) copies from (98, 78) to (172, 142), cut to the map view.
    int l = x - 2, t = y - 2, r = x + 72, b = y + 62;
    clamp_rect_to_map_view(&l, &t, &r, &b);
    copy_rect_to_screen(buffer, l, t, r, b);
    return 1;
}
