// Hex-world map drawing: the whole view, one hex's overlays, numbers and
// casualty marker, the units, selection marks and labels, the fog of war.
#include "screens/map_drawing.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "shell/program_state.h"
#include "ai/ai_rules_hooks.h"
#include "data/kaz_init.h"
#include "data/terrain_effects.h"
#include "data/terrain_tables.h"
#include "data/text_tables.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "rules/fire_power.h"
#include "rules/line_of_sight.h"
#include "rules/formula_lookups.h"
#include "rules/move_area.h"
#include "editor/editor_context.h"
#include "editor/placing_state.h"
#include "screens/board_map_drawing.h"
#include "screens/map_hex_services.h"
#include "screens/map_view.h"
#include "screens/ui_messages.h"
#include "screens/unit_panels.h"
#include "screens/view_origin.h"
#include "shell/blits.h"
#include "shell/errors.h"
#include "shell/fonts.h"
#include "shell/game_state.h"
#include "shell/hex_terrain_graphics.h"
#include "shell/mouse.h"
#include "shell/phases.h"
#include "shell/sound.h"
#include "shell/surfaces.h"
#include "shell/tile_geometry.h"
#include "shell/unit_sprites.h"

// Draws the map into a 640-pixel-wide buffer of one byte per pixel, from the bottom up: the hexes
// with their grey-outs, then the units with their numbers, the selection outlines, and the labels
// on top. draw_visible_hexes redraws the whole view and keeps the hex layer between redraws,
// comparing a key of the values it was drawn from. redraw_hex_at repaints a single hex and copies
// its rectangle to the screen. The report overlay flags, switched by menu id, choose which numbers
// appear and whether the layer can be kept.
SpriteDesc gMapOverlaySprites[MAX_MAP_OVERLAY_SPRITES];
int gNumMapOverlaySprites;
// A negative index means that there is no outline sprite; draw_outline then draws nothing.
int gHexOutlineSprite = -1;
int gHalfHexOutlineSprite = -1;

// Report overlay flags, by menu id.
static const int kOverlayIds[12] = {40156, 40157, 40158, 40159, 40160, 40171,
                                    40167, 40170, 40163, 40164, 40165, 40166};
// Runs parallel to kOverlayIds and gOverlayFlags. Overlays within group 1, 2 or 3 replace each
// other, while different groups among these three can be on together. Group 4 excludes all the
// others, and group 5 excludes group 4 alone.
static const int kOverlayGroup[12] = {1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 5};
static int gOverlayFlags[12];

// The pointer leads into gOverlayFlags itself, so a caller can change the flag through it. An
// unknown id gives null.
int *get_overlay_flag(int menu_id)
{
    for (int i = 0; i < 12; i++)
        if (kOverlayIds[i] == menu_id)
            return &gOverlayFlags[i];
    return nullptr;
}

static int overlay_on(int menu_id)
{
    int *f = get_overlay_flag(menu_id);
    return f && *f;
}

void check_overlay_menu_items()
{
    HMENU menu = TopLevelWindow ? GetMenu(TopLevelWindow) : nullptr;
    if (!menu)
        return;
    for (int i = 0; i < 12; i++)
        CheckMenuItem(menu, kOverlayIds[i], MF_BYCOMMAND | (gOverlayFlags[i] ? MF_CHECKED : MF_UNCHECKED));
}

// Switching on 40157 while 40156 and 40159 are on clears 40156, which shares its group, and keeps
// 40159. Switching on 40165 then clears both. Switching an overlay off changes no other flag, so
// those it replaced do not come back.
void toggle_report_overlay(int menu_id)
{
    int *flag = get_overlay_flag(menu_id);
    if (!flag)
        return;
    // The flag's place in the array is also its place in the group table.
    int index = int(flag - gOverlayFlags);
    int group = kOverlayGroup[index];
    if (*flag) {
        *flag = 0;
    } else if (group == 4) {
        for (int i = 0; i < 12; i++)
            if (kOverlayGroup[i] <= 3 || kOverlayGroup[i] == 5)
                gOverlayFlags[i] = 0;
        *flag = 1;
    } else if (group == 5) {
        *get_overlay_flag(40165) = 0;
        *flag = 1;
    } else {
        for (int i = 0; i < 12; i++)
            if (kOverlayGroup[i] == group || kOverlayGroup[i] == 4)
                gOverlayFlags[i] = 0;
        *flag = 1;
    }
    check_overlay_menu_items();
    request_map_redraw(1);
}

// ---- Requests and copies ---------------------------------------------------

void request_map_redraw(int whole)
{
    // SendMessage returns after the window has handled the message, so callers must have finished
    // their changes to the map state before asking for a redraw.
    if (hwndMain)
        SendMessageA(hwndMain, UM_REDRAW, whole, 0);
}

