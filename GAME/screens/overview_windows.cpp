// The hex-world overview window: 3 by 3 pixels a hex from the terrain
// miniatures, units as side-coloured squares, the view frame, highlights.
#include "screens/overview_windows.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "data/kaz_init.h"
#include "data/terrain_tables.h"
#include "data/text_tables.h"
#include "data/turn_time.h"
#include "data/unit_tables.h"
#include "data/world_grid.h"
#include "modem/modem_game.h"
#include "rules/formula_lookups.h"
#include "screens/map_clicks.h"
#include "screens/map_view.h"
#include "screens/map_drawing.h"
#include "screens/screen_windows.h"
#include "screens/ui_messages.h"
#include "screens/ui_windows.h"
#include "screens/unit_panels.h"
#include "screens/view_origin.h"
#include "shell/blits.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/game_type.h"
#include "shell/hex_terrain_graphics.h"
#include "shell/mouse.h"
#include "shell/palette.h"
#include "shell/pcx.h"
#include "shell/sound.h"
#include "shell/surfaces.h"

int gHighlightMode;
// Cleared when the window is created and set by each completed build; while it is 0, WM_PAINT asks
// for a build before it draws.
int gOverviewPainted;

// Remembered places: [0] the battle map, [1] the reinforcement report.
static POINT gOverviewPlace[2];
// Cleared flags make place_overview work out a fresh position the next time the window is created;
// a window already open does not move.
static int gOverviewPlaced[2];

// One 3 by 3 miniature per terrain graphic (page, column, row).
static uint8_t gOverviewTiles[NUM_HEX_PAGES * HEX_CELLS_PER_PAGE][9];

void reset_overview_window_positions()
{
    gOverviewPlaced[0] = gOverviewPlaced[1] = 0;
}

void request_overview_redraw(int flag)
{
    if (!hwndOverview)
        return;
    // SendMessage rebuilds the picture before this returns. The other branch only repaints what
    // gOverviewBuffer already holds, which is enough when just the view frame has moved.
    if (flag)
        SendMessageA(hwndOverview, UM_REDRAW, 0, 0);
    else
        InvalidateRect(hwndOverview, nullptr, FALSE);
}

// A hex number is column * 100 + row, so with zero offsets hex 1234 is column 12, row 34 and lands
// on x 36, y 102.
void hex_to_overview_pixel_plain(int hex, int *x, int *y, int x0, int y0)
{
    *x = x0 + 3 * (hex / 100);
    *y = y0 + 3 * (hex % 100);
}

void hex_to_overview_pixel(int hex, int *x, int *y, int x0, int y0)
{
    hex_to_overview_pixel_plain(hex, x, y, x0, y0);
    // Odd columns sit one pixel higher: hex 1305 gives x 39, y 14. In row 0 this gives y -1 when
    // y0 is 0, so whoever draws there has to clip.
    if ((hex / 100) % 2)
        (*y)--;
}

static void overview_square(uint8_t *buffer, int hex, int colour)
{
    int x, y;
    hex_to_overview_pixel(hex, &x, &y, 0, 0);
    int w = 3 * gMapDesc.xsize, h = 3 * gMapDesc.ysize;
    for (int j = 0; j < 3; j++)
        for (int i = 0; i < 3; i++) {
            int px = x + i, py = y + j;
            // Clips against the map's own area as well as the 640 by 480 surface, so a square
            // never spills beside a small map.
            if (px >= 0 && px < w && py >= 0 && py < h && px < 640 && py < 480)
                buffer[py * 640 + px] = uint8_t(colour);
        }
}

static bool on_map(const UnitDataRecord &u)
{
    // arrival_turn 0 means the unit has arrived; any other value keeps it off the map even when
    // its hexnum is valid.
    return u.arrival_turn == 0 && u.hexnum >= 0 && u.hexnum / 100 < gMapDesc.xsize &&
           u.hexnum % 100 < gMapDesc.ysize;
}

