// Saved overview pictures in their box on the full-screen screens.
#include "screens/saved_overview.h"

#include <cstring>

#include "shell/pcx.h"
#include "shell/sprites.h"
#include "shell/surfaces.h"

// Reads a picture file into the overview surface, copies its middle part into a box on the screen
// surface and can draw a frame round it. show_saved_overview asks fit_axis once for each axis
// where to start in box and picture, copies row by row, and frames last, so that the border lies
// over the picture's surroundings.
void draw_sprite_frame(const RECT *rect, const SpriteDesc *table)
{
    if (!gScreenBuffer || !table || !rect)
        return;
    const int x1 = rect->left - 3, y1 = rect->top - 3;
    const int x2 = rect->right + 3, y2 = rect->bottom + 3;
    // For a box from 450 to 600 the frame runs from 447 to 603, which gives (156 - 32) / 32 = 3
    // pieces across, ending at 575. The right corner starts at 571, so the corners are drawn last,
    // over the overlap.
    const int across = (x2 - x1 - 32) / 32, down = (y2 - y1 - 32) / 32;
    for (int i = 0; i < across; i++) {
        PutSprite(1, table, gScreenBuffer, x1 + 32 + i * 32, y1, nullptr, __FILE_NAME__, __LINE__);
        PutSprite(6, table, gScreenBuffer, x1 + 32 + i * 32, y2 - 3, nullptr, __FILE_NAME__, __LINE__);
    }
    for (int i = 0; i < down; i++) {
        PutSprite(3, table, gScreenBuffer, x1, y1 + 32 + i * 32, nullptr, __FILE_NAME__, __LINE__);
        PutSprite(4, table, gScreenBuffer, x2 - 3, y1 + 32 + i * 32, nullptr, __FILE_NAME__, __LINE__);
    }
    PutSprite(0, table, gScreenBuffer, x1, y1, nullptr, __FILE_NAME__, __LINE__);
    PutSprite(2, table, gScreenBuffer, x2 - 32, y1, nullptr, __FILE_NAME__, __LINE__);
    PutSprite(5, table, gScreenBuffer, x1, y2 - 32, nullptr, __FILE_NAME__, __LINE__);
    PutSprite(7, table, gScreenBuffer, x2 - 32, y2 - 32, nullptr, __FILE_NAME__, __LINE__);
}

// Offset into the box (>= 0) and into the picture (>= 0) along one axis.
static void fit_axis(int size, int *box_offset, int *picture_offset, int *visible)
{
    // A size of 100 is centred at box offset 25 and shown whole; a size of 200 skips 25 picture
    // pixels and shows the middle 150.
    if (size < SAVED_OVERVIEW_BOX) {
        *box_offset = SAVED_OVERVIEW_BOX / 2 - size / 2;
        *picture_offset = 0;
        *visible = size;
    } else {
        *box_offset = 0;
        *picture_offset = size / 2 - SAVED_OVERVIEW_BOX / 2;
        *visible = SAVED_OVERVIEW_BOX;
    }
}

int show_saved_overview(const char *path, int x, int y, SpriteDesc *frame, const uint8_t *remap)
{
    if (!path || !*path || !gOverviewBuffer || !gScreenBuffer)
        return 1;
    uint8_t palette[768];
    int w = SCREEN_WIDTH, h = 480;
    if (read_pcx(path, palette, gOverviewBuffer, &w, &h, SCREEN_WIDTH, remap) != 0 || w <= 0 || h <= 0)
        return 1;
    int bx, px, vw, by, py, vh;
    fit_axis(w, &bx, &px, &vw);
    fit_axis(h, &by, &py, &vh);
    for (int r = 0; r < vh; r++) {
        int sy = y + by + r;
        // A row that would cross a side of the screen is dropped whole, since the copy would
        // otherwise run into a neighbouring row.
        if (sy < 0 || sy >= 480 || x + bx < 0 || x + bx + vw > SCREEN_WIDTH)
            continue;
        std::memcpy(gScreenBuffer + sy * SCREEN_WIDTH + x + bx,
                    gOverviewBuffer + (py + r) * SCREEN_WIDTH + px, vw);
    }
    if (frame) {
        // The frame follows the visible part, so a small picture gets a small frame.
        RECT box = {x + bx, y + by, x + bx + vw, y + by + vh};
        draw_sprite_frame(&box, frame);
    }
    return 0;
}
