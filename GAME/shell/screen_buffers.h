// The picture buffers and fixed tables allocated at module start-up and
// freed at shutdown.
#pragma once
#include <cstdint>

#include "shell/sprites.h"

constexpr int RESOURCE_MODE_GAME = 901;   // the mode module start-up passes (BufferMode)
constexpr int NUM_BOARD_HEX_PAGES = 5;
constexpr int BOARD_HEX_SPRITES_PER_PAGE = 72;
constexpr int NUM_TERRAIN_MOD_SPRITES = 30;

// The two background buffers; set_active_screen_buffer makes one the
// background picture and the other the spare (also load_full_screen_lbm's
// scratch buffer).
extern uint8_t *gBackgroundBuffer1;
extern uint8_t *gBackgroundBuffer2;
extern uint8_t *gBackgroundPicture;
extern uint8_t *gSpareScreenBuffer;
extern uint8_t *gScreenPicture;
extern uint8_t *gScreenPicture2;
extern uint8_t *gBoardHexPages[NUM_BOARD_HEX_PAGES];
extern uint8_t *gScreenPartSheet;   // "scrnpart.lbm"
extern uint8_t *gPortraitSheet;
extern uint8_t *gWeaponPartSheet;   // "weappart.lbm"

extern SpriteDesc *gBoardHexSprites[NUM_BOARD_HEX_PAGES];   // 72 each
extern SpriteDesc *gTerrainModSprites;                      // 30

// Every resource pointer of the module := null.
void init_resource_pointers();
// All buffers and tables, zero-filled; the unit list only in mode 901.
// Returns 0, or 1 after the fatal report of a failed allocation.
int allocate_game_buffers(int mode);
// Frees everything once; a second call only shows a message.
void free_game_buffers();
void free_medium_unit_sprites();