// While a save set's picture is written: the side whose view it keeps
// (-1: the map's own view).
static int gSavedPictureViewer = -1;

static bool seen_by_viewer(int n)
{
    if (gSavedPictureViewer < 0)
        return unit_is_visible(n);
    const UnitDataRecord &u = gUnitDataTable[n];
    // Without fog of war every unit counts as seen; with it, only spotted units and those of the
    // side the picture is kept for.
    return GameOptions.FOW == 0 || u.spotted || u.side == gSavedPictureViewer;
}

void draw_overview_units(uint8_t *buffer, int mark_side, int mark_turn)
{
    if (!gUnitDataTable)
        return;
    for (int n = 0; n < gNumUnits; n++) {
        const UnitDataRecord &u = gUnitDataTable[n];
        bool seen = seen_by_viewer(n) && on_map(u);
        // A negative mark_side draws the seen units in their colours. Otherwise those are left
        // out, and only mark_side's units due on mark_turn are drawn, in 255. These fail on_map
        // because they have not arrived, so their hexnum gets its own range check.
        if (mark_side < 0) {
            if (seen)
                overview_square(buffer, u.hexnum, n == CurrentUnit ? 255 : (u.side == 0 ? 249 : 252));
        } else if (!seen && u.arrival_turn == mark_turn && u.side == mark_side && u.hexnum >= 0 &&
                   u.hexnum < 10000) {
            overview_square(buffer, u.hexnum, 255);
        }
    }
}

void draw_overview_highlights(uint8_t *buffer)
{
    if (gHighlightMode == 1) {
        for (int c = 0; c < gMapDesc.xsize; c++)
            for (int r = 0; r < gMapDesc.ysize; r++) {
                const WorldHexCell &cell = gWorld[c][r];
                // A hex worth points to either side is marked unless it is a supply source for one
                // of them.
                if (cell.vp_value[0] + cell.vp_value[1] > 0 && cell.supply_source[0] + cell.supply_source[1] < 1)
                    overview_square(buffer, c * 100 + r, 250);
            }
        return;
    }
    if (!gUnitDataTable || gHighlightMode < 2)
        return;
    for (int n = 0; n < gNumUnits; n++) {
        const UnitDataRecord &u = gUnitDataTable[n];
        if (!unit_is_visible(n))
            continue;
        bool mark = false;
        switch (gHighlightMode) {
        case 2: mark = on_map(u) && u.move_points > 0; break;
        case 3: mark = on_map(u) && u.state == 2; break;
        case 4: {
            int full = weapon_of(n)->full_supply;
            // Exactly half counts as low: 10 of 20 is marked, 11 of 20 is not. Testing full first
            // avoids a division by zero.
            mark = on_map(u) && full > 0 && double(u.supply) / full <= 0.5;
            break;
        }
        case 5: {
            // A missing table or an org_addr outside it gives level -1 instead of a read past the
            // table.
            int level = (gOrgTable && u.org_addr >= 0 && u.org_addr < gNumOrgs) ? gOrgTable[u.org_addr].org_level : -1;
            mark = on_map(u) && (u.attached_id != 99999 || level == ORG_CORPS || level == ORG_DIVISION);
            break;
        }
        // Units still to arrive can never pass on_map, so this mode does without it and relies on
        // the hexnum range check below.
        case 6: mark = u.arrival_turn != 0; break;
        default: break;
        }
        if (mark && u.hexnum >= 0 && u.hexnum < 10000)
            overview_square(buffer, u.hexnum, 250);
    }
}

static const uint8_t *tile_miniature(int tile)
{
    // Null tells draw_miniature to draw nothing, so callers need not check the tile index
    // themselves.
    if (!gTileDesc || tile < 0 || tile >= gNumTiles)
        return nullptr;
    return static_cast<const uint8_t *>(gTileDesc[tile].overview_sprite);
}