void blit_map_view()
{
    blit_screen_rect(gMapViewX, gMapViewY, gMapViewW, gMapViewH, gMapViewX, gMapViewY);
}

// ---- One hex -------------------------------------------------------------

void draw_map_hex(int column, int row, int *x, int *y, uint8_t *buffer)
{
    if (HexWorldMode) {
        draw_world_hex(column, row, x, y, buffer);
        return;
    }
    draw_map_hex_board(column, row, x, y, buffer);
}

void grey_out_hex(uint8_t *buffer, int x, int y, int shade)
{
    // The first index is the zoom, the second the shade: 0 for hexes out of sight or out of reach,
    // 1 for those with visibility 2.
    const BufferedSprite &s = gHexMarkSprites[gHalfZoom ? 1 : 0][shade ? 1 : 0];
    if (!s.pixels || !buffer)
        return;
    ClipRect clip = map_view_exclusive_clip();
    put_buffered_sprite(0, &s, buffer, x, y, 640, &clip);
}

static void draw_outline(uint8_t *buffer, int x, int y, int colour)
{
    int sprite = gHalfZoom ? gHalfHexOutlineSprite : gHexOutlineSprite;
    if (sprite < 0 || !gMapOverlaySprites[sprite].pixels || !buffer)
        return;
    // The outline sprite starts one pixel above the hex position.
    PutSpriteColor(sprite, gMapOverlaySprites, colour, buffer, x, y - 1, &gMapClipRect);
}

static void hex_position(int column, int row, int *x, int *y)
{
    if (gHalfZoom && HexWorldMode)
        hex_to_screen_zoomed(column, row, x, y);
    else
        hex_to_screen_pos(column, row, x, y);
}

void draw_hex_overlays(uint8_t *dest, int column, int row, int x, int y)
{
    // The grid comes before the range test, so a position outside the world array still gets its
    // outline; everything after the test reads gWorld.
    if (GameOptions.grid)
        draw_outline(dest, x, y, 118);
    if (column < 0 || row < 0 || column >= WORLD_COLS || row >= WORLD_ROWS)
        return;
    const WorldHexCell &cell = gWorld[column][row];
    if (gUnitDataTable && CurrentUnit >= 0 && CurrentUnit < gNumUnits && GameOptions.range_grayout &&
        !is_ai_turn()) {
        const UnitDataRecord &u = gUnitDataTable[CurrentUnit];
        int cls = unit_class_of(CurrentUnit);
        bool fire = false;
        // Decides whether the grey-out shows fire or movement. Classes 7 to 10 show fire in
        // formation 1 or when gShowFireRange is set. Classes 11 and 12 work the other way round:
        // they show fire until the flag is set, then movement. Other classes show movement.
        if (cls >= 7 && cls <= 10)
            fire = u.formation == 1 || gShowFireRange;
        else if (cls == 11 || cls == 12)
            fire = !gShowFireRange;
        if (fire) {
            // Visibility 0 gets the first shade and 2 the second; a hex with another value, such
            // as 1, stays clear.
            if (cell.visibility == 0)
                grey_out_hex(dest, x, y, 0);
            else if (cell.visibility == 2)
                grey_out_hex(dest, x, y, 1);
        } else if (!gEditMode && gHexMoveCost[column][row].cost == 99999) {
            // A move cost of 99999 marks a hex the current unit cannot reach.
            grey_out_hex(dest, x, y, 0);
        }
    }
    if (!gEditMode && gLosDisplay && !is_ai_turn() && cell.visibility == 0)
        grey_out_hex(dest, x, y, 0);
    // The editor's reach tool greys what the unit cannot reach.
    if (gEditMode && gEditorTool == 23 && gHexMoveCost[column][row].cost == 99999)
        grey_out_hex(dest, x, y, 0);
}

int unit_hidden_while_attaching(int unit)
{
    // Outside commander attachment no unit is hidden by this test.
    if (!gPlacingActive || !AttachingLeader(&gPlacingUnit) || !gOrgTable || !is_unit_index(unit))
        return 0;
    const int placed = gPlacingUnit.org_addr;
    const int o = gUnitDataTable[unit].org_addr;
    // Without a valid organisation on both sides there is nothing to compare, so the unit is
    // hidden.
    if (placed < 0 || placed >= gNumOrgs || o < 0 || o >= gNumOrgs)
        return 1;
    // A division's commander goes to a unit of that division, a brigade's to
    // one of that brigade.
    const OrgRecord &placed_org = gOrgTable[placed], &org = gOrgTable[o];
    if (placed_org.org_level == ORG_DIVISION)
        return org.division_id != placed_org.org_id;
    return org.brigade_id != placed_org.org_id;
}

