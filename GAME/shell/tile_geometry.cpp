// The hex-tile geometry of the map view and the scroll limits.
#include "shell/tile_geometry.h"

#include "shell/view_state.h"
#include "shell/phases.h"

#include "board/board_services.h"
#include "data/data_services.h"
#include "shell/errors.h"
#include "shell/game_state.h"
#include "shell/phases.h"
#include "shell/sprites.h"
#include "shell/trace_log.h"

// Holds the hex layout of the map view and works out from it how many columns and rows fit and how
// far the map can scroll. gViewCols and gViewRows are references into tile_info, so assigning the
// whole struct also resets the view size, and clamp_map_scroll has to run afterwards to derive it
// again from the view's pixel size. The map's clip rectangle is taken separately, from a UI
// window.
TileInfo tile_info = {70, 60, 4, 4, 53, 30, 17, 30};
int16_t &gViewCols = tile_info.view_cols;
int16_t &gViewRows = tile_info.view_rows;
int gViewMaxLeftCol;
int gViewMaxTopRow;

constexpr int MAP_VIEW_WINDOW = 103;

int set_default_tile_geometry(int mode)
{
    if (mode != 1)
        return 0;
    tile_info = TileInfo{70, 60, 4, 4, 53, 30, 17, 30};
    ScenarioData.x_hex = 50;
    ScenarioData.y_hex = 50;
    ScenarioData.num_terrains = 11;
    ScenarioData.file_count2 = 4;
    return 0;
}

// Rounds the quotient up for either sign of a, given b > 0: 7 by 2 gives 4, -7 by 2 gives -3.
static int ceil_div(int a, int b)
{
    return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

void clamp_map_scroll()
{
    KAZ_ASSERT(tile_info.x_stagger > 0);
    KAZ_ASSERT(tile_info.y_stagger > 0);
    if (tile_info.x_stagger <= 0 || tile_info.y_stagger <= 0)
        return;
    // A partly visible column counts as a whole one: with margin 17 and stagger 53, a view 640
    // wide gives 657 / 53, rounded up to 13. On a 50-column map the largest left column is then
    // 37.
    gViewCols = static_cast<int16_t>(ceil_div(tile_info.x_margin + gMapViewW, tile_info.x_stagger));
    gViewRows =
        static_cast<int16_t>(ceil_div(tile_info.y_margin + gMapViewH, 2 * tile_info.y_stagger));
    int map_w = HexWorldMode ? gMapDesc.xsize : ScenarioData.x_hex;
    int map_h = HexWorldMode ? gMapDesc.ysize : ScenarioData.y_hex;
    gViewMaxLeftCol = map_w - gViewCols;
    gViewMaxTopRow = map_h - gViewRows;
    // The origin is pulled back inside the map, never raised; on a map
    // smaller than the view it stays at 0 rather than going negative.
    bool changed = false;
    if (gViewLeftCol > gViewMaxLeftCol) {
        gViewLeftCol = gViewMaxLeftCol > 0 ? gViewMaxLeftCol : 0;
        changed = true;
    }
    if (gViewTopRow > gViewMaxTopRow) {
        gViewTopRow = gViewMaxTopRow > 0 ? gViewMaxTopRow : 0;
        changed = true;
    }
    if (changed)
        set_view_origin(gViewLeftCol, gViewTopRow);
}

void load_clip_areas()
{
    trace_log(LOG_TRACE, "load_clip_areas, File=%s, Line=%d", __FILE_NAME__, __LINE__);
    int i = find_ui_window(MAP_VIEW_WINDOW);
    if (i < 0)
        return;
    // The rectangle includes its right and bottom pixels, hence the -1 below.
    gMapClipRect.left = UiWindow[i].x;
    gMapClipRect.top = UiWindow[i].y;
    gMapClipRect.right = UiWindow[i].x + UiWindow[i].width - 1;
    gMapClipRect.bottom = UiWindow[i].y + UiWindow[i].height - 1;
}