static void draw_miniature(uint8_t *buffer, const uint8_t *mini, int x, int y)
{
    if (!mini)
        return;
    for (int j = 0; j < 3; j++)
        for (int i = 0; i < 3; i++) {
            int px = x + i, py = y + j;
            // Colour 0 is transparent, which lets the terrain show through an overlay. The y check
            // drops the top pixel row of odd columns in row 0, where y is -1.
            if (mini[j * 3 + i] && px >= 0 && py >= 0 && px < 640 && py < 480)
                buffer[py * 640 + px] = mini[j * 3 + i];
        }
}

// The terrain layer as last built and what it was built from: the map's
// size, each hex's terrain and overlays, each tile's miniature. The units,
// highlights and frame go over a copy of it each time.
static uint8_t gOverviewTerrain[640 * 480];
static std::vector<int32_t> gOverviewTerrainKey;
static bool gOverviewTerrainBuilt;

void forget_overview_terrain()
{
    gOverviewTerrainBuilt = false;
}

// Hands each value the terrain layer depends on to put, in a fixed order,
// until put answers false; true when every value was taken.
template <class Put> static bool visit_terrain_inputs(int w, int h, Put put)
{
    // Both the comparison and the recording of the key run through this function, so their order
    // cannot differ. Anything new that build_overview_terrain reads must be put here too, or a
    // change in it would leave the old layer on show. The -1 tells a missing tile table from an
    // empty one.
    if (!put(w) || !put(h) || !put(gTileDesc ? gNumTiles : -1))
        return false;
    for (int c = 0; c < w; c++)
        for (int r = 0; r < h; r++) {
            const WorldHexCell &cell = gWorld[c][r];
            if (!put(cell.tile_index))
                return false;
            for (int k = 0; k < 4; k++)
                if (!put(cell.overlay_id[k] != 99999 ? cell.overlay_index[k] : -1))
                    return false;
        }
    for (int t = 0; gTileDesc && t < gNumTiles; t++) {
        const uint8_t *mini = tile_miniature(t);
        int32_t a = -1, b = -1, c = -1;
        // The nine pixels are packed into three values, 4 + 4 + 1 bytes. The contents are
        // compared, not the pointer, because load_overview_tiles writes new miniatures into the
        // same gOverviewTiles storage.
        if (mini) {
            std::memcpy(&a, mini, 4);
            std::memcpy(&b, mini + 4, 4);
            c = mini[8];
        }
        if (!put(a) || !put(b) || !put(c))
            return false;
    }
    return true;
}

static bool overview_terrain_current(int w, int h)
{
    if (!gOverviewTerrainBuilt)
        return false;
    const std::vector<int32_t> &key = gOverviewTerrainKey;
    size_t at = 0;
    // The comparison stops at the first difference. The final size check catches a key that begins
    // the same but is longer than the present inputs.
    return visit_terrain_inputs(w, h, [&](int32_t v) { return at < key.size() && key[at++] == v; }) &&
           at == key.size();
}

static void build_overview_terrain(uint8_t *buffer, int w, int h)
{
    // Colour 34 shows wherever no miniature is drawn or its pixel is 0.
    std::memset(buffer, 34, 640 * 480);
    for (int r = 0; r < h; r++)
        for (int c = 0; c < w; c++) {
            const WorldHexCell &cell = gWorld[c][r];
            int x = 3 * c, y = 3 * r - (c % 2 ? 1 : 0);
            draw_miniature(buffer, tile_miniature(cell.tile_index), x, y);
            // Overlays go over the base terrain in slot order, so a later slot covers an earlier
            // one.
            for (int k = 0; k < 4; k++)
                if (cell.overlay_id[k] != 99999)
                    draw_miniature(buffer, tile_miniature(cell.overlay_index[k]), x, y);
        }
}