void draw_casualty_marker(uint8_t *dest, int column, int row, int x, int y)
{
    if (column < 0 || row < 0 || column >= WORLD_COLS || row >= WORLD_ROWS)
        return;
    const WorldHexCell &cell = gWorld[column][row];
    // The marker appears on an empty hex only, and a mark of 0 means none.
    if (cell.num_units > 0 || cell.casualty_mark == 0)
        return;
    // The mark holds side and picture in one number. 100012 gives side 0 and picture 12; 200012
    // gives side 1 and the same picture.
    int side = (cell.casualty_mark >= 100000 && cell.casualty_mark < 200000) ? 0 : 1;
    int picture = cell.casualty_mark % 100000;
    // Formation 3 is the casualty marker, the picture's eighth column.
    const BufferedSprite *s = unit_sprite_for(picture, side, gHalfZoom ? 1 : 0, 0, 3, 0);
    if (!s || !s->pixels)
        return;
    ClipRect clip = map_view_exclusive_clip();
    put_buffered_sprite(0, s, dest, x, y, 640, &clip);
}

// The hex's first unit when the viewer sees it, else -1.
static int seen_first_unit(const WorldHexCell &cell)
{
    if (cell.num_units <= 0)
        return -1;
    int u = cell.units[0];
    return unit_is_visible(u) ? u : -1;
}

static void draw_number_text(uint8_t *dest, int x, int y, const char *format, int value, int half)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    // Half zoom uses the hex number font and falls back to the small font when that one is
    // missing; with neither, nothing is drawn.
    const FontRecord *font = half && gHexNumberFont ? gHexNumberFont : gSmallFont;
    if (font)
        draw_text(text, font, dest, x, y, &gMapClipRect, 0);
}

// Serves both zooms: half picks the first of each pair of pixel offsets, and the font. Height and
// hex number need no unit, so they come before the test of CurrentUnit.
static void terrain_numbers(uint8_t *dest, int column, int row, int x, int y, int half)
{
    if (column < 0 || row < 0 || column >= WORLD_COLS || row >= WORLD_ROWS)
        return;
    const WorldHexCell &cell = gWorld[column][row];
    if (overlay_on(40163))
        draw_number_text(dest, x + (half ? 12 : 25), y + (half ? 20 : 49), "%5d", cell.height, half);
    if (overlay_on(40164))
        draw_number_text(dest, x + (half ? 8 : 22), y + (half ? 20 : 49), "%5d", cell.hexnum, half);
    if (!gUnitDataTable || CurrentUnit < 0 || CurrentUnit >= gNumUnits)
        return;
    if (!overlay_on(40157) && !overlay_on(40160) && !overlay_on(40170))
        return;
    int u = seen_first_unit(cell);
    // Cover and morale are worked out for the first unit seen in the hex. Where none is seen, the
    // current unit stands in, so the numbers tell what it would get there.
    const TerrainEffect *e = terrain_effect(&gUnitDataTable[u >= 0 ? u : CurrentUnit], &cell);
    if (!e)
        return;
    if (overlay_on(40157))
        draw_number_text(dest, x + (half ? 12 : 25), y + (half ? -1 : 5), "%5d", e->natural_cover, half);
    if (overlay_on(40160))
        draw_number_text(dest, x + (half ? 12 : 25), y + (half ? 13 : 27), "%5d", e->prepared_cover, half);
    if (overlay_on(40170))
        draw_number_text(dest, x + (half ? 15 : 25), y + (half ? 20 : 49), "%5d", e->morale_boost, half);
}

int vp_report_overlay_on()
{
    return overlay_on(40165);
}

static void report_numbers(uint8_t *dest, int column, int row, int x, int y, int half)
{
    if (column < 0 || row < 0 || column >= WORLD_COLS || row >= WORLD_ROWS)
        return;
    const WorldHexCell &cell = gWorld[column][row];
    // A terrain_mod outside 0 to 99998 is taken as no value and leaves the hex without a number.
    if (overlay_on(40167) && cell.terrain_mod >= 0 && cell.terrain_mod <= 99998)
        draw_number_text(dest, x + (half ? 12 : 25), y + (half ? 13 : 27), "%4d", cell.terrain_mod, half);
    // The victory values of both sides are drawn before the unit test, so they also appear on
    // hexes without a visible unit.
    if (overlay_on(40165)) {
        draw_number_text(dest, x + (half ? 3 : 13), y + (half ? 9 : 27), "%8d", cell.vp_value[0], half);
        draw_number_text(dest, x + (half ? 4 : 15), y + (half ? -1 : 8), "%8d", cell.vp_value[1], half);
    }
    int u = gUnitDataTable ? seen_first_unit(cell) : -1;
    if (u < 0)
        return;
    const UnitDataRecord &r = gUnitDataTable[u];
    if (overlay_on(40156)) {
        // Fire power is shown in hundreds, rounded to the nearest: 1260 becomes 12.6 and is drawn
        // as 13.
        double fp = basic_fire_power(u) * 0.01;
        draw_number_text(dest, x + (half ? 9 : 25), y + (half ? -1 : 5), "%4d", int(std::lround(fp)), half);
    }
    if (overlay_on(40158)) {
        const UnitTypeRecord *t = (gUnitTypeTable && r.unittype_addr >= 0 && r.unittype_addr < gNumUnitTypes)
                                      ? &gUnitTypeTable[r.unittype_addr]
                                      : nullptr;
        draw_number_text(dest, x + (half ? 11 : 25), y + (half ? -1 : 5), "%4d", t ? t->move_allowance : 0, half);
    }
    if (overlay_on(40159))
        draw_number_text(dest, x + (half ? 9 : 25), y + (half ? 13 : 27), "%4d", r.morale, half);
    if (overlay_on(40171))
        draw_number_text(dest, x + (half ? 11 : 25), y + (half ? 13 : 27), "%4d", r.move_points, half);
}

