/*
 * Loads one picture for each side and cuts it into separately allocated sprites, which the leader
 * dialog draws from gLeaderPortraits. A side whose picture does not load keeps what it had, null
 * pixels if nothing was loaded before. One sheet buffer serves both sides in turn.
 */
#include "editor/leader_portraits.h"

#include <cstdlib>
#include <cstring>

#include "shell/errors.h"

BufferedSprite gLeaderPortraits[2][NUM_LEADER_PORTRAITS];

static const int SHEET_W = 640, SHEET_H = 480;

void cut_leader_portraits(int side, const uint8_t *sheet)
{
    for (int k = 0; k < NUM_LEADER_PORTRAITS; k++) {
        BufferedSprite &s = gLeaderPortraits[side][k];
        // Null on the first cut, which free accepts; a later cut releases the old pixels here.
        std::free(s.pixels);
        // Portrait 45 is in column 3 of row 3, at 129, 162. All 112 take 14 * 43 = 602 by 8 * 54 =
        // 432 pixels, inside the sheet.
        s.x = (k % 14) * PORTRAIT_W;
        s.y = (k / 14) * PORTRAIT_H;
        s.w = s.pitch = PORTRAIT_W;
        s.h = PORTRAIT_H;
        s.transparent = 0;
        s.pixels = static_cast<uint8_t *>(std::malloc(PORTRAIT_W * PORTRAIT_H));
        if (!s.pixels) {
            fatal_error(0, "Unable to allocate leader portrait buffer", __FILE_NAME__, __LINE__);
            return;
        }
        // Rows lie 640 bytes apart in the sheet but 43 in the sprite, hence one copy for each row.
        for (int r = 0; r < PORTRAIT_H; r++)
            std::memcpy(s.pixels + r * PORTRAIT_W, sheet + (s.y + r) * SHEET_W + s.x, PORTRAIT_W);
    }
}

void load_leader_portraits()
{
    uint8_t *sheet = static_cast<uint8_t *>(std::malloc(SHEET_W * SHEET_H));
    if (!sheet) {
        fatal_error(0, "Unable to allocate leader portrait buffer", __FILE_NAME__, __LINE__);
        return;
    }
    static const char *const kFiles[2] = {"cleader.lbm", "uleader.lbm"};
    for (int side = 0; side < 2; side++)
        if (load_pics_picture(kFiles[side], sheet, SHEET_W, SHEET_H) == 0)
            cut_leader_portraits(side, sheet);
    std::free(sheet);
}