void build_hexworld_overview(uint8_t *buffer, int mark_side, int mark_turn)
{
    if (!buffer)
        return;
    // gMapDesc may name a size larger than gWorld or below zero; the loops need one that fits the
    // array.
    int w = gMapDesc.xsize < WORLD_COLS ? gMapDesc.xsize : WORLD_COLS;
    int h = gMapDesc.ysize < WORLD_ROWS ? gMapDesc.ysize : WORLD_ROWS;
    w = w < 0 ? 0 : w;
    h = h < 0 ? 0 : h;
    // The key is recorded straight after the build and from the same data, and only then is the
    // layer marked as built.
    if (!overview_terrain_current(w, h)) {
        build_overview_terrain(gOverviewTerrain, w, h);
        gOverviewTerrainKey.clear();
        visit_terrain_inputs(w, h, [](int32_t v) {
            gOverviewTerrainKey.push_back(v);
            return true;
        });
        gOverviewTerrainBuilt = true;
    }
    // Starting from the clean terrain removes the units and highlights of the last build.
    // Highlights are drawn after the units and so cover them.
    std::memcpy(buffer, gOverviewTerrain, 640 * 480);
    draw_overview_units(buffer, mark_side, mark_turn);
    draw_overview_highlights(buffer);
    // Odd columns are a pixel higher, so their terrain ends one row above the others. Blackening
    // the last row evens the edge: for 50 rows that is pixel row 149.
    int last = 3 * h - 1;
    if (last >= 0 && last < 480)
        std::memset(buffer + last * 640, 0, 3 * w < 640 ? 3 * w : 640);
    gOverviewPainted = 1;
}

static RECT overview_view_frame()
{
    int last_col = gMapDesc.xsize - 1, last_row = gMapDesc.ysize - 1;
    int c = gViewLeftCol + view_cols(), r = gViewTopRow + view_rows();
    // The far edges stop at the last column and row: with 60 columns, a view from column 40 that
    // is 25 wide reaches 65, is cut to 59 and gives a right edge of 177.
    c = c > last_col ? last_col : c;
    r = r > last_row ? last_row : r;
    return RECT{3 * gViewLeftCol, 3 * gViewTopRow, 3 * c, 3 * r};
}