void draw_hex_terrain_numbers(uint8_t *dest, int column, int row, int x, int y)
{
    terrain_numbers(dest, column, row, x, y, 0);
}

void draw_hex_report_numbers(uint8_t *dest, int column, int row, int x, int y)
{
    report_numbers(dest, column, row, x, y, 0);
}

void draw_hex_terrain_numbers_half(uint8_t *dest, int column, int row, int x, int y)
{
    terrain_numbers(dest, column, row, x, y, 1);
}

void draw_hex_report_numbers_half(uint8_t *dest, int column, int row, int x, int y)
{
    report_numbers(dest, column, row, x, y, 1);
}

static void draw_numbers_of_zoom(uint8_t *dest, int column, int row, int x, int y)
{
    terrain_numbers(dest, column, row, x, y, gHalfZoom);
    report_numbers(dest, column, row, x, y, gHalfZoom);
}

// ---- Units and marks -----------------------------------------------------

void draw_movable_unit_marker(int unit, uint8_t *dest, int x, int y)
{
    // An index past the table is reported as an error, while a negative one is passed over quietly
    // as no unit.
    if (!(unit < gNumUnits)) {
        assert_failed(0, "unit_num < gNumUnits", __FILE_NAME__, __LINE__);
        return;
    }
    if (unit < 0 || !gUnitDataTable)
        return;
    if (CurrentPhase != 928 && CurrentPhase != 929 && CurrentPhase != 979)
        return;
    if (gUnitDataTable[unit].side != CurrentPlayer)
        return;
    // The current unit gets colour 255, whatever move points it has left. Other units of the side
    // to move get 252 as long as they have some.
    if (unit == CurrentUnit)
        draw_outline(dest, x, y, 255);
    else if (gUnitDataTable[unit].move_points > 0)
        draw_outline(dest, x, y, 252);
}

static int valid_current_unit()
{
    return gUnitDataTable && CurrentUnit >= 0 && CurrentUnit < gNumUnits;
}

void draw_selection_markers()
{
    if (!valid_current_unit() || !gScreenBuffer)
        return;
    int hex = gUnitDataTable[CurrentUnit].hexnum;
    // When the unit's record holds no usable hex, the remembered CurrentUnitHex is used. That can
    // be out of range as well, so the number is tested again before it is split.
    if (hex < 0 || hex >= 10000)
        hex = CurrentUnitHex;
    int x, y;
    if (hex >= 0 && hex < 10000 && unit_is_visible(CurrentUnit) && hex_in_view(hex)) {
        hex_position(hex / 100, hex % 100, &x, &y);
        draw_outline(gScreenBuffer, x, y, 255);
    }
    // This second outline marks the selected enemy's hex. It depends on the early return above:
    // without a valid current unit it is not drawn either.
    if (EnemyUnitHex >= 0 && EnemyUnitHex < 10000 && hex_in_view(EnemyUnitHex)) {
        hex_position(EnemyUnitHex / 100, EnemyUnitHex % 100, &x, &y);
        draw_outline(gScreenBuffer, x, y, 249);
    }
}

void draw_map_units_hexworld(uint8_t *buffer)
{
    if (!gUnitDataTable)
        return;
    for (int u = 0; u < gNumUnits; u++) {
        UnitDataRecord &r = gUnitDataTable[u];
        // The editor shows the units of its arrival layer only.
        if (gEditMode ? r.arrival_turn != EditorTurn : r.arrival_turn > 0)
            continue;
        if (r.hexnum < 0 || r.hexnum >= 10000)
            continue;
        // Drawing also brings the unit's column and row up to date from its hex number, 1234
        // giving 12 and 34. This comes before the view test, so units outside the view are updated
        // too.
        r.arrx = r.hexnum / 100;
        r.arry = r.hexnum % 100;
        if (!hex_in_view(r.hexnum) || !unit_is_visible(u))
            continue;
        int x = 0, y = 0;
        draw_unit(u, buffer, &x, &y, r.arrx, r.arry, 0);
        // The numbers go on after the unit, at the position draw_unit returned; drawn earlier they
        // would be covered by its picture.
        draw_numbers_of_zoom(buffer, r.arrx, r.arry, x, y);
    }
}

