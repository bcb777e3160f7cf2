// The pictures of a fight drawn over the map for the rules: the smoke of a
// volley at the attacked hex, the muzzle smoke at a firing battery and the
// target mark of a ranged shot. Each is drawn into the screen buffer, clipped
// to the map view, and the map view is copied to the window.
#include "screens/screen_services.h"

#include "data/world_grid.h"
#include "screens/battle_pictures.h"
#include "screens/map_drawing.h"
#include "screens/map_hex_services.h"
#include "shell/game_state.h"
#include "shell/hex_terrain_graphics.h"
#include "shell/sprites.h"
#include "shell/surfaces.h"

namespace {

// Screen position of a hex at the zoom in use; 0 for a hex off the grid.
int hex_screen_position(int hex, int *x, int *y)
{
    if (hex < 0 || hex / 100 >= WORLD_COLS || hex % 100 >= WORLD_ROWS)
        return 0;
    if (gHalfZoom)
        hex_to_screen_zoomed(hex / 100, hex % 100, x, y);
    else
        hex_to_screen_pos(hex / 100, hex % 100, x, y);
    return 1;
}

}  // namespace

void show_volley_smoke(int hex)
{
    int x, y;
    if (!hex_screen_position(hex, &x, &y))
        return;
    draw_smoke(gHalfZoom ? 1 : 0, x, y - 5);
    blit_map_view();
}

void show_muzzle_smoke(int hex, int side)
{
    int x, y;
    if (!hex_screen_position(hex, &x, &y) || !gScreenBuffer)
        return;
    int sprite = (gHalfZoom ? 4 : 2) + (side == 1 ? 1 : 0);
    int shift = gHalfZoom ? 30 : 60;
    x += side == 1 ? -shift : shift;
    if (sprite < gNumSmokeSprites && gSmokeSprites[sprite].pixels)
        PutSprite(sprite, gSmokeSprites, gScreenBuffer, x, y, &gMapClipRect, __FILE_NAME__, __LINE__);
    blit_map_view();
}

void show_ranged_target(int hex)
{
    int x, y;
    if (!hex_screen_position(hex, &x, &y) || !gScreenBuffer)
        return;
    const BufferedSprite &s = gRangedTargetSprite[gHalfZoom ? 1 : 0];
    if (s.pixels) {
        ClipRect clip = map_view_exclusive_clip();
        put_buffered_sprite(0, &s, gScreenBuffer, x, y, 640, &clip);
    }
    blit_map_view();
}