static void draw_overview_view_frame(HDC dc)
{
    // Drawn on the window and not into gOverviewBuffer, so scrolling the map needs no rebuild and
    // a saved picture has no frame.
    RECT frame = overview_view_frame();
    FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

// What the window shows since its last whole repaint: the picture, the
// colours, the view frame. A redraw that would show the same again leaves
// the window as it is; exposures still repaint through WM_PAINT.
static struct {
    // Null means nothing reliable is kept, and the next redraw then always repaints.
    HWND window;
    int w, h;
    int framed;
    RECT frame;
    RGBQUAD colours[256];
    // Rows are packed w bytes apart, not 640 as in gOverviewBuffer, hence the row-by-row copies
    // and comparisons.
    std::vector<uint8_t> pixels;
} gOverviewShown;

static void overview_shown_size(int *w, int *h)
{
    *w = 3 * gMapDesc.xsize;
    *h = 3 * gMapDesc.ysize;
    *w = *w < 0 ? 0 : *w > 640 ? 640 : *w;
    *h = *h < 0 ? 0 : *h > 480 ? 480 : *h;
}

static bool overview_shown_again(HWND window)
{
    int w, h;
    overview_shown_size(&w, &h);
    const auto &s = gOverviewShown;
    // The colour table is compared as well, since the same pixel values look different under
    // another palette. The size check keeps the row comparison below inside pixels.
    if (!gOverviewBuffer || s.window != window || s.w != w || s.h != h || s.pixels.size() != size_t(w) * h ||
        s.framed != (CurrentPhase != 989) || std::memcmp(s.colours, gDibColorTable, sizeof s.colours) != 0)
        return false;
    // In phase 989 no frame is drawn, so a moved view makes no visible difference there.
    if (s.framed) {
        RECT f = overview_view_frame();
        if (!EqualRect(&f, &s.frame))
            return false;
    }
    for (int y = 0; y < h; y++)
        if (std::memcmp(&s.pixels[size_t(y) * w], gOverviewBuffer + y * 640, size_t(w)) != 0)
            return false;
    return true;
}

static void keep_overview_shown(HWND window)
{
    auto &s = gOverviewShown;
    overview_shown_size(&s.w, &s.h);
    s.window = window;
    s.framed = CurrentPhase != 989;
    s.frame = overview_view_frame();
    std::memcpy(s.colours, gDibColorTable, sizeof s.colours);
    s.pixels.resize(size_t(s.w) * s.h);
    for (int y = 0; y < s.h; y++)
        std::memcpy(&s.pixels[size_t(y) * s.w], gOverviewBuffer + y * 640, size_t(s.w));
}

// True when the pending repaint covers the whole picture.
static bool repaint_covers_picture(HWND window)
{
    int w, h;
    overview_shown_size(&w, &h);
    HRGN pending = CreateRectRgn(0, 0, 0, 0), rest = CreateRectRgn(0, 0, w, h);
    bool covers = false;
    // The picture's rectangle less the pending region is empty exactly when the repaint covers all
    // of it. Any failure here answers false, which costs no more than an extra repaint later.
    if (pending && rest && GetUpdateRgn(window, pending, FALSE) != ERROR)
        covers = CombineRgn(rest, rest, pending, RGN_DIFF) == NULLREGION;
    if (pending)
        DeleteObject(pending);
    if (rest)
        DeleteObject(rest);
    return covers;
}

void overview_click(int x, int y)
{
    // The 11 and 5 pixels set the new origin up and left of the click: (71, 50) gives column 20,
    // row 15 before clamp_centred_origin adjusts it.
    int col = (x - 11) / 3, row = (y - 5) / 3;
    col = col < 0 ? 0 : col;
    row = row < 0 ? 0 : row;
    clamp_centred_origin(&col, &row);
    set_view_origin(col, row);
    request_map_redraw(1);
}

void select_highlight_mode(int menu_id)
{
    // The position in this table plus one is the mode, so 40175 selects mode 3.
    // check_highlight_menu_items has the same table, and the two must keep the same order.
    static const int kIds[6] = {40154, 40174, 40175, 40176, 40177, 40178};
    int mode = 0;
    for (int i = 0; i < 6; i++)
        if (kIds[i] == menu_id)
            mode = i + 1;
    if (!mode)
        return;
    // Choosing the mode already in force switches the highlights off.
    gHighlightMode = gHighlightMode == mode ? 0 : mode;
    check_highlight_menu_items();
    request_overview_redraw(1);
}

void check_highlight_menu_items()
{
    static const int kIds[6] = {40154, 40174, 40175, 40176, 40177, 40178};
    HMENU menu = TopLevelWindow ? GetMenu(TopLevelWindow) : nullptr;
    if (!menu)
        return;
    for (int i = 0; i < 6; i++)
        CheckMenuItem(menu, kIds[i], MF_BYCOMMAND | (gHighlightMode == i + 1 ? MF_CHECKED : MF_UNCHECKED));
}

// A miniature sampled from the tile's full-size sprite, for a sheet that is
// not there.
static void sample_miniature(int tile, uint8_t *mini)
{
    // A tile without a full-size sprite keeps all zeros, which draw_miniature treats as
    // transparent.
    std::memset(mini, 0, 9);
    const uint8_t *pixels = static_cast<const uint8_t *>(gTileDesc[tile].full_sprite);
    if (!pixels)
        return;
    // Takes nine points spread over the sprite: rows 12, 30 and 48, columns 17, 35 and 53.
    for (int j = 0; j < 3; j++)
        for (int i = 0; i < 3; i++)
            mini[j * 3 + i] = pixels[(12 + 18 * j) * HEX_W + 17 + 18 * i];
}

void load_overview_tiles()
{
    if (!gTileDesc)
        return;
    // A time slot outside the table counts as day.
    const bool night = TimeOfDaySlot >= 0 && TimeOfDaySlot < gNumTurnSlots &&
                       gTurnTimeTable[TimeOfDaySlot].time_class == 1;
    const char *name = night ? "noverti2.lbm" : "overtil1.lbm";
    char path[300];
    make_picture_path(path, sizeof path, name);
    uint8_t *sheet = nullptr;
    // If the sheet is missing or does not load, sheet stays null and each miniature is sampled
    // from its tile's own sprite instead.
    if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) {
        sheet = new uint8_t[307200];
        if (load_pics_picture(name, sheet, 640, 480) != 0) {
            delete[] sheet;
            sheet = nullptr;
        }
    }
    for (int t = 0; t < gNumTiles; t++) {
        TileDesc &d = gTileDesc[t];
        // Tiles whose graphic lies outside the pages are passed over and keep the overview_sprite
        // they had.
        if (d.graphic_page < 0 || d.graphic_page >= NUM_HEX_PAGES || d.graphic_col < 0 || d.graphic_col >= 9 ||
            d.graphic_row < 0 || d.graphic_row >= 8)
            continue;
        // Tiles with the same page, column and row share one miniature.
        uint8_t *mini = gOverviewTiles[hex_sprite_index(d.graphic_page, d.graphic_col, d.graphic_row)];
        if (sheet) {
            // Miniatures stand 4 pixels apart and a page is 9 of them wide: page 2, column 3, row
            // 1 starts at x 84, y 4.
            int x = 4 * (9 * d.graphic_page + d.graphic_col), y = 4 * d.graphic_row + (d.graphic_page == 18 ? 32 : 0);
            for (int j = 0; j < 3; j++)
                for (int i = 0; i < 3; i++) {
                    long at = long(y + j) * 640 + x + i;
                    mini[j * 3 + i] = at < 307200 ? sheet[at] : 0;
                }
        } else {
            sample_miniature(t, mini);
        }
        // Points into static storage, so it stays valid after the sheet is deleted.
        d.overview_sprite = mini;
    }
    delete[] sheet;
    forget_overview_terrain();
    music_refill();
}