void draw_map_units(uint8_t *buffer)
{
    if (HexWorldMode) {
        draw_map_units_hexworld(buffer);
        // The outlines come after all units so that no unit picture covers them.
        draw_selection_markers();
    } else {
        draw_map_units_board(buffer);
    }
}

// The labels' work box: 200 by 50, kept for the program's life.
constexpr int LABEL_W = 200, LABEL_H = 50;
static uint8_t gLabelWork[LABEL_W * LABEL_H];

// Writes the text into a box of w by h bytes that the caller provides. The box is cleared to 0
// first, and 0 later counts as transparent when the box is copied to the map.
void render_text_to_buffer(const char *text, const FontRecord *font, uint8_t *box, int w, int h)
{
    std::memset(box, 0, size_t(w) * h);
    if (!text || !font)
        return;
    int pen = 0;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; p++) {
        // The text is read as unsigned bytes, so character codes above 127 stay positive as
        // indexes into the font tables.
        const int code = *p;
        // The font's kerning: one pixel back before f, j and y, and after f.
        const bool kern = (code == 'f' || code == 'j' || code == 'y') && pen >= 3;
        if (kern)
            pen--;
        // A glyph is its cell in the 640-pixel-wide font sheet.
        const uint8_t *glyph = font->glyphs[code];
        const int advance = font->widths[code];
        if (glyph)
            for (int gy = 0; gy < font->cell_height && gy < h; gy++)
                for (int gx = 0; gx < advance && pen + gx < w; gx++) {
                    uint8_t v = glyph[gy * 640 + gx];
                    // Zero pixels of a glyph are skipped. After a step back for kerning the glyphs
                    // can overlap, and a blank pixel must not wipe out the character before it.
                    if (v)
                        box[gy * w + pen + gx] = v;
                }
        pen += advance;
        // An f at pen 10 with width 5 is drawn from 9, moves the pen to 14 and then back to 13. An
        // f nearer the start than pen 3 gets neither step.
        if (kern && code == 'f')
            pen--;
        if (pen >= w)
            break;
    }
}

void draw_map_labels(uint8_t *buffer)
{
    // Labels belong to the hex-world view and are switched by an overlay flag of their own.
    if (!overlay_on(40166) || !HexWorldMode || !gSmallFont)
        return;
    int w = map_width(), h = map_height();
    for (int r = gViewTopRow; r < gViewTopRow + view_rows(); r++)
        for (int c = gViewLeftCol; c <= gViewLeftCol + view_cols() + 1; c++) {
            if (c < 0 || r < 0 || c >= w || r >= h)
                continue;
            const WorldHexCell &cell = gWorld[c][r];
            // 99999 stands for no label; the range test covers any other index that has no text.
            if (cell.label_index == 99999 || cell.label_index < 0 || cell.label_index >= gNumLabels)
                continue;
            int x, y;
            hex_position(c, r, &x, &y);
            char text[sizeof gMapLabels[0].text + 1];
            std::snprintf(text, sizeof text, "%s", gMapLabels[cell.label_index].text);
            render_text_to_buffer(text, gSmallFont, gLabelWork, LABEL_W, LABEL_H);
            ClipRect clip = map_view_exclusive_clip();
            // A label box can be wider than its hex and run over the neighbours. It is drawn after
            // hexes and units and clipped to the view.
            copy_rect_transparent(buffer, x + 3, y + (gHalfZoom ? 6 : 16), 640, gLabelWork, 0, 0, LABEL_W, LABEL_H,
                                  LABEL_W, &clip);
        }
}

// The view's hex range of a whole redraw.
static void visible_hex_range(int *c0, int *c1, int *r0, int *r1)
{
    *c0 = gViewLeftCol;
    *r0 = gViewTopRow;
    // Both ends of the range are inclusive. In half zoom with the menu bar shown, a view from
    // column 10, row 5 runs to column 33, row 16; a hidden menu bar adds one row. The range can
    // pass the map's edges, so callers test each hex.
    if (gHalfZoom && HexWorldMode) {
        *c1 = gViewLeftCol + 23;
        *r1 = gViewTopRow + 11 + (MenuBarShown ? 0 : 1);
    } else {
        *c1 = gViewLeftCol + gViewCols + 1;
        *r1 = gViewTopRow + gViewRows - 1;
    }
}

