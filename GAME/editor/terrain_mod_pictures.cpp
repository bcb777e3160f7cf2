/*
 * Cuts two sheets of terrain-modifier pictures, full and half size, into one sprite per modifier.
 * The loader reads the day or night sheets into temporary buffers and, only when both have loaded,
 * has them cut into the shared sprite arrays. Each sprite owns a copy of its pixels, so the sheets
 * can be freed afterwards and a later load can replace the set.
 */
#include "editor/terrain_mod_pictures.h"

#include <cstdlib>
#include <cstring>

#include "data/world_grid.h"
#include "shell/errors.h"
#include "shell/hex_terrain_graphics.h"

static int cut(BufferedSprite &s, const uint8_t *sheet, int pitch, int x, int y, int w, int h)
{
    // The old pixels are released first, so the pointer must be null or come from malloc.
    std::free(s.pixels);
    s.x = x, s.y = y, s.w = s.pitch = w, s.h = h;
    s.transparent = 1;
    s.pixels = static_cast<uint8_t *>(std::malloc((size_t)w * h));
    if (!s.pixels)
        return 0;
    for (int r = 0; r < h; r++)
        std::memcpy(s.pixels + r * w, sheet + (y + r) * pitch + x, w);
    return 1;
}

void cut_terrain_mod_pictures(const uint8_t *full, const uint8_t *half)
{
    for (int k = 0; k < NUM_TERR_MODS; k++) {
        // Modifier 10 is column 1, row 2: its full-size picture starts at 70, 120.
        int col = k / 8, row = k % 8;
        if (!cut(gTerrModSprites[k], full, 640, col * 70, row * 60, 70, 60) ||
            !cut(gHalfTerrModSprites[k], half, 320, col * 35, row * 30, 35, 30)) {
            fatal_error(0, "Unable to allocate TerrMod buffers", __FILE_NAME__, __LINE__);
            return;
        }
    }
}

void load_terrain_mod_pictures()
{
    uint8_t *full = static_cast<uint8_t *>(std::malloc(640 * 480));
    uint8_t *half = static_cast<uint8_t *>(std::malloc(320 * 240));
    if (!full || !half) {
        std::free(full);
        std::free(half);
        fatal_error(0, "Unable to allocate TerrMod buffers", __FILE_NAME__, __LINE__);
        return;
    }
    bool night = is_night_time() != 0;
    if (load_pics_picture(night ? "nmodifir.lbm" : "modifier.lbm", full, 640, 480) == 0 &&
        load_pics_picture(night ? "nhalfmod.lbm" : "halfmod.lbm", half, 320, 240) == 0)
        cut_terrain_mod_pictures(full, half);
    std::free(full);
    std::free(half);
}