int write_overview_picture(const char *path)
{
    if (!gOverviewBuffer || !HexWorldMode || gMapDesc.xsize <= 0 || gMapDesc.ysize <= 0)
        return 0;
    // The picture keeps the fog of war of the player who saves: against the
    // computer or a peer that player's side, else the side to move.
    gSavedPictureViewer = is_ai_game_type() ? HumanSide : modem_game ? LocalSide : CurrentPlayer;
    // A side outside 0 and 1 falls back to the side to move, and to side 0 if that is not 1
    // either.
    if (gSavedPictureViewer < 0 || gSavedPictureViewer > 1)
        gSavedPictureViewer = CurrentPlayer == 1 ? 1 : 0;
    build_hexworld_overview(gOverviewBuffer, -1, -1);
    // Must go back to -1 at once, or the window's later builds would keep showing the saved side's
    // view.
    gSavedPictureViewer = -1;
    // The picture is cut to the map's size, while the buffer's rows stay 640 bytes apart.
    return write_pcx(path, gPaletteRgb6, gOverviewBuffer, 3 * gMapDesc.xsize, 3 * gMapDesc.ysize, 640) == 0
               ? 0
               : -1;
}

void save_overview_picture(const char *path)
{
    write_overview_picture(path);
}

// ---- The window ---------------------------------------------------------