// The hexes of the view with everything drawn under the units: tiles,
// overlays, marks, grid, grey-outs, numbers, the editor's border hexes.
static void draw_hex_layer(uint8_t *buffer)
{
    int w = map_width(), h = map_height();
    int c0, c1, r0, r1;
    visible_hex_range(&c0, &c1, &r0, &r1);
    for (int r = r0; r <= r1; r++)
        for (int c = c0; c <= c1; c++) {
            if (c < 0 || r < 0 || c >= w || r >= h)
                continue;
            int x, y;
            draw_map_hex(c, r, &x, &y, buffer);
        }
    music_refill();
    // The border hexes are needed only when the range reaches past an edge of the map.
    if (HexWorldMode && gEditMode && (c0 < 0 || r0 < 0 || c1 >= w || r1 >= h))
        draw_map_border_hexes(c0, r0, c1, r1, buffer);
}

// The hex layer of the hex-world view as last drawn, with the pixels it
// wrote (as runs on each row of the view) and every value it was drawn
// from, so that a redraw of the same view copies it instead of drawing
// each hex again. The report numbers draw from the units' records and
// are never kept.
static struct {
    // False until the first build. After that the key alone decides whether the kept picture still
    // holds.
    bool built;
    std::vector<int32_t> key;
    std::vector<uint8_t> pixels;   // 640 by 480, as the layer drew it
    std::vector<int32_t> runs;     // offset and length of each written run
} gHexLayer;

// Holds the second drawing, which build_hex_layer compares with the first.
static uint8_t gHexLayerProbe[SCREEN_WIDTH * SCREEN_HEIGHT];

static bool hex_layer_keepable()
{
    if (!HexWorldMode)
        return false;
    // 40166 is missing from this list on purpose of the drawing order: labels are drawn after the
    // units and never enter the layer, so they do not prevent keeping it.
    for (int id : {40156, 40157, 40158, 40159, 40160, 40163, 40164, 40165, 40167, 40170, 40171})
        if (overlay_on(id))
            return false;
    return true;
}

// Every value the hex layer is drawn from, in a fixed order.
static void hex_layer_key(std::vector<int32_t> &key)
{
    // A value that newly affects how a hex is drawn must be added to this key as well; otherwise a
    // change of it would leave the old picture on the screen.
    key.clear();
    auto put = [&](int32_t v) { key.push_back(v); };
    // A pointer goes in as a number, so a tile or sprite that is loaded or replaced changes the
    // key.
    auto put_ptr = [&](const void *p) { put(int32_t(reinterpret_cast<intptr_t>(p))); };
    const ClipRect clip = map_view_exclusive_clip();
    int c0, c1, r0, r1;
    // The range comes from the same function that draw_hex_layer uses, so the key covers the hexes
    // the layer draws.
    visible_hex_range(&c0, &c1, &r0, &r1);
    const int w = map_width(), h = map_height();
    using Values = std::initializer_list<int32_t>;
    for (int32_t v : Values{c0, c1, r0, r1, w, h, gHalfZoom, MenuBarShown, gViewCols, gViewRows, gEditMode})
        put(v);
    for (int32_t v : Values{gMapViewX, gMapViewY, gMapViewW, gMapViewH, clip.left, clip.top, clip.right,
                            clip.bottom, tile_info.tile_width, tile_info.tile_height, tile_info.x_stagger,
                            tile_info.y_stagger, half_tile_info.view_rows, half_tile_info.view_cols})
        put(v);
    for (int32_t v : Values{gHexPicturesVersion, TimeOfDaySlot, is_night_time(), gNumTiles, GameOptions.grid,
                            GameOptions.range_grayout, gShowFireRange, gLosDisplay, gEditorTool, is_ai_turn(),
                            CurrentUnit, gNumUnits, gMapDesc.xsize, gMapDesc.ysize})
        put(v);
    put_ptr(gTileDesc);
    put_ptr(gUnitDataTable);
    const int outline = gHalfZoom ? gHalfHexOutlineSprite : gHexOutlineSprite;
    put(outline);
    put_ptr(outline >= 0 && outline < MAX_MAP_OVERLAY_SPRITES ? gMapOverlaySprites[outline].pixels : nullptr);
    // Class and formation decide between the fire and the movement grey-out in draw_hex_overlays.
    // Without a valid unit the key is two values shorter, which also makes it differ.
    if (valid_current_unit()) {
        put(unit_class_of(CurrentUnit));
        put(gUnitDataTable[CurrentUnit].formation);
    }
    bool first = true;
    for (int r = r0; r <= r1; r++)
        for (int c = c0; c <= c1; c++) {
            if (c < 0 || r < 0 || c >= w || r >= h || c >= WORLD_COLS || r >= WORLD_ROWS)
                continue;
            // The layer sets the zoomed origin before it places a hex.
            if (first && gHalfZoom)
                set_zoomed_scroll_origin(gViewLeftCol, gViewTopRow);
            first = false;
            int x, y;
            hex_position(c, r, &x, &y);
            // The position is part of the key because the runs are kept as fixed places in the
            // buffer.
            put(x);
            put(y);
            const WorldHexCell &cell = gWorld[c][r];
            put(cell.tile_index);
            if (gTileDesc && cell.tile_index >= 0 && cell.tile_index < gNumTiles)
                put_ptr(gHalfZoom ? gTileDesc[cell.tile_index].half_sprite
                                  : gTileDesc[cell.tile_index].full_sprite);
            for (int k = 0; k < 4; k++) {
                put(cell.overlay_id[k]);
                put(cell.overlay_index[k]);
                int o = cell.overlay_index[k];
                // An overlay slot adds its sprite only when it is in use and its index lies inside
                // the tile table.
                if (gTileDesc && cell.overlay_id[k] != NO_OVERLAY && o >= 0 && o < gNumTiles)
                    put_ptr(gHalfZoom ? gTileDesc[o].half_sprite : gTileDesc[o].full_sprite);
            }
            put(cell.elevation_pattern);
            put(cell.terrain_mod);
            if (cell.terrain_mod >= 0 && cell.terrain_mod < 72)
                put_ptr((gHalfZoom ? gHalfTerrModSprites : gTerrModSprites)[cell.terrain_mod].pixels);
            // The casualty mark shows on an empty hex only.
            put(cell.num_units > 0 ? 0 : cell.casualty_mark);
            put(cell.supply_source[0]);
            put(cell.supply_source[1]);
            put(cell.vp_value[0]);
            put(cell.vp_value[1]);
            put(cell.owner_side);
            put(cell.visibility);
            // Only reachable or not goes in, as the grey-out asks no more. A cost that changes
            // from 3 to 5 does not force a new drawing.
            put(gHexMoveCost[c][r].cost == 99999);
        }
}

