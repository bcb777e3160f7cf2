// The picture buffers and fixed tables of the resource module.
#include "shell/screen_buffers.h"

#include <cstdlib>

#include "shell/errors.h"
#include "shell/fonts.h"
#include "shell/mouse.h"
#include "shell/surfaces.h"
#include "shell/system_message_box.h"
#include "shell/trace_log.h"

uint8_t *gBackgroundBuffer1;
uint8_t *gBackgroundBuffer2;
// Points at one of the two buffers above, as does gSpareScreenBuffer; neither owns memory of its
// own.
uint8_t *gBackgroundPicture;
uint8_t *gSpareScreenBuffer;
uint8_t *gScreenPicture;
uint8_t *gScreenPicture2;
uint8_t *gBoardHexPages[NUM_BOARD_HEX_PAGES];
uint8_t *gScreenPartSheet;
uint8_t *gPortraitSheet;
uint8_t *gWeaponPartSheet;
SpriteDesc *gBoardHexSprites[NUM_BOARD_HEX_PAGES];
SpriteDesc *gTerrainModSprites;

// Set by the first free and cleared by the next allocation, so each allocation is matched by one
// free.
static bool s_freed;

// Only overwrites the pointers and frees nothing: called while buffers are held, it would leak
// them.
void init_resource_pointers()
{
    gBackgroundBuffer1 = gBackgroundBuffer2 = nullptr;
    gBackgroundPicture = gSpareScreenBuffer = nullptr;
    gScreenPicture = gScreenPicture2 = nullptr;
    for (int p = 0; p < NUM_BOARD_HEX_PAGES; p++) {
        gBoardHexPages[p] = nullptr;
        gBoardHexSprites[p] = nullptr;
    }
    gScreenPartSheet = gPortraitSheet = gWeaponPartSheet = nullptr;
    gTerrainModSprites = nullptr;
    // The font sheets and cursor sprites are not allocated here, but free_game_buffers frees them,
    // so they must be null until something loads them.
    gFontSheet = gFont5Sheet = nullptr;
    clear_font_records();
    gMouseCursorSprites = nullptr;
}

// A zero-filled block; a failure is fatal_error -2 with the caller's line.
static void *checked_calloc(size_t count, size_t size, int line, int *failed)
{
    // A failure is recorded and reported, and null goes back to the caller; if the report returns,
    // the remaining allocations are still tried.
    void *block = std::calloc(count, size);
    if (!block) {
        *failed = 1;
        fatal_error(-2, "", __FILE_NAME__, line);
    }
    return block;
}

static uint8_t *picture_buffer(int line, int *failed)
{
    return static_cast<uint8_t *>(checked_calloc(SCREEN_BYTES, 1, line, failed));
}

int allocate_game_buffers(int mode)
{
    (void)mode;   // the board's unit list is a fixed table of its own
    // Nulls everything first, so that after a partial failure free_game_buffers meets only real
    // blocks or nulls.
    init_resource_pointers();
    s_freed = false;
    int failed = 0;
    // The line number is taken here and not in the helper, so that the report tells which buffer
    // failed.
    gBackgroundBuffer1 = picture_buffer(__LINE__, &failed);
    gBackgroundBuffer2 = picture_buffer(__LINE__, &failed);
    gScreenPicture = picture_buffer(__LINE__, &failed);
    gScreenPicture2 = picture_buffer(__LINE__, &failed);
    for (int p = 0; p < NUM_BOARD_HEX_PAGES; p++)
        gBoardHexPages[p] = picture_buffer(__LINE__, &failed);
    gScreenPartSheet = picture_buffer(__LINE__, &failed);
    gPortraitSheet = picture_buffer(__LINE__, &failed);
    gWeaponPartSheet = picture_buffer(__LINE__, &failed);
    for (int p = 0; p < NUM_BOARD_HEX_PAGES; p++)
        gBoardHexSprites[p] = static_cast<SpriteDesc *>(
            checked_calloc(BOARD_HEX_SPRITES_PER_PAGE, sizeof(SpriteDesc), __LINE__, &failed));
    gTerrainModSprites = static_cast<SpriteDesc *>(
        checked_calloc(NUM_TERRAIN_MOD_SPRITES, sizeof(SpriteDesc), __LINE__, &failed));
    // Until set_active_screen_buffer chooses, the first is the background.
    gBackgroundPicture = gBackgroundBuffer1;
    gSpareScreenBuffer = gBackgroundBuffer2;
    return failed;
}

// Takes the pointer by reference so that the global itself becomes null. A null block is fine,
// since free ignores it.
template <typename T> static void release(T *&block)
{
    std::free(block);
    block = nullptr;
}

void free_game_buffers()
{
    if (s_freed) {
        system_message_box("We are in the free again");
        return;
    }
    s_freed = true;
    release(gBackgroundBuffer1);
    release(gBackgroundBuffer2);
    // These two share blocks already released above; they are only cleared, because releasing them
    // would free the same memory twice.
    gBackgroundPicture = gSpareScreenBuffer = nullptr;
    release(gScreenPicture);
    release(gScreenPicture2);
    for (int p = 0; p < NUM_BOARD_HEX_PAGES; p++) {
        release(gBoardHexPages[p]);
        release(gBoardHexSprites[p]);
    }
    release(gScreenPartSheet);
    release(gPortraitSheet);
    release(gWeaponPartSheet);
    release(gTerrainModSprites);
    // Loaded elsewhere but owned by this function at shutdown, so they must come from malloc or
    // calloc to suit std::free.
    release(gFontSheet);
    release(gFont5Sheet);
    release(gMouseCursorSprites);
}

void free_medium_unit_sprites()
{
    not_implemented_message("free_medium_unit_sprites, File=%s, Line=%d", __FILE_NAME__,
                            __LINE__);
}