static void place_overview(HWND window)
{
    int kind = CurrentPhase == 989 ? 1 : 0;
    RECT client;
    GetClientRect(window, &client);
    if (!gOverviewPlaced[kind]) {
        POINT p;
        if (kind == 0 && hwndMain) {
            RECT map;
            GetClientRect(hwndMain, &map);
            // The lower right corner of the map window, 10 pixels above its bottom: a 640 by 400
            // map and a 180 by 150 overview give (460, 240).
            p = POINT{map.right - client.right, map.bottom - client.bottom - 10};
            ClientToScreen(hwndMain, &p);
        } else {
            // Centred on x 530, the middle of the report's arrival time text, which runs from 440
            // to 620.
            p = POINT{530 - client.right / 2, 180};
            if (hwndGeneric)
                ClientToScreen(hwndGeneric, &p);
        }
        gOverviewPlace[kind] = p;
        gOverviewPlaced[kind] = 1;
    }
    SetWindowPos(window, nullptr, gOverviewPlace[kind].x, gOverviewPlace[kind].y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The messages both models' overview windows answer alike: the cursor, the
// kept place, the scroll keys for the map, the close box that only hides
// (the window table owns the window) and the mouse messages they ignore.
LRESULT overview_shared_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam, POINT *place)
{
    switch (message) {
    case WM_SETCURSOR:
        hide_mouse_cursor();
        break;
    case WM_WINDOWPOSCHANGED: {
        const WINDOWPOS *pos = reinterpret_cast<const WINDOWPOS *>(lparam);
        // Without this test, changes that only resize, show or hide the window would also rewrite
        // the place.
        if (!(pos->flags & SWP_NOMOVE)) {
            RECT r;
            GetWindowRect(window, &r);
            *place = POINT{r.left, r.top};
        }
        break;
    }
    case WM_KEYDOWN:
        // Key codes 33 to 40 are Page Up, Page Down, End, Home and the four arrows.
        if (wparam >= 33 && wparam <= 40 && hwndMain)
            PostMessageA(hwndMain, WM_KEYDOWN, wparam, lparam);
        return 0;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of wparam itself, so they are masked off before the
        // comparison.
        if ((wparam & 0xFFF0) != SC_CLOSE)
            break;
        ShowWindow(window, SW_HIDE);
        return 0;
    case WM_CLOSE:
        ShowWindow(window, SW_HIDE);
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return 0;
    }
    return caption_frame_wnd_proc(window, message, wparam, lparam);
}

LRESULT CALLBACK kaz_overview_wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE:
        gOverviewPainted = 0;
        gOverviewShown.window = nullptr;
        place_overview(window);
        // Posted, not sent, so that it is handled after creation has finished; UM_REDRAW builds
        // nothing while the window is invisible.
        PostMessageA(window, UM_REDRAW, 0, 0);
        return 0;
    case WM_PAINT: {
        if (!gOverviewPainted)
            SendMessageA(window, UM_REDRAW, 0, 0);
        // Must be asked before BeginPaint, which empties the update region.
        const bool whole = gOverviewDC && gOverviewBuffer && repaint_covers_picture(window);
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        if (gOverviewDC) {
            wing_bitblt(dc, 0, 0, 3 * gMapDesc.xsize, 3 * gMapDesc.ysize, gOverviewDC, 0, 0);
            if (CurrentPhase != 989)
                draw_overview_view_frame(dc);
        }
        EndPaint(window, &ps);
        // After a partial repaint the window may show old and new content side by side, so no kept
        // copy would describe it.
        if (whole)
            keep_overview_shown(window);
        else
            gOverviewShown.window = nullptr;
        // The keys belong to the game window again after a click here.
        if (TopLevelWindow && IsWindowEnabled(TopLevelWindow) && GetActiveWindow() == window)
            SetActiveWindow(TopLevelWindow);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
        gClickX = short(LOWORD(lparam));
        gClickY = short(HIWORD(lparam));
        overview_click(gClickX, gClickY);
        return 0;
    case UM_REDRAW:
    case UM_OVERVIEW_MARK:
        if (ShuttingDown) {
            ValidateRect(window, nullptr);
            return 0;
        }
        if (IsWindowVisible(window) && gOverviewBuffer) {
            // UM_OVERVIEW_MARK brings the side in wparam and the turn in lparam, as
            // draw_reinforcement_report sends them; a plain redraw passes -1 for both.
            build_hexworld_overview(gOverviewBuffer, message == UM_REDRAW ? -1 : int(wparam),
                                    message == UM_REDRAW ? -1 : int(lparam));
            // Has to follow the build, since it compares the fresh buffer with what the window
            // last showed.
            if (overview_shown_again(window))
                return 0;
        }
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    default:
        return overview_shared_message(window, message, wparam, lparam, &gOverviewPlace[CurrentPhase == 989 ? 1 : 0]);
    }
}