// Draws the hex layer into a 640 by 480 buffer filled with fill first.
static void probe_hex_layer(uint8_t *buffer, int fill)
{
    // The fill shows through wherever the layer writes nothing, and the comparison in
    // build_hex_layer depends on that.
    std::memset(buffer, fill, SCREEN_WIDTH * SCREEN_HEIGHT);
    draw_hex_layer(buffer);
}

// The view rows as an exclusive rectangle inside the screen.
static ClipRect hex_layer_area()
{
    // The limits keep the row scans and the copies inside the 640 by 480 buffers.
    ClipRect a = map_view_exclusive_clip();
    a.left = a.left < 0 ? 0 : a.left;
    a.top = a.top < 0 ? 0 : a.top;
    a.right = a.right > SCREEN_WIDTH ? SCREEN_WIDTH : a.right;
    a.bottom = a.bottom > SCREEN_HEIGHT ? SCREEN_HEIGHT : a.bottom;
    return a;
}

// Draws the layer over a fill of 0: a row of the view without a 0 was
// written whole. The rows with a 0 are drawn again over a fill of 255, and
// a pixel there that comes out the same both times is one the layer wrote.
// Only the pixels it wrote are kept.
static void build_hex_layer()
{
    gHexLayer.pixels.resize(SCREEN_WIDTH * SCREEN_HEIGHT);
    uint8_t *layer = gHexLayer.pixels.data();
    probe_hex_layer(layer, 0);
    // The old runs go before the test for an empty view, so an empty view leaves no runs and
    // nothing is copied.
    gHexLayer.runs.clear();
    const ClipRect a = hex_layer_area();
    if (a.right <= a.left || a.bottom <= a.top)
        return;
    // The rows that hold a 0: only they are drawn again, clipped to them.
    int first = a.bottom, last = a.top - 1;
    for (int y = a.top; y < a.bottom; y++)
        if (std::memchr(layer + y * SCREEN_WIDTH + a.left, 0, size_t(a.right - a.left))) {
            first = first < y ? first : y;
            last = y;
        }
    if (first <= last) {
        // The clip rectangle is shared by the other drawing functions, so it is narrowed for this
        // one drawing and then put back. Its bottom is the last row itself, not the row after it,
        // unlike the exclusive rectangle above.
        const ClipRect saved = gMapClipRect;
        gMapClipRect.top = first;
        gMapClipRect.bottom = last;
        probe_hex_layer(gHexLayerProbe, 255);
        gMapClipRect = saved;
    }
    for (int y = a.top; y < a.bottom; y++) {
        if (y < first || y > last) {
            // A run is an offset from the start of the buffer and a length: row 10 from the left
            // edge at 0 across 640 pixels gives 6400 and 640.
            gHexLayer.runs.push_back(y * SCREEN_WIDTH + a.left);
            gHexLayer.runs.push_back(a.right - a.left);
            continue;
        }
        const uint8_t *p = layer + y * SCREEN_WIDTH, *q = gHexLayerProbe + y * SCREEN_WIDTH;
        int x = a.left;
        while (x < a.right) {
            // An unwritten pixel is 0 in one drawing and 255 in the other, so it differs; a pixel
            // the layer wrote as 0 is 0 in both and is kept. If pixels 0 to 4 differ and 5 to 11
            // match, the run starts at 5 with length 7.
            while (x < a.right && p[x] != q[x])
                x++;
            int start = x;
            while (x < a.right && p[x] == q[x])
                x++;
            if (x > start) {
                gHexLayer.runs.push_back(y * SCREEN_WIDTH + start);
                gHexLayer.runs.push_back(x - start);
            }
        }
    }
}

static void copy_hex_layer(uint8_t *buffer)
{
    const uint8_t *from = gHexLayer.pixels.data();
    // The runs are read in pairs. Bytes between them are left as they were in the buffer, just as
    // when the layer is drawn directly.
    for (size_t i = 0; i + 1 < gHexLayer.runs.size(); i += 2)
        std::memcpy(buffer + gHexLayer.runs[i], from + gHexLayer.runs[i], size_t(gHexLayer.runs[i + 1]));
}

void draw_visible_hexes(uint8_t *buffer)
{
    if (CurrentPhase == 983 || !buffer)
        return;
    music_refill();
    if (hex_layer_keepable()) {
        // Static, so its memory is used again by the next redraw instead of being allocated anew.
        static std::vector<int32_t> key;
        hex_layer_key(key);
        // The lists are compared whole; a single changed value anywhere in the view rebuilds the
        // entire layer.
        if (!gHexLayer.built || key != gHexLayer.key) {
            build_hex_layer();
            // Drawing may load a tile on demand: the key is what was drawn.
            hex_layer_key(gHexLayer.key);
            gHexLayer.built = true;
        } else {
            // Building refills the music inside draw_hex_layer; reuse skips that function, so the
            // refill is made here.
            music_refill();
        }
        copy_hex_layer(buffer);
    } else {
        draw_hex_layer(buffer);
    }
    // Units and labels are drawn afresh on top each time, whichever way the layer got into the
    // buffer.
    draw_map_units(buffer);
    music_refill();
    draw_map_labels(buffer);
}

// Returns 0 without drawing when the hex is out of view, and 1 after it was drawn and copied to
// the screen. Tile, grey-outs, units and numbers follow in the same order as in a whole redraw.
// out_x and out_y may be null.
int redraw_hex_at(int hex, int *out_x, int *out_y, uint8_t *buffer)
{
    if (!buffer || !hex_in_view(hex))
        return 0;
    int column = hex / 100, row = hex % 100;
    int x = 0, y = 0;
    draw_world_hex(column, row, &x, &y, buffer);
    // While the current unit itself is not visible, the hex is greyed whatever its range.
    if (valid_current_unit() && !unit_is_visible(CurrentUnit) && GameOptions.range_grayout)
        grey_out_hex(buffer, x, y, 0);
    draw_hex_overlays(buffer, column, row, x, y);
    const WorldHexCell &cell = gWorld[column][row];
    for (int k = 0; k < cell.num_units && k < MAX_UNITS_PER_HEX; k++) {
        int ux, uy;
        draw_unit(cell.units[k], buffer, &ux, &uy, column, row, 0);
    }
    draw_numbers_of_zoom(buffer, column, row, x, y);
    // Repainting the hex covers an outline lying on it, so the outlines are drawn again.
    draw_selection_markers();
    if (out_x)
        *out_x = x;
    if (out_y)
        *out_y = y;
    // The rectangle leaves two pixels of margin at the left and top and includes its last column
    // and row. For x 100 and y 50 it runs from 98 to 172 and from 48 to 112, which is 75 by 65
    // pixels before it is limited to the view.
    int l = x - 2, t = y - 2, r = x + 72, b = y + 62;
    clamp_rect_to_map_view(&l, &t, &r, &b);
    // blit_screen_rect takes a width and a height, hence the + 1 for the inclusive edges;
    // copy_rect_to_screen takes the corners.
    if (buffer == gScreenBuffer)
        blit_screen_rect(l, t, r - l + 1, b - t + 1, l, t);
    else
        copy_rect_to_screen(buffer, l, t, r, b);
    return 1;
}

void redraw_hex(int hex)
{
    int x, y;
    // The board view has its own repaint of a hex; in both cases the returned position is not
    // used.
    if (!HexWorldMode) {
        redraw_hex_board(hex, &x, &y, gScreenBuffer);
        return;
    }
    redraw_hex_at(hex, &x, &y, gScreenBuffer);
}
